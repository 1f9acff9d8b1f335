#pragma once

// Helpers of the Z2 algebra tests: annotations written as bit strings, and
// the two forms in which the shortening calls the group operations.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "shortening/Annotation.h"

namespace loomik::testing {

/// "0110" -> {0, 1, 1, 0}: position 0 written first.
inline Annotation A(const std::string& bits) {
  Annotation a;
  for (char c : bits) a.push_back(char(c - '0'));
  return a;
}

inline std::vector<Annotation> Rows(std::initializer_list<const char*> rows) {
  std::vector<Annotation> result;
  for (const char* r : rows) result.push_back(A(r));
  return result;
}

/// With the group given reduced (plain run) or by its annotations only (run
/// on a mesh whose holes were closed).
enum class Form { kReduced, kShort };

/// Test name "<case name>_reduced" or "<case name>_short" for parameters
/// (case, form) whose case has a `name`.
struct CaseAndFormName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<std::tuple<Case, Form>>& info) const {
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) == Form::kReduced ? "_reduced" : "_short");
  }
};

}  // namespace loomik::testing

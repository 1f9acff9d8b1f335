#pragma once

// Checking the fatal conditions of a stage: the message lines and the exit
// status carried by the FatalError it throws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FatalError.h"

namespace loomik::testing {

/// Runs `action` and expects it to throw a FatalError with exactly these
/// message lines and this exit status.
template <class Action>
void ExpectFatal(Action&& action, const std::vector<std::string>& lines, int status) {
  try {
    action();
    ADD_FAILURE() << "no FatalError thrown";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.lines(), lines);
    EXPECT_EQ(e.status(), status);
  }
}

/// Runs `action` and expects it to throw a FatalError with this exit status,
/// whatever its message.
template <class Action>
void ExpectFatalStatus(Action&& action, int status) {
  try {
    action();
    ADD_FAILURE() << "no FatalError thrown";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.status(), status) << e.what();
  }
}

}  // namespace loomik::testing

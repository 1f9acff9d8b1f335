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

/// Runs `action` and expects it to throw a FatalError with this exit status
/// and one message line that holds every one of `parts`.
template <class Action>
void ExpectFatalLineWith(Action&& action, int status, const std::vector<std::string>& parts) {
  try {
    action();
    ADD_FAILURE() << "no FatalError thrown";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.status(), status);
    ASSERT_EQ(e.lines().size(), 1u);
    for (const std::string& part : parts) EXPECT_NE(e.lines()[0].find(part), std::string::npos) << e.lines()[0];
  }
}

}  // namespace loomik::testing

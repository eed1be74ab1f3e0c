/*
 * Checks that a tally turns repeated errors into one counted line per distinct reason, and that an
 * error's reason joins its subject, the text of its code and, when it says something new, the
 * cause in parentheses. Both tests compare whole strings, so a change of wording or punctuation
 * shows up here.
 */
#include "console/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/error_tally.h"

namespace lumivant {
namespace {

TEST(ErrorTallyTest, OneLinePerDistinctReasonInTheOrderTheyCame) {
  ErrorTally tally;
  EXPECT_TRUE(tally.Lines().empty());
  const Error unavailable(kDeviceUnavailable, "printer /dev/lp0", "No such file or directory");
  tally.Count(unavailable);
  tally.Count(Error(kDivisionByZero));
  // The repeat comes after the division error, yet its line stays first: a repeat raises the count
  // to 2 without moving the line.
  tally.Count(unavailable);
  // The same code from another printer is another reason.
  tally.Count(Error(kDeviceUnavailable, "printer cups:Office", "not found"));
  EXPECT_EQ(
      tally.Lines(),
      (std::vector<std::string>{
          "lumivant: printer /dev/lp0: Device unavailable (No such file or directory), 2 times",
          "lumivant: Division by zero, 1 time",
          "lumivant: printer cups:Office: Device unavailable (not found), 1 time"}));
}

TEST(ErrorTest, CauseIsToldOnlyWhenItAddsToTheCodesOwnText) {
  const struct {
    int code;
    const char* cause;
    const char* reason;
  } cases[] = {
      {kPermissionDenied, "Permission denied", "printer /dev/lp0: Permission denied"},
      {kPermissionDenied, "Read-only file system",
       "printer /dev/lp0: Permission denied (Read-only file system)"},
      {kPermissionDenied, "held by another program",
       "printer /dev/lp0: Permission denied (held by another program)"},
      {kDeviceUnavailable, "No such file or directory",
       "printer /dev/lp0: Device unavailable (No such file or directory)"},
      {kDeviceTimeout, "", "printer /dev/lp0: Device timeout"},
      // Only the whole cause is the code's text again; a cause that merely contains it is kept.
      {kDeviceFault, "Device fault of the port",
       "printer /dev/lp0: Device fault (Device fault of the port)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    // Every row has the same subject, so the expected texts differ only through code and cause.
    const Error error(c.code, "printer /dev/lp0", c.cause);
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.Reason(), c.reason);
  }
}

}  // namespace
}  // namespace lumivant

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

}  // namespace
}  // namespace lumivant

// The subcommands of build/lumivant as a script runs them: no terminal, standard input from
// /dev/null, output through pipes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "support/worked_chart.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;

TEST(SubcommandProgramTest, ChartWithoutATerminal) {
  const CapturedRun run = RunWithoutTerminal(kProgram, {"dof", "50", "1.8", "22", "120"});
  ASSERT_TRUE(WIFEXITED(run.wait_status));
  EXPECT_EQ(WEXITSTATUS(run.wait_status), 0);
  std::string expected = "\n";  // the printout's first line, as P prints it
  for (const auto* lines : {&testing::kWorkedHeading, &testing::kWorkedRowsInches}) {
    for (const std::string& line : *lines) expected += line + "\n";
  }
  // The 80th dash of the rule ends its printer line; the rows follow on the next.
  EXPECT_EQ(run.standard_output, expected);
  EXPECT_EQ(run.standard_error, "");
}

TEST(SubcommandProgramTest, ErrorsGoToStandardErrorWithTheirStatus) {
  struct ErrorCase {
    std::vector<std::string> arguments;
    int status;
    std::string error;
  };
  const ErrorCase cases[] = {
      {{"aperture", "50", "60", "x"},
       2,
       "lumivant aperture: FAR \"x\": not a number (Redo from start)\n"},
      {{"aperture", "0", "60", "120", "--coc", ".03"}, 1, "lumivant aperture: Division by zero\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const CapturedRun run = RunWithoutTerminal(kProgram, c.arguments);
    ASSERT_TRUE(WIFEXITED(run.wait_status));
    EXPECT_EQ(WEXITSTATUS(run.wait_status), c.status);
    EXPECT_EQ(run.standard_output, "");
    EXPECT_EQ(run.standard_error, c.error);
  }
}

}  // namespace
}  // namespace lumivant::e2e

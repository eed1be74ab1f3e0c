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
      {{"aperture", "50", "1E38", "2E38", "--unit", "ft"}, 1, "lumivant aperture: Overflow\n"},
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

// A lone "-" is no option but an argument, as a minus sign followed by a digit is: here the
// unit's description. The run is bounded, so that a parser stuck on the word fails the test.
TEST(SubcommandProgramTest, ALoneMinusSignIsAnArgument) {
  struct DashCase {
    std::vector<std::string> arguments;
    std::string output_start;
  };
  const DashCase cases[] = {
      {{"chart", "-", "80", "100"},
       "\n\n- flash                     ABSOLUTE LIGHT VALUE =  64 \n"},
      {{"chart", "-", "80", "100", "--format", "json"}, "{\n  \"description\": \"-\",\n"},
  };
  for (const DashCase& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const CapturedRun run = RunWithoutTerminal(kProgram, c.arguments, "", milliseconds(5000));
    ASSERT_FALSE(run.timed_out) << "still running after 5 seconds";
    ASSERT_TRUE(WIFEXITED(run.wait_status));
    EXPECT_EQ(WEXITSTATUS(run.wait_status), 0);
    EXPECT_TRUE(run.standard_output.starts_with(c.output_start)) << run.standard_output;
    EXPECT_EQ(run.standard_error, "");
  }
}

}  // namespace
}  // namespace lumivant::e2e

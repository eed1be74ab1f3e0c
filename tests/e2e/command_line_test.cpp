// The program's own options, as a shell runs it: no terminal needed for --help, --version and
// mistakes; the printer path given with --printer in a pseudo-terminal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/spool_file.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;
const std::string kUsageStart = "usage: lumivant [--printer PATH]";

TEST(CommandLineTest, HelpAndVersionWithoutATerminal) {
  const CapturedRun help = RunWithoutTerminal(kProgram, {"--help"});
  ASSERT_TRUE(WIFEXITED(help.wait_status));
  EXPECT_EQ(WEXITSTATUS(help.wait_status), 0);
  EXPECT_TRUE(help.standard_output.starts_with(kUsageStart)) << help.standard_output;
  for (const char* part : {"LUMIVANT_PRINTER", "Ctrl+Left/Right", "  dof ", "  chart "}) {
    EXPECT_NE(help.standard_output.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.standard_error, "");

  const CapturedRun version = RunWithoutTerminal(kProgram, {"--version"});
  EXPECT_EQ(WEXITSTATUS(version.wait_status), 0);
  EXPECT_TRUE(version.standard_output.starts_with("LUMIVANT 1.0 (build "));
}

TEST(CommandLineTest, MistakesAreNamedWithTheUsageAndStatusTwo) {
  for (const char* option : {"--no-such-option", "-t", "--printer"}) {
    SCOPED_TRACE(option);
    const CapturedRun run = RunWithoutTerminal(kProgram, {option});
    EXPECT_TRUE(WIFEXITED(run.wait_status));
    EXPECT_EQ(WEXITSTATUS(run.wait_status), 2);
    const std::string first_line = run.standard_error.substr(0, run.standard_error.find('\n'));
    EXPECT_NE(first_line.find(option), std::string::npos) << first_line;
    EXPECT_NE(run.standard_error.find("\n" + kUsageStart), std::string::npos);
    EXPECT_EQ(run.standard_output, "");
  }
}

TEST(CommandLineTest, PrinterOptionOverridesTheEnvironment) {
  SpoolFile option_printer;
  SessionOptions options;
  options.printer_path = "/tmp/lumivant-no-such-directory/never.prn";  // LUMIVANT_PRINTER
  options.arguments = {"--no-title", "--printer", option_printer.path};
  PtySession session(kProgram, options);
  ASSERT_TRUE(session.WaitForText("press any key"));
  session.Type(" r50\r60\r120\r");
  ASSERT_TRUE(session.WaitForText("Select:"));
  session.Type("p");
  session.WaitUntil([&] { return option_printer.Contents().ends_with("14.09837 \r\n"); });
  EXPECT_TRUE(option_printer.Contents().starts_with(
      "\r\nFor a desired near depth of field limit of 60 inches\r\n"));
  // The printout did not abandon: the results are shown again.
  ASSERT_TRUE(session.WaitForText("(S)tart procedure over again"));
}

}  // namespace
}  // namespace lumivant::e2e

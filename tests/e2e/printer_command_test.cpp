// Printing into a command ("|COMMAND" as the printer path) end to end: build/lumivant in a
// pseudo-terminal read back by libvterm, with commands of the test's own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>

#include "e2e/printing_session.h"
#include "e2e/scratch_files.h"

namespace lumivant::e2e {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PrinterCommandTest, EachPrintoutIsOneRunOfTheCommandWithTheExactBytes) {
  const TemporaryDirectory directory;
  const std::string out = directory.path + "/out";
  const auto session = StartAtMenu("|cat >> " + out + " && echo '<end>' >> " + out);
  ShowWorkedChart(*session);
  const std::string one_run = WorkedPrintout() + "<end>\n";
  session->Type("p");
  EXPECT_EQ(WaitForPrintout(
                *session, [&] { return Contents(out); }, one_run),
            one_run);
  session->Type("p");
  EXPECT_EQ(WaitForPrintout(
                *session, [&] { return Contents(out); }, one_run + one_run),
            one_run + one_run);
  EXPECT_FALSE(session->ScreenContains(kPrinterMessage));

  // The subcommands print into a command as well.
  const std::string copy = directory.path + "/copy";
  const CapturedRun run = RunWithoutTerminal(
      LUMIVANT_BINARY, {"dof", "50", "1.8", "22", "120", "--printer=|cat > " + copy});
  EXPECT_TRUE(WIFEXITED(run.wait_status) && WEXITSTATUS(run.wait_status) == 0)
      << run.standard_error;
  EXPECT_EQ(Contents(copy), WorkedPrintout());
}

// The screens say nothing of a run that ends badly, and nothing it writes reaches the terminal;
// its status and its last error line are told at the end.
TEST(PrinterCommandTest, RunThatEndsBadlyIsToldOnceTheProgramHasEnded) {
  const struct {
    const char* what;
    std::string command;
    std::string told;
  } cases[] = {
      {"reads its printout, then fails",
       "cat > /dev/null; echo to-standard-output-$((6 * 7)); echo 'lpr: The printer or class does "
       "not exist.' >&2; exit 1",
       "Device I/O error (exit status 1: lpr: The printer or class does not exist.)"},
      // Once its printout is in its input, which it never reads.
      {"fails without reading",
       "sleep 0.5; echo to-standard-output-$((6 * 7)); echo 'lpr: no default destination' >&2; "
       "exit 2",
       "Device I/O error (exit status 2: lpr: no default destination)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto session = StartAtMenu("|" + c.command);
    ShowWorkedChart(*session);
    session->Type("p");
    ASSERT_TRUE(session->WaitUntilStill(milliseconds(300)));
    EXPECT_TRUE(session->ScreenContains("(P)rint out above chart"));
    EXPECT_FALSE(session->ScreenContains(kPrinterMessage));
    session->Type("r");
    ASSERT_TRUE(session->WaitForText("Main Menu"));
    EXPECT_EQ(QuitAndReadWhatIsTold(*session),
              "lumivant: printer |" + c.command + ": " + c.told + ", 1 time\r\n");
    // What it wrote is not the command line the reason repeats.
    EXPECT_EQ(session->output().find("to-standard-output-42"), std::string::npos);
  }
}

TEST(PrinterCommandTest, CommandThatNeverReadsCannotHoldTheProgram) {
  const auto session = StartAtMenu("|exec sleep 60");
  ShowWorkedChart(*session);
  session->Type("p");
  // The run is waited for a while after its printout, then stopped, and the menu takes keys.
  session->Type("r");
  EXPECT_TRUE(session->WaitForText("Main Menu", milliseconds(20000)));
  EXPECT_EQ(QuitAndReadWhatIsTold(*session),
            "lumivant: printer |exec sleep 60: Device I/O error (it did not end within 10 s of "
            "its printout; killed by SIGTERM), 1 time\r\n");
}

}  // namespace
}  // namespace lumivant::e2e

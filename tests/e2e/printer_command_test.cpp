// Printing into a command ("|COMMAND" as the printer path) end to end: build/lumivant in a
// pseudo-terminal read back by libvterm, with commands of the test's own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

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

// A named pipe that a command reads a word from: the command works on until the test opens it.
std::string Gate(const TemporaryDirectory& directory) {
  const std::string gate = directory.path + "/gate";
  EXPECT_EQ(mkfifo(gate.c_str(), 0600), 0);
  return gate;
}
void OpenGate(const std::string& gate) {
  std::ofstream(gate) << "go\n";
}

// The lines the program told, from the first that begins with its name (`name`: ) on.
std::string Told(const std::string& output, const std::string& name) {
  const std::size_t told = output.find(name + ": ");
  return told == std::string::npos ? "" : output.substr(told);
}

// The file's contents once they are `expected`, or after a few seconds.
std::string ContentsOnce(const std::string& path, const std::string& expected) {
  for (int wait = 0; wait < 500 && Contents(path) != expected; ++wait) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  return Contents(path);
}

// A command that has its printout and is still delivering it (a mail command, a print command
// on a slow network) holds no screen; the program waits for it when it ends, and says so.
TEST(PrinterCommandTest, CommandStillWorkingHoldsNoScreenAndIsWaitedForAtTheEnd) {
  const TemporaryDirectory directory;
  const std::string gate = Gate(directory);
  const std::string out = directory.path + "/out";
  const std::string command =
      "cat > " + out + "; read word < " + gate + "; echo then-$word >> " + out;
  const auto session = StartAtMenu("|" + command);
  ShowWorkedChart(*session);
  session->Type("p");
  session->Type("r");
  ASSERT_TRUE(session->WaitForText("Main Menu", milliseconds(3000)));
  session->Type("q");
  const std::string waiting =
      "lumivant: waiting for printer |" + command + " to finish (Ctrl+C stops waiting)\r\n";
  EXPECT_TRUE(
      session->WaitUntil([&] { return session->output().find(waiting) != std::string::npos; }));
  OpenGate(gate);
  const auto status = session->WaitForExit();
  EXPECT_TRUE(status.has_value() && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  // Nothing more is told: it ended well.
  EXPECT_EQ(Told(session->output(), "lumivant"), waiting);
  EXPECT_EQ(Contents(out), WorkedPrintout() + "then-go\n");
}

// The subcommands wait for it as well, where they used to stop it after 10 seconds.
TEST(PrinterCommandTest, SubcommandWaitsForACommandStillWorkingAndTellsHowItEnded) {
  const TemporaryDirectory directory;
  const std::string gate = Gate(directory);
  const std::string out = directory.path + "/out";
  const std::string command =
      "cat > " + out + "; read word < " + gate + "; echo then-$word >> " + out;
  SessionOptions options;
  options.arguments = {"dof", "50", "1.8", "22", "120", "--printer", "|" + command};
  PtySession session(LUMIVANT_BINARY, options);
  const std::string waiting =
      "lumivant dof: waiting for printer |" + command + " to finish (Ctrl+C stops waiting)\r\n";
  EXPECT_TRUE(
      session.WaitUntil([&] { return session.output().find(waiting) != std::string::npos; }));
  OpenGate(gate);
  const auto status = session.WaitForExit();
  EXPECT_TRUE(status.has_value() && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(Told(session.output(), "lumivant dof"), waiting);
  EXPECT_EQ(Contents(out), WorkedPrintout() + "then-go\n");

  // One that ends badly after the wait has begun is a failed printout.
  const std::string failing = "cat > /dev/null; sleep 2; echo 'lpr: gone' >&2; exit 1";
  const CapturedRun run =
      RunWithoutTerminal(LUMIVANT_BINARY, {"chart", "main", "80", "100", "--printer=|" + failing});
  EXPECT_TRUE(WIFEXITED(run.wait_status) && WEXITSTATUS(run.wait_status) == 1);
  EXPECT_EQ(run.standard_error, "lumivant chart: waiting for printer |" + failing +
                                    " to finish (Ctrl+C stops waiting)\n"
                                    "lumivant chart: printer |" +
                                    failing + ": Device I/O error (exit status 1: lpr: gone)\n");
}

// Ctrl+C stops the wait: the program ends, the command is told as unfinished and goes on.
TEST(PrinterCommandTest, CtrlCStopsTheWaitAndTheCommandIsToldUnfinished) {
  const struct {
    const char* what;
    bool screens;
    std::string name;  // as the program names itself in what it tells
    int status;
  } cases[] = {
      {"the screens", true, "lumivant", 0},
      {"a subcommand", false, "lumivant dof", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TemporaryDirectory directory;
    const std::string gate = Gate(directory);
    const std::string out = directory.path + "/out";
    const std::string command =
        "cat > /dev/null; read word < " + gate + "; echo then-$word > " + out;
    std::unique_ptr<PtySession> session;
    if (c.screens) {
      session = StartAtMenu("|" + command);
      ShowWorkedChart(*session);
      session->Type("p");
      session->Type("r");
      ASSERT_TRUE(session->WaitForText("Main Menu"));
      session->Type("q");
    } else {
      SessionOptions options;
      options.arguments = {"dof", "50", "1.8", "22", "120", "--printer", "|" + command};
      session = std::make_unique<PtySession>(LUMIVANT_BINARY, options);
    }
    const std::string waiting =
        c.name + ": waiting for printer |" + command + " to finish (Ctrl+C stops waiting)\r\n";
    EXPECT_TRUE(
        session->WaitUntil([&] { return session->output().find(waiting) != std::string::npos; }));
    session->Type("\x03");
    const auto status = session->WaitForExit();
    EXPECT_TRUE(status.has_value() && WIFEXITED(*status) && WEXITSTATUS(*status) == c.status);
    EXPECT_EQ(Told(session->output(), c.name).substr(0, waiting.size()), waiting);
    EXPECT_NE(session->output().find(c.name + ": printer |" + command +
                                     ": unfinished (still working when the wait was stopped)\r\n"),
              std::string::npos);
    // It was left to itself, not stopped.
    OpenGate(gate);
    EXPECT_EQ(ContentsOnce(out, "then-go\n"), "then-go\n");
  }
}

}  // namespace
}  // namespace lumivant::e2e

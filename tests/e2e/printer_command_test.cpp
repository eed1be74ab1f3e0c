// Printing into a command ("|COMMAND" as the printer path) end to end: build/lumivant in a
// pseudo-terminal read back by libvterm, with commands of the test's own.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "e2e/printing_session.h"
#include "e2e/scratch_files.h"
#include "support/command_gate.h"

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
  return lumivant::testing::MakeCommandGate(directory.path + "/gate");
}
void OpenGate(const std::string& gate) {
  lumivant::testing::OpenCommandGate(gate);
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

// The two ways to print into a command, each up to the program's end: the screens (the worked
// chart, P, then R and Q at once) and a subcommand.
struct WayToPrint {
  const char* what;
  bool screens;
  std::string name;  // as the program names itself in what it tells
  int unfinished_status;
};
const WayToPrint kWaysToPrint[] = {
    {"the screens", true, "lumivant", 0},
    {"a subcommand", false, "lumivant dof", 1},
};

std::unique_ptr<PtySession> PrintIntoAndEnd(const WayToPrint& way, const std::string& command) {
  if (!way.screens) {
    SessionOptions options;
    options.arguments = {"dof", "50", "1.8", "22", "120", "--printer", "|" + command};
    return std::make_unique<PtySession>(LUMIVANT_BINARY, options);
  }
  auto session = StartAtMenu("|" + command);
  ShowWorkedChart(*session);
  session->Type("p");
  session->Type("r");
  // No screen waits for the command: the menu takes its key at once.
  EXPECT_TRUE(session->WaitForText("Main Menu", milliseconds(3000)));
  session->Type("q");
  return session;
}

// A command that takes its printout into a file, then works on until the test opens its gate,
// printed into as `way` prints, up to where the program at its end says that it waits for it.
struct CommandWaitedFor {
  explicit CommandWaitedFor(const WayToPrint& way)
      : gate(Gate(directory)),
        command("cat > " + directory.path + "/printout; read word < " + gate +
                "; echo then-$word > " + directory.path + "/after"),
        session(PrintIntoAndEnd(way, command)),
        waiting(way.name + ": waiting for printer |" + command +
                " to finish (Ctrl+C stops waiting)\r\n") {
    EXPECT_TRUE(
        session->WaitUntil([&] { return session->output().find(waiting) != std::string::npos; }));
  }
  std::string Printout() const { return Contents(directory.path + "/printout"); }
  // What it does once its gate is open.
  std::string After() const { return ContentsOnce(directory.path + "/after", "then-go\n"); }

  const TemporaryDirectory directory;
  const std::string gate;
  const std::string command;
  const std::unique_ptr<PtySession> session;
  const std::string waiting;
};

// A command that has its printout and is still delivering it (a mail command, a print command
// on a slow network) holds no screen and is not stopped, where it used to be after 10 seconds;
// the program waits for it when it ends, and says so.
TEST(PrinterCommandTest, CommandStillWorkingHoldsNoScreenAndIsWaitedForAtTheEnd) {
  for (const WayToPrint& way : kWaysToPrint) {
    SCOPED_TRACE(way.what);
    const CommandWaitedFor waited(way);
    OpenGate(waited.gate);
    const auto status = waited.session->WaitForExit();
    EXPECT_TRUE(status.has_value() && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    // Nothing more is told: it ended well.
    EXPECT_EQ(Told(waited.session->output(), way.name), waited.waiting);
    EXPECT_EQ(waited.Printout(), WorkedPrintout());
    EXPECT_EQ(waited.After(), "then-go\n");
  }
}

// One that ends badly after the wait has begun is a failed printout of the subcommand.
// In either printer character set: the command is the printer however its bytes are made.
TEST(PrinterCommandTest, SubcommandTellsACommandThatEndedBadlyWhileWaitedFor) {
  const std::string command = "cat > /dev/null; sleep 2; echo 'lpr: gone' >&2; exit 1";
  for (const char* charset : {"cp437", "utf-8"}) {
    SCOPED_TRACE(charset);
    setenv("LUMIVANT_PRINTER_CHARSET", charset, 1);
    const CapturedRun run = RunWithoutTerminal(
        LUMIVANT_BINARY, {"chart", "main", "80", "100", "--printer=|" + command});
    unsetenv("LUMIVANT_PRINTER_CHARSET");
    EXPECT_TRUE(WIFEXITED(run.wait_status) && WEXITSTATUS(run.wait_status) == 1);
    EXPECT_EQ(run.standard_error, "lumivant chart: waiting for printer |" + command +
                                      " to finish (Ctrl+C stops waiting)\n"
                                      "lumivant chart: printer |" +
                                      command + ": Device I/O error (exit status 1: lpr: gone)\n");
  }
}

// Ctrl+C stops the wait: the program ends, the command is told as unfinished and goes on.
TEST(PrinterCommandTest, CtrlCStopsTheWaitAndTheCommandIsToldUnfinished) {
  for (const WayToPrint& way : kWaysToPrint) {
    SCOPED_TRACE(way.what);
    const CommandWaitedFor waited(way);
    waited.session->Type("\x03");
    const auto status = waited.session->WaitForExit();
    EXPECT_TRUE(status.has_value() && WIFEXITED(*status) &&
                WEXITSTATUS(*status) == way.unfinished_status);
    // The terminal, in its line mode again, echoes the Ctrl+C as "^C".
    EXPECT_EQ(Told(waited.session->output(), way.name),
              waited.waiting + "^C" + way.name + ": printer |" + waited.command +
                  ": unfinished (still working when the wait was stopped)\r\n");
    // It was left to itself, not stopped.
    OpenGate(waited.gate);
    EXPECT_EQ(waited.After(), "then-go\n");
  }
}

}  // namespace
}  // namespace lumivant::e2e

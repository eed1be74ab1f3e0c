#include "printer/command_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/error.h"
#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"
#include "support/command_gate.h"
#include "support/raised_code.h"

namespace lumivant {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using testing::RaisedCode;

class CommandPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumivant-command-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
  std::string Contents(const std::string& name) const {
    std::ifstream in(directory_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The reasons of the printouts that failed, as the program tells them at exit.
  static std::vector<std::string> Reasons(const std::vector<Error>& failed) {
    std::vector<std::string> reasons;
    for (const Error& error : failed) reasons.push_back(error.Reason());
    return reasons;
  }
  // Those of `failed` and of the runs that end after it, once each has ended.
  static std::vector<std::string> ReasonsOnceEnded(CommandPrinter& port,
                                                   std::vector<Error> failed = {}) {
    EXPECT_EQ(port.WaitForRuns(std::nullopt), 0);
    for (Error& error : port.TakeFailedPrintouts()) failed.push_back(std::move(error));
    return Reasons(failed);
  }
  // A named pipe that a command reads a line from: it works on until the test opens it.
  std::string Gate() const { return testing::MakeCommandGate(PathOf("gate")); }
  static void Open(const std::string& gate) { testing::OpenCommandGate(gate); }

  fs::path directory_;
};

TEST_F(CommandPrinterTest, NamesOnlyPathsThatBeginWithABar) {
  EXPECT_TRUE(CommandPrinter::Names("|lpr -P office"));
  EXPECT_TRUE(CommandPrinter::Names("|"));
  EXPECT_FALSE(CommandPrinter::Names("/dev/lp0"));
  EXPECT_FALSE(CommandPrinter::Names("lpr|"));
  EXPECT_FALSE(CommandPrinter::Names(""));
}

TEST_F(CommandPrinterTest, EachPrintoutIsOneRunThatGetsEveryByteOnItsInput) {
  const std::string out = PathOf("out");
  CommandPrinter port("|cat >> " + out + "; echo '<end>' >> " + out);
  PrinterStream printer(port);
  Screen screen;
  Output output(screen, printer);
  // Nothing runs before the first character.
  EXPECT_FALSE(fs::exists(out));

  std::string every_byte;
  for (int code = 0; code < 256; ++code) every_byte += static_cast<char>(code);
  output.Print({{"LENS =", SameLine}, {50.0f, SameLine}, {"MILLIMETERS", EndLine}});
  output.Print({{std::string(80, '-'), EndLine}});
  EXPECT_EQ(ReasonsOnceEnded(port, printer.EndPrintout()), std::vector<std::string>{});
  const std::string first = "LENS = 50 MILLIMETERS\r\n" + std::string(80, '-') + "\r\n\r\n";
  EXPECT_EQ(Contents("out"), first + "<end>\n");

  port.Open();
  for (char c : every_byte) port.Write(static_cast<std::uint8_t>(c));
  EXPECT_EQ(ReasonsOnceEnded(port, printer.EndPrintout()), std::vector<std::string>{});
  EXPECT_EQ(Contents("out"), first + "<end>\n" + every_byte + "<end>\n");
}

TEST_F(CommandPrinterTest, RunThatEndsBadlyIsAFailedPrintoutWithItsLastErrorLine) {
  const struct {
    const char* what;
    std::string command;
    std::string reason;  // after "printer |COMMAND: "
  } cases[] = {
      {"exit status and the last line of standard error",
       "cat > /dev/null; echo 'lpr: checking' >&2; printf 'lpr: no queue\\033[2J\\n\\n' >&2; exit "
       "3",
       "Device I/O error (exit status 3: lpr: no queue [2J)"},
      {"a last line that ends in CR LF",
       "cat > /dev/null; printf 'lpr: no queue\\r\\n' >&2; exit 1",
       "Device I/O error (exit status 1: lpr: no queue)"},
      // A C1 control would act on a terminal as its ESC [ does.
      {"a C1 control as a character",
       "cat > /dev/null; printf 'lpr: \\302\\2332J \\303\\244\\n' >&2; exit 1",
       "Device I/O error (exit status 1: lpr: \\x9b2J \xc3\xa4)"},
      {"a C1 control as a byte", "cat > /dev/null; printf 'lpr: \\2332J\\n' >&2; exit 1",
       "Device I/O error (exit status 1: lpr: \\x9b2J)"},
      {"killed", "cat > /dev/null; kill -KILL $$", "Device I/O error (killed by SIGKILL)"},
      // Its signals are a shell's, not the program's: SIGPIPE ends the writer of a pipe.
      {"signals as a shell gives them",
       "(yes; echo \"yes ended with $?\" >&2) | head -c 1 > /dev/null; cat > /dev/null; exit 1",
       "Device I/O error (exit status 1: yes ended with 141)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPrinter port("|" + c.command);
    PrinterStream printer(port);
    Screen screen;
    Output output(screen, printer);
    output.Print({{"A LINE", EndLine}});
    EXPECT_EQ(ReasonsOnceEnded(port, printer.EndPrintout()),
              std::vector<std::string>{"printer |" + c.command + ": " + c.reason});
    // Each is told once.
    EXPECT_TRUE(port.TakeFailedPrintouts().empty());
  }
}

TEST_F(CommandPrinterTest, NothingItWritesReachesTheProgramsOwnOutput) {
  const std::string captured = PathOf("captured");
  const int capture = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(capture, 0);
  std::fflush(stdout);
  std::fflush(stderr);
  const int saved_output = ::dup(STDOUT_FILENO);
  const int saved_errors = ::dup(STDERR_FILENO);
  ::dup2(capture, STDOUT_FILENO);
  ::dup2(capture, STDERR_FILENO);
  {
    CommandPrinter port("|cat; echo to-errors >&2; echo to-terminal > /dev/tty");
    port.Write('X');
    port.EndPrintout();
    EXPECT_EQ(port.WaitForRuns(std::nullopt), 0);
  }
  ::dup2(saved_output, STDOUT_FILENO);
  ::dup2(saved_errors, STDERR_FILENO);
  ::close(saved_output);
  ::close(saved_errors);
  ::close(capture);
  EXPECT_EQ(Contents("captured"), "");
}

TEST_F(CommandPrinterTest, RunThatStoppedReadingIsADeviceFaultAndTheStatementGoesToANewRun) {
  const std::string mark = PathOf("mark");
  const std::string out = PathOf("out");
  // The first run ends without reading; the next one prints.
  const std::string command = "if [ -e " + mark + " ]; then cat >> " + out +
                              "; else exec 0<&-; touch " + mark + "; exit 4; fi";
  CommandPrinter port("|" + command);
  PrinterStream printer(port);
  Screen screen;
  Output output(screen, printer);
  std::vector<std::string> faults;
  output.SetPrinterFaultHandler([&](const Error& error) { faults.push_back(error.Reason()); });

  port.Open();
  for (int wait = 0; wait < 500 && !fs::exists(mark); ++wait) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  ASSERT_TRUE(fs::exists(mark));
  output.Print({{"THE STATEMENT", SameLine}, {2.5f, EndLine}});
  EXPECT_EQ(faults, std::vector<std::string>{"printer |" + command +
                                             ": Device fault (it has stopped reading)"});
  // The run that ended is a failed printout of its own.
  EXPECT_EQ(ReasonsOnceEnded(port, printer.EndPrintout()),
            std::vector<std::string>{"printer |" + command + ": Device I/O error (exit status 4)"});
  EXPECT_EQ(Contents("out"), "THE STATEMENT 2.5 \r\n");
}

// The processes of the session `session` that still run (a zombie has ended).
std::vector<std::string> SessionProcesses(pid_t session) {
  std::vector<std::string> running;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // pid (name) state ppid pgrp session ...: the name may hold blanks, not ')'.
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) continue;
    std::istringstream fields(stat.substr(name_end + 2));
    char state = 0;
    long parent = 0, group = 0, its_session = 0;
    fields >> state >> parent >> group >> its_session;
    if (its_session == session && state != 'Z' && state != 'X') running.push_back(stat);
  }
  return running;
}

TEST_F(CommandPrinterTest, CommandThatStopsTakingItsPrintoutCannotHoldTheProgram) {
  const CommandLimits limits{.input_wait = milliseconds(200)};
  // Each run says which session is its own.
  const std::string session_file = PathOf("session");
  const std::string say_session = "echo $$ > " + session_file + "; ";
  const struct {
    const char* what;
    std::string command;
    std::string reason;
  } cases[] = {
      {"stopped", "exec sleep 30",
       "Device I/O error (it has taken nothing for 200 ms; killed by SIGTERM)"},
      {"deaf to SIGTERM", "trap '' TERM; exec sleep 30",
       "Device I/O error (it has taken nothing for 200 ms; killed by SIGKILL)"},
      {"a pipeline", "sleep 30 | cat",
       "Device I/O error (it has taken nothing for 200 ms; killed by SIGTERM)"},
      {"a pipeline with a command deaf to SIGTERM", "(trap '' TERM; exec sleep 30) | cat",
       "Device I/O error (it has taken nothing for 200 ms; killed by SIGTERM)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(session_file);
    CommandPrinter port("|" + say_session + c.command, limits);
    // More than a pipe holds.
    EXPECT_EQ(RaisedCode([&] {
                for (int i = 0; i < 1 << 20; ++i) port.Write('x');
              }),
              kDeviceFault);
    EXPECT_EQ(Reasons(port.TakeFailedPrintouts()),
              std::vector<std::string>{"printer |" + say_session + c.command + ": " + c.reason});
    // Nothing of it is left running: the killed go within moments.
    const pid_t session = std::stoi(Contents("session"));
    std::vector<std::string> left = SessionProcesses(session);
    for (int wait = 0; wait < 200 && !left.empty(); ++wait) {
      std::this_thread::sleep_for(milliseconds(10));
      left = SessionProcesses(session);
    }
    EXPECT_EQ(left, std::vector<std::string>{});
  }
}

// A mail command or a print command on a slow network that has its printout may take as long as
// it needs: the end of the printout waits for nothing, nothing stops it, and its end is
// collected whenever it comes.
TEST_F(CommandPrinterTest, CommandStillWorkingAfterItsPrintoutIsNeitherWaitedForNorStopped) {
  const std::string gate = Gate();
  const std::string out = PathOf("out");
  CommandPrinter port("|cat > " + out + "; read word < " + gate + "; echo \"then $word\" >> " +
                      out);
  for (char c : std::string("A PRINTOUT\r\n")) port.Write(static_cast<std::uint8_t>(c));
  port.EndPrintout();
  EXPECT_TRUE(port.TakeFailedPrintouts().empty());
  // Waited for a while, it is still working.
  EXPECT_EQ(port.WaitForRuns(CommandPrinter::Clock::now() + milliseconds(100)), 1);
  Open(gate);
  EXPECT_EQ(ReasonsOnceEnded(port), std::vector<std::string>{});
  EXPECT_EQ(Contents("out"), "A PRINTOUT\r\nthen go\n");
}

TEST_F(CommandPrinterTest, WaitForRunsEndsAtOnceWhenWoken) {
  const std::string gate = Gate();
  const std::string command = "cat > /dev/null; read word < " + gate + "; exit 3";
  CommandPrinter port("|" + command);
  port.Write('x');
  port.EndPrintout();
  int wake[2];
  ASSERT_EQ(::pipe(wake), 0);
  ASSERT_EQ(::write(wake[1], "!", 1), 1);
  EXPECT_EQ(port.WaitForRuns(std::nullopt, wake[0]), 1);
  ::close(wake[0]);
  ::close(wake[1]);
  // The run goes on after the wait was cut short, and its end is still told.
  Open(gate);
  EXPECT_EQ(ReasonsOnceEnded(port),
            std::vector<std::string>{"printer |" + command + ": Device I/O error (exit status 3)"});
}

// A command that writes to standard error as much as it reads, or more than a pipe holds once
// it has its printout, is never stuck there: what it writes is read while the printout goes on
// and while its end is waited for, and only its end kept.
TEST_F(CommandPrinterTest, StandardErrorIsReadAsItComesAndItsEndKept) {
  const std::string out = PathOf("out");
  const struct {
    const char* what;
    std::string command;
  } cases[] = {
      {"while it reads",
       "awk '{ print; print \"line \" NR > \"/dev/stderr\" } END { exit 2 }' > " + out},
      {"before it reads",
       "awk 'BEGIN { for (i = 1; i <= 20000; ++i) print \"line \" i > \"/dev/stderr\" }'; cat > " +
           out + "; exit 2"},
      {"after its printout",
       "cat > " + out +
           "; awk 'BEGIN { for (i = 1; i <= 20000; ++i) print \"line \" i > \"/dev/stderr\"; "
           "exit 2 }'"},
  };
  std::string printout;
  for (int line = 1; line <= 20000; ++line) printout += "row " + std::to_string(line) + "\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPrinter port("|" + c.command);
    for (char ch : printout) port.Write(static_cast<std::uint8_t>(ch));
    port.EndPrintout();
    EXPECT_EQ(ReasonsOnceEnded(port),
              std::vector<std::string>{"printer |" + c.command +
                                       ": Device I/O error (exit status 2: line 20000)"});
    EXPECT_EQ(Contents("out"), printout);
  }
}

TEST_F(CommandPrinterTest, BarWithoutACommandIsNoPrinter) {
  for (const char* path : {"|", "|  "}) {
    SCOPED_TRACE(path);
    CommandPrinter port(path);
    EXPECT_EQ(RaisedCode([&] { port.Open(); }), kDeviceUnavailable);
  }
}

}  // namespace
}  // namespace lumivant

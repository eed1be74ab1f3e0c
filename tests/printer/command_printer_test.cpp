#include "printer/command_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/error.h"
#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"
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
  EXPECT_TRUE(printer.EndPrintout().empty());
  const std::string first = "LENS = 50 MILLIMETERS\r\n" + std::string(80, '-') + "\r\n\r\n";
  EXPECT_EQ(Contents("out"), first + "<end>\n");

  port.Open();
  for (char c : every_byte) port.Write(static_cast<std::uint8_t>(c));
  EXPECT_TRUE(printer.EndPrintout().empty());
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
    EXPECT_EQ(Reasons(printer.EndPrintout()),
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
  EXPECT_EQ(Reasons(printer.EndPrintout()),
            std::vector<std::string>{"printer |" + command + ": Device I/O error (exit status 4)"});
  EXPECT_EQ(Contents("out"), "THE STATEMENT 2.5 \r\n");
}

TEST_F(CommandPrinterTest, CommandThatNeverReadsOrNeverEndsCannotHoldTheProgram) {
  const CommandLimits limits{.input_wait = milliseconds(200), .end_wait = milliseconds(200)};
  {
    SCOPED_TRACE("its input full");
    CommandPrinter port("|exec sleep 30", limits);
    // More than a pipe holds.
    EXPECT_EQ(RaisedCode([&] {
                for (int i = 0; i < 1 << 20; ++i) port.Write('x');
              }),
              kDeviceFault);
    EXPECT_EQ(Reasons(port.TakeFailedPrintouts()),
              std::vector<std::string>{
                  "printer |exec sleep 30: Device I/O error (it has taken nothing for 200 ms; "
                  "killed by SIGTERM)"});
  }
  const struct {
    const char* what;
    std::string command;
    std::string reason;
  } cases[] = {
      {"still running after its printout", "cat > /dev/null; exec sleep 30",
       "Device I/O error (it did not end within 200 ms of its printout; killed by SIGTERM)"},
      {"deaf to SIGTERM", "trap '' TERM; cat > /dev/null; sleep 30",
       "Device I/O error (it did not end within 200 ms of its printout; killed by SIGKILL)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CommandPrinter port("|" + c.command, limits);
    port.Write('x');
    port.EndPrintout();
    EXPECT_EQ(Reasons(port.TakeFailedPrintouts()),
              std::vector<std::string>{"printer |" + c.command + ": " + c.reason});
  }
}

// A command that writes to standard error as much as it reads is never stuck there: what it
// writes is read while the printout goes on, and only its end kept.
TEST_F(CommandPrinterTest, StandardErrorIsReadAsItComesAndItsEndKept) {
  const std::string out = PathOf("out");
  const std::string command =
      "awk '{ print; print \"line \" NR > \"/dev/stderr\" } "
      "END { exit 2 }' > " +
      out;
  CommandPrinter port("|" + command);
  std::string printout;
  for (int line = 1; line <= 20000; ++line) printout += "row " + std::to_string(line) + "\n";
  for (char c : printout) port.Write(static_cast<std::uint8_t>(c));
  port.EndPrintout();
  EXPECT_EQ(Contents("out"), printout);
  EXPECT_EQ(Reasons(port.TakeFailedPrintouts()),
            std::vector<std::string>{"printer |" + command +
                                     ": Device I/O error (exit status 2: line 20000)"});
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

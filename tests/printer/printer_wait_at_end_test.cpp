#include "printer/printer_wait_at_end.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "printer/command_printer.h"
#include "support/command_gate.h"

namespace lumivant {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// What is written to standard error while `work` runs.
template <typename Work>
std::string StandardErrorOf(const fs::path& file, Work work) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int capture = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ::dup2(capture, STDERR_FILENO);
  ::close(capture);
  work();
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Ctrl+C while the end waits quietly (its first second) stops the wait before the program has
// said that it waits: the only word is that the printout is unfinished.
TEST(PrinterWaitAtEndTest, CtrlCInTheQuietSecondTellsOnlyTheUnfinishedPrintout) {
  std::string pattern = (fs::temp_directory_path() / "lumivant-wait-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path directory = pattern;
  const std::string gate = testing::MakeCommandGate((directory / "gate").string());
  const std::string path = "|cat > /dev/null; read word < " + gate;
  CommandPrinter port(path);
  port.Write('x');

  // Ctrl+C as soon as the wait takes it: once SIGINT has a handler.
  std::thread interrupt([] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    struct sigaction current {};
    while (std::chrono::steady_clock::now() < deadline) {
      ::sigaction(SIGINT, nullptr, &current);
      if (current.sa_handler != SIG_DFL) {
        ::kill(::getpid(), SIGINT);
        return;
      }
      std::this_thread::sleep_for(milliseconds(1));
    }
  });
  PrinterWorkLeft left;
  const std::string told = StandardErrorOf(directory / "errors",
                                           [&] { left = WaitForPrinterAtEnd(port, "lumivant: "); });
  interrupt.join();

  // (The interrupt comes within milliseconds of the handler, well inside the quiet second.)
  EXPECT_EQ(told, "");
  EXPECT_EQ(left.unfinished,
            "printer " + path + ": unfinished (still working when the wait was stopped)");
  EXPECT_TRUE(left.failed.empty());
  testing::OpenCommandGate(gate);
  EXPECT_EQ(port.WaitForRuns(std::nullopt), 0);
  fs::remove_all(directory);
}

}  // namespace
}  // namespace lumivant

// What the program tells once it has ended, and printing to a spool file that is not there yet:
// build/lumivant in a pseudo-terminal read back by libvterm.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "e2e/printing_session.h"
#include "e2e/pty_session.h"
#include "e2e/scratch_files.h"

namespace lumivant::e2e {
namespace {

namespace fs = std::filesystem;

// Runs D with the worked chart, prints it, and waits for what follows: the chart's menu again,
// or the notice screen after an abandon.
void PrintWorkedChart(PtySession& session, const std::string& then) {
  ShowWorkedChart(session);
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(then));
}

TEST(AfterwardsTest, EachReasonForAnAbandonIsToldOnceTheTerminalIsRestored) {
  const std::string missing = "/tmp/lumivant-no-such-directory/printout.txt";
  const auto session = StartAtMenu(missing);
  for (int attempt = 0; attempt < 2; ++attempt) {
    PrintWorkedChart(*session, "LUMIVANT Ver. 1.0");
    session->Type(" ");
    ASSERT_TRUE(session->WaitForText("Main Menu"));
  }
  session->Type("d50\r0\r22\r120\r");  // a widest aperture of 0: division by zero
  ASSERT_TRUE(session->WaitForText("LUMIVANT Ver. 1.0"));
  session->Type(" q");
  const auto status = session->WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  // After the terminal is restored, the screen is the shell's: the lines stand there.
  EXPECT_FALSE(session->alt_screen());
  const std::string told = "lumivant: printer " + missing +
                           ": Device unavailable (No such file or directory), 2 times\r\n"
                           "lumivant: Division by zero, 1 time\r\n";
  const std::string& output = session->output();
  ASSERT_GE(output.size(), told.size());
  EXPECT_EQ(output.substr(output.size() - told.size()), told);
}

TEST(AfterwardsTest, NothingIsToldWhenNothingWasAbandoned) {
  const auto session = StartAtMenu();
  session->Type("q");
  ASSERT_TRUE(session->WaitForExit().has_value());
  EXPECT_EQ(session->output().find("lumivant:"), std::string::npos);
}

TEST(AfterwardsTest, ASpoolFileNotThereYetIsMadeByThePrintout) {
  TemporaryDirectory directory;
  const std::string spool = directory.path + "/printout.txt";
  const auto session = StartAtMenu(spool);
  PrintWorkedChart(*session, "(R)eturn to main menu");
  const auto printed_so_far = [&] {
    std::ifstream in(spool, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // The last row of the chart ends the printout.
  session->WaitUntil([&] { return printed_so_far().ends_with("149.5358 inches\r\n"); });
  const std::string printed = printed_so_far();
  EXPECT_TRUE(printed.starts_with("\r\n                              LENS = 50 MILLIMETERS\r\n"));
}

}  // namespace
}  // namespace lumivant::e2e

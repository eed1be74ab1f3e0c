// Two programs, or a program and another that holds the lock, sharing one spool file: the lock
// is taken only while a printout is in progress.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/printing_session.h"
#include "e2e/spool_file.h"

namespace lumivant::e2e {
namespace {

TEST(SharedPrinterTest, TwoProgramsPrintToOneSpoolFileInTurn) {
  const SpoolFile printer;
  const auto first = StartAtMenu(printer.path);
  const auto second = StartAtMenu(printer.path);
  ShowWorkedChart(*first);
  ShowWorkedChart(*second);
  const auto printed = [&] { return printer.Contents(); };

  // Each waits at its menu after printing, holding nothing.
  first->Type("p");
  std::string expected = WorkedPrintout();
  ASSERT_EQ(WaitForPrintout(*first, printed, expected), expected);
  second->Type("c");
  ASSERT_TRUE(second->WaitForText("ft."));
  second->Type("p");
  expected += WorkedPrintout(testing::kWorkedRowsFeet);
  ASSERT_EQ(WaitForPrintout(*second, printed, expected), expected);
  first->Type("p");
  expected += WorkedPrintout();
  EXPECT_EQ(WaitForPrintout(*first, printed, expected), expected);

  // Neither was abandoned: both stand at the chart's menu, and neither has anything to tell.
  for (PtySession* session : {first.get(), second.get()}) {
    session->WaitUntilStill();
    EXPECT_TRUE(session->ScreenContains("(P)rint out above chart"));
    session->Type("r");
    ASSERT_TRUE(session->WaitForText("Main Menu"));
    EXPECT_EQ(QuitAndReadWhatIsTold(*session), "");
  }
}

TEST(SharedPrinterTest, ALockHeldElsewhereForAMomentIsWaitedFor) {
  const SpoolFile printer;
  const auto session = StartAtMenu(printer.path);
  ShowWorkedChart(*session);
  const int holder = open(printer.path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  session->Type("p");
  // The other program finishes its printout well within the wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(printer.Contents(), "");
  flock(holder, LOCK_UN);
  close(holder);
  EXPECT_EQ(WaitForPrintout(
                *session, [&] { return printer.Contents(); }, WorkedPrintout()),
            WorkedPrintout());
  session->WaitUntilStill();
  EXPECT_TRUE(session->ScreenContains("(P)rint out above chart"));
}

}  // namespace
}  // namespace lumivant::e2e

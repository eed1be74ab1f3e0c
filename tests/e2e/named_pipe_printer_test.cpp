// A named pipe as the printer end to end: the test is the program that reads it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "e2e/printing_session.h"
#include "e2e/scratch_files.h"

namespace lumivant::e2e {
namespace {

// What has come through the pipe so far.
std::string ReadAvailable(int reader, std::string& received) {
  char buffer[1024];
  ssize_t count;
  while ((count = read(reader, buffer, sizeof buffer)) > 0) {
    received.append(buffer, static_cast<std::size_t>(count));
  }
  return received;
}

class NamedPipePrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fifo_ = directory_.path + "/printer";
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
  }
  int OpenReader() const { return open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

  TemporaryDirectory directory_;
  std::string fifo_;
};

TEST_F(NamedPipePrinterTest, PrintoutsReachItsReaderAndAReaderThatGoesIsADeviceFault) {
  int reader = OpenReader();
  ASSERT_GE(reader, 0);
  const auto session = StartAtMenu(fifo_);
  ShowWorkedChart(*session);
  session->Type("p");
  std::string received;
  EXPECT_EQ(WaitForPrintout(
                *session, [&] { return ReadAvailable(reader, received); }, WorkedPrintout()),
            WorkedPrintout());

  // The reader goes between two printouts: the next one gets the printer message, and after a
  // key the failed line goes to the reader there is now, followed by the rest.
  close(reader);
  session->Type("p");
  ASSERT_TRUE(session->WaitForText(kPrinterMessage));
  reader = OpenReader();
  ASSERT_GE(reader, 0);
  session->Type(" ");
  received.clear();
  EXPECT_EQ(WaitForPrintout(
                *session, [&] { return ReadAvailable(reader, received); }, WorkedPrintout()),
            WorkedPrintout());
  close(reader);
}

TEST_F(NamedPipePrinterTest, NoReaderIsAPrinterNotReady) {
  const auto session = StartAtMenu(fifo_);
  ShowWorkedChart(*session);
  session->Type("p");
  // Abandoned, as with a printer switched off: the notice, then the menu.
  ASSERT_TRUE(session->WaitForText("LUMIVANT Ver. 1.0"));
  session->Type(" ");
  ASSERT_TRUE(session->WaitForText("Main Menu"));
  EXPECT_EQ(QuitAndReadWhatIsTold(*session),
            "lumivant: printer " + fifo_ + ": Device timeout (no program reads it), 1 time\r\n");
}

}  // namespace
}  // namespace lumivant::e2e

// The flash features end to end: build/lumivant in a pseudo-terminal, read back by libvterm,
// with the printer as a spool file. Keys G and C from the main menu, their printouts, and an
// abandoned feature on the way back through the notice screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/spool_file.h"
#include "flash/flash_pictures.h"

namespace lumivant::e2e {
namespace {

using testing::At;
using testing::ChartCopy;
using testing::ChartScreen;
using testing::kEntries80At100;
using testing::LightValueLine;
using testing::PrintedRow;
using testing::Rows;
using testing::TableCopy;
using testing::TableRow;
using testing::TableScreen;
using testing::Unit;
using testing::UnitScreen;

const std::string kProgram = LUMIVANT_BINARY;

class FlashTest : public ::testing::Test {
 protected:
  // Runs the program up to its main menu (printing to a spool file of the session's own).
  void Start(const std::string& printer_path = "") {
    SessionOptions options;
    options.arguments = {"--no-title"};
    options.printer_path = printer_path;
    session_ = std::make_unique<PtySession>(kProgram, options);
    ASSERT_TRUE(session_->WaitForText("press any key"));
    session_->Type(" ");
    ASSERT_TRUE(session_->WaitForText("Select:"));
  }

  // Waits for the screen to read `expected` and stay so; on a mismatch the failure shows both.
  bool ScreenBecomes(const Rows& expected) {
    session_->WaitUntil([&] { return session_->Rows() == expected; }, milliseconds(3000));
    session_->WaitUntilStill(milliseconds(40), milliseconds(2000));
    EXPECT_EQ(session_->Rows(), expected);
    return session_->Rows() == expected;
  }

  // Waits for the spool file to hold at least `expected`'s length, then for the program to be
  // still, so that anything sent after it would be there too.
  std::string Printed(const SpoolFile& printer, const std::string& expected) {
    session_->WaitUntil([&] { return printer.Contents().size() >= expected.size(); },
                        milliseconds(3000));
    session_->WaitUntilStill(milliseconds(100), milliseconds(2000));
    return printer.Contents();
  }

  PtySession& session() { return *session_; }

 private:
  std::unique_ptr<PtySession> session_;
};

TEST_F(FlashTest, FlashTableDrawnAndPrinted) {
  SpoolFile printer;
  Start(printer.path);
  session().Type("g" + Unit("main", "80", "100"));
  ASSERT_TRUE(ScreenBecomes(UnitScreen("main", "80", "100", " 64")));

  session().Type("e" + Unit("fill", "40", "25") + "c100\r");
  const Rows table =
      TableScreen({TableRow("main", " 64", " 100", " 80"), TableRow("fill", " 64", " 100", " 80")},
                  TableRow("ALLFLASH", " 128", " 100", " 113.1371"));
  ASSERT_TRUE(ScreenBecomes(table));
  EXPECT_FALSE(session().Cursor().visible);

  session().Type("p");
  const std::string copy = TableCopy(
      {PrintedRow("main", " 64", " 100", " 80"), PrintedRow("fill", " 64", " 100", " 80")},
      PrintedRow("ALLFLASH", " 128", " 100", " 113.1371"));
  EXPECT_EQ(Printed(printer, copy), copy);
  EXPECT_TRUE(ScreenBecomes(table));

  session().Type("r");
  ASSERT_TRUE(session().WaitForText("Main Menu"));
}

TEST_F(FlashTest, GuideNumberChartDrawnAndPrinted) {
  SpoolFile printer;
  Start(printer.path);
  session().Type("cmain\r80\r100\r");
  const Rows chart = ChartScreen(LightValueLine("main", " 64"), kEntries80At100);
  ASSERT_TRUE(ScreenBecomes(chart));

  session().Type("p");
  const std::string copy = ChartCopy(LightValueLine("main", " 64"), kEntries80At100);
  EXPECT_EQ(Printed(printer, copy), copy);
  EXPECT_TRUE(ScreenBecomes(chart));

  session().Type("r");
  ASSERT_TRUE(session().WaitForText("Main Menu"));
}

TEST_F(FlashTest, AbandonedFeatureReturnsThroughTheNoticeScreen) {
  Start();
  // A unit film speed of 0 divides by zero; a negative chart film speed fails at its first
  // square root. Each time the notice screen follows, then the menu, and the next chart is whole.
  for (const std::string& keys : {"g" + Unit("main", "80", "0"), std::string("cneg\r80\r-100\r")}) {
    SCOPED_TRACE(keys);
    session().Type(keys);
    ASSERT_TRUE(session().WaitForText("press any key"));
    EXPECT_EQ(session().Row(1), At(25, "LUMIVANT Ver. 1.0"));
    session().Type(" ");
    ASSERT_TRUE(session().WaitForText("Main Menu"));
  }
  session().Type("cmain\r80\r100\r");
  EXPECT_TRUE(ScreenBecomes(ChartScreen(LightValueLine("main", " 64"), kEntries80At100)));
}

}  // namespace
}  // namespace lumivant::e2e

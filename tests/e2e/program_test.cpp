// The whole program end to end: build/lumivant in a pseudo-terminal, read back by libvterm.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/spool_file.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;

std::vector<std::string> MenuRows() {
  std::vector<std::string> rows(25);
  const std::string indent(28, ' ');
  rows[9] = indent + "Main Menu";
  rows[11] = indent + "(D)epth of field charting";
  rows[12] = indent + "(R)equired f/stop & focus point";
  rows[13] = indent + "(G)uide # calculations";
  rows[14] = indent + "(C)hart of flash guide numbers";
  rows[15] = indent + "(Q)uit";
  rows[17] = indent + "Select:";
  return rows;
}

class ProgramTest : public ::testing::Test {
 protected:
  void StartAtMenu(SessionOptions options = {}) {
    session_ = std::make_unique<PtySession>(kProgram, WithoutTitle(std::move(options)));
    ASSERT_TRUE(session_->WaitForText("press any key"));
    session_->Type(" ");
    ASSERT_TRUE(session_->WaitForText("Select:"));
  }
  PtySession& session() { return *session_; }

 private:
  std::unique_ptr<PtySession> session_;
};

TEST_F(ProgramTest, NoticeScreenThenMainMenuAtTheirRowsAndColumns) {
  PtySession session(kProgram, WithoutTitle());
  ASSERT_TRUE(session.WaitForText("press any key"));
  const std::vector<std::string> rows = session.Rows();
  EXPECT_EQ(rows[1], std::string(24, ' ') + "LUMIVANT Ver. 1.0");
  EXPECT_EQ(rows[17], std::string(33, ' ') + "press any key");
  EXPECT_FALSE(session.Cursor().visible);

  session.Type("x");
  ASSERT_TRUE(session.WaitForText("Select:"));
  EXPECT_EQ(session.Rows(), MenuRows());
  const CursorState cursor = session.Cursor();
  EXPECT_EQ(cursor.row, 17);
  EXPECT_EQ(cursor.column, 36);
  EXPECT_FALSE(cursor.visible);
}

TEST_F(ProgramTest, KeysOutsideTheMenuChangeNothing) {
  StartAtMenu();
  session().Type("\r");
  session().PressKey(VTERM_KEY_ESCAPE);
  session().Type("7x");
  session().PressKey(VTERM_KEY_UP);
  session().PressKey(VTERM_KEY_LEFT);
  session().PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  session().WaitUntilStill(std::chrono::milliseconds(300));
  EXPECT_EQ(session().Rows(), MenuRows());
  EXPECT_EQ(session().Cursor().column, 36);
  EXPECT_EQ(session().bells(), 0);
}

TEST_F(ProgramTest, LowerCaseMenuKeysActAsCapitals) {
  StartAtMenu();
  session().Type("d");
  ASSERT_TRUE(session().WaitForText("Enter Focal Length of Lens in Milimeters:"));
  EXPECT_EQ(session().Row(9), std::string(15, ' ') + "Enter Focal Length of Lens in Milimeters:");
  EXPECT_TRUE(session().Cursor().visible);
}

TEST_F(ProgramTest, QuitLeavesAnEmptyScreenAndStatusZero) {
  StartAtMenu();
  session().Type("q");
  const auto status = session().WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(session().Rows(), std::vector<std::string>(25, ""));
  EXPECT_TRUE(session().Cursor().visible);
  EXPECT_EQ(session().Cursor().row, 0);
  EXPECT_EQ(session().Cursor().column, 0);
}

TEST_F(ProgramTest, KeysTypedAheadAnswerTheNoticeAndTheMenu) {
  PtySession session(kProgram, WithoutTitle());
  session.Type(" q");
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_F(ProgramTest, EnterTypedBeforeTheProgramHasStartedIsStillEnter) {
  // Sent at once, these keys reach the terminal while it still translates Enter to a line feed.
  PtySession session(kProgram, WithoutTitle());
  session.Type(" d50\r1.8\r22\r120\r");
  ASSERT_TRUE(session.WaitForText("(R)eturn to main menu"));
  EXPECT_EQ(session.Row(0), std::string(28, ' ') + "  LENS = 50 MILLIMETERS");
}

TEST_F(ProgramTest, DepthOfFieldChartIsDrawnAndPrinted) {
  SpoolFile printer;
  SessionOptions options;
  options.printer_path = printer.path;
  StartAtMenu(options);
  session().Type("d50\r1.8\r22\r120\r");
  ASSERT_TRUE(session().WaitForText("(R)eturn to main menu"));
  EXPECT_EQ(session().Row(0), std::string(28, ' ') + "  LENS = 50 MILLIMETERS");
  EXPECT_EQ(session().Row(3),
            " 120 inches    1.8           112.7992      128.1828      1879.783 inches");
  EXPECT_EQ(session().Row(19), std::string(14, ' ') + "Select:");

  session().Type("p");
  ASSERT_TRUE(session().WaitUntilStill());
  const std::string printed = printer.Contents();
  EXPECT_EQ(printed.substr(0, 2), "\r\n");
  EXPECT_NE(printed.find(" 120 inches    1.8           112.7992      128.1828      1879.783 "
                         "inches\r\n"),
            std::string::npos);

  session().Type("r");
  ASSERT_TRUE(session().WaitForText("Main Menu"));
}

TEST_F(ProgramTest, NoPrinterAbandonsTheChartToTheNoticeScreen) {
  SessionOptions options;
  options.printer_path = "/nonexistent-directory/printer";
  StartAtMenu(options);
  session().Type("d50\r1.8\r22\r120\r");
  ASSERT_TRUE(session().WaitForText("(R)eturn to main menu"));
  session().Type("p");
  ASSERT_TRUE(session().WaitForText("press any key"));
  EXPECT_EQ(session().Row(1), std::string(24, ' ') + "LUMIVANT Ver. 1.0");
  session().Type(" ");
  ASSERT_TRUE(session().WaitForText("Main Menu"));
}

TEST_F(ProgramTest, CtrlCAtAPromptEndsWithStatusZero) {
  StartAtMenu();
  session().Type("d12");
  ASSERT_TRUE(session().WaitForText("Milimeters: 12"));
  session().Type("\x03");
  ASSERT_TRUE(session().WaitForText("Hit any key to return to system"));
  EXPECT_NE(session().Row(9).find("Milimeters: 12*Break*"), std::string::npos);
  // Keys typed during the pause after "*Break*" are thrown away; this one comes after it.
  session().WaitUntilStill(std::chrono::milliseconds(800));
  session().Type(" ");
  const auto status = session().WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// A hang-up that comes while the program pauses after "*Break*" is not slept through: the wait
// for the last key that follows ends on it, as every wait for a key does.
TEST_F(ProgramTest, HangUpDuringThePauseAfterBreakEndsTheProgram) {
  StartAtMenu();
  session().Type("d12");
  ASSERT_TRUE(session().WaitForText("Milimeters: 12"));
  session().Type("\x03");
  ASSERT_TRUE(session().WaitForText("Hit any key to return to system"));
  session().Signal(SIGHUP);  // well within the pause of half a second
  const auto status = session().WaitForExit(std::chrono::milliseconds(3000));
  ASSERT_TRUE(status.has_value()) << "still waiting for a key after the hang-up";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
}

// The message that the terminal is too small is left with Ctrl+C as a prompt is: status 0 and
// the terminal as it was.
TEST(SizeMessageTest, CtrlCEndsTheProgramWithStatusZeroAndTheTerminalRestored) {
  SessionOptions options = WithoutTitle();
  options.columns = 79;
  PtySession session(kProgram, options);
  ASSERT_TRUE(session.WaitForText("Please enlarge it, or press Ctrl+C to quit."));
  session.Type("\x03");
  ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(session));
}

// The program sets the cursor style at prompts; when it ends it hands the terminal back its own
// style (0), not a steady block, and a run that never showed a prompt sends no style at all.
TEST(CursorStyleTest, TheTerminalsOwnCursorStyleIsPutBackWhereverTheProgramChangedIt) {
  struct Case {
    const char* what;
    const char* keys;  // after the notice screen
    std::vector<std::string> styles;
  };
  const Case cases[] = {
      {"quit from the menu", "q", {}},
      {"a chart, then quit", "d50\r1.8\r22\r120\rrq", {"4", "0"}},
      {"insert mode, then the chart, then quit",
       "d\x12"
       "50\r1.8\r22\r120\rrq",
       {"4", "2", "4", "0"}},
      {"ctrl+c at a prompt", "d12\x03", {"4", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionOptions options;
    options.arguments = {"--no-title"};
    PtySession session(kProgram, options);
    ASSERT_TRUE(session.WaitForText("press any key"));
    session.Type(" ");
    ASSERT_TRUE(session.WaitForText("Select:"));
    session.Type(c.keys);
    if (session.WaitForText("Hit any key to return to system", milliseconds(1000))) {
      session.WaitUntilStill(milliseconds(700));
      session.Type(" ");
    }
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_EQ(session.CursorStyles(), c.styles);
  }
}

}  // namespace
}  // namespace lumivant::e2e

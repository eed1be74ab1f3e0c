// The program in a terminal of 80 x 24, the default window of most terminals: rows 1 to 24 are
// shown, and nothing the program draws needs row 25.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/pty_session.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;

// Columns count from 1: At(25, text) puts 24 blanks before the text. Column 0 would turn into a
// huge unsigned length, and the string could not be made.
std::string At(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// Passing an empty list is not the same as leaving the argument out: it drops --no-title, so the
// program opens with its title picture.
SessionOptions TwentyFourRows(std::vector<std::string> arguments = {"--no-title"}) {
  SessionOptions options;
  options.rows = 24;
  options.arguments = std::move(arguments);
  return options;
}

TEST(StandardTerminalTest, NoticeMenuAndAScrolledChartAt80By24) {
  PtySession session(kProgram, TwentyFourRows());
  ASSERT_TRUE(session.WaitForText("press any key"));
  std::vector<std::string> rows = session.Rows();
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[1], At(25, "LUMIVANT Ver. 1.0"));
  EXPECT_EQ(rows[17], At(34, "press any key"));

  session.Type(" ");
  ASSERT_TRUE(session.WaitForText("Main Menu"));
  rows = session.Rows();
  EXPECT_EQ(rows[9], At(29, "Main Menu"));
  EXPECT_EQ(rows[17], At(29, "Select:"));
  EXPECT_EQ(session.Cursor().row, 17);
  // "Select:" starts at column 28 counted from 0 and is 7 long; the cursor stands one blank
  // further on, at 36.
  EXPECT_EQ(session.Cursor().column, 36);

  // Fourteen rows: the chart and its sub-menu fill the scrolling window past its end.
  session.Type("d50\r1\r90\r120\r");
  ASSERT_TRUE(session.WaitForText("(R)eturn to main menu"));
  session.WaitUntilStill();
  rows = session.Rows();
  EXPECT_EQ(rows[0], " FOC. DIST.    APERTURE      NEAR LIMIT    FAR LIMIT     HYPERFOCAL DIST.");
  EXPECT_EQ(rows[2], " 120 inches    1             115.89        124.4123      3383.609 inches");
  // Rows 2 to 15 are the fourteen: each aperture is the last times the square root of two, so
  // thirteen steps from 1 give 90.50967.
  EXPECT_EQ(rows[15], " 120 inches    90.50967      28.50401      INFINITY      37.38395 inches");
  EXPECT_EQ(rows[23], At(15, "Select:"));
  EXPECT_EQ(session.Cursor().row, 23);
  EXPECT_FALSE(session.ScreenContains("needs a terminal"));

  // Both keys go in one write: r leaves the chart for the main menu, where q ends the program.
  session.Type("rq");
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST(StandardTerminalTest, TitlePictureInCellsAt80By24) {
  PtySession session(kProgram, TwentyFourRows({}));
  ASSERT_TRUE(session.WaitUntil([&] { return session.ScreenContains("LUMIVANT"); }));
  session.WaitUntilStill();
  EXPECT_FALSE(session.ScreenContains("needs a terminal"));
  EXPECT_EQ(session.Rows().size(), 24u);
  session.Type(" ");
  // The title already shows "LUMIVANT", so only the longer text proves that the key led on to the
  // notice screen.
  ASSERT_TRUE(session.WaitForText("LUMIVANT Ver. 1.0"));
}

}  // namespace
}  // namespace lumivant::e2e

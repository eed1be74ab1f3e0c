#include "console/entry_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::TrimmedRows;
using Rows = std::vector<std::string>;

void Write(Screen& screen, std::string_view text) {
  for (char c : text) screen.PutCharacter(static_cast<std::uint8_t>(c));
}

// The prompt written at a place, then an entry display started behind it.
struct PromptedScreen {
  PromptedScreen(int row, int column, std::string_view prompt) {
    screen.PlaceCursor(row, column);
    Write(screen, prompt);
  }
  Screen screen;
};

TEST(EntryDisplayTest, EditsAreRedrawnAndMovedOutCharactersBlanked) {
  PromptedScreen s(10, 16, "Value: ");
  EntryDisplay display(s.screen);
  display.Show({"123456", 6});
  EXPECT_EQ(TrimmedRows(s.screen, 10, 10), Rows{"               Value: 123456"});
  EXPECT_EQ(s.screen.column(), 29);

  display.Show({"1456", 1});  // two deleted after the first
  EXPECT_EQ(TrimmedRows(s.screen, 10, 10), Rows{"               Value: 1456"});
  EXPECT_EQ(s.screen.row(), 10);
  EXPECT_EQ(s.screen.column(), 24);

  display.Show({"", 0});
  EXPECT_EQ(TrimmedRows(s.screen, 10, 10), Rows{"               Value:"});
  EXPECT_EQ(s.screen.column(), 23);
}

TEST(EntryDisplayTest, LongEntryRunsOnOverTheFollowingLines) {
  PromptedScreen s(3, 71, "Value: ");  // the entry starts in column 78
  EntryDisplay display(s.screen);
  display.Show({"abcdefghij", 10});
  EXPECT_EQ(TrimmedRows(s.screen, 3, 5),
            (Rows{std::string(70, ' ') + "Value: abc", "defghij", ""}));
  EXPECT_EQ(s.screen.row(), 4);
  EXPECT_EQ(s.screen.column(), 8);

  display.Show({"abcdefghij", 2});  // the cursor on the first line
  EXPECT_EQ(s.screen.row(), 3);
  EXPECT_EQ(s.screen.column(), 80);

  display.Show({"ab", 2});
  EXPECT_EQ(TrimmedRows(s.screen, 3, 4), (Rows{std::string(70, ' ') + "Value: ab", ""}));
  EXPECT_EQ(s.screen.row(), 3);
  EXPECT_EQ(s.screen.column(), 80);
}

TEST(EntryDisplayTest, ScreenScrollsUnderAnEntryOnTheLastLine) {
  PromptedScreen s(24, 1, "X: ");
  s.screen.PlaceCursor(2, 1);
  Write(s.screen, "second row");
  s.screen.PlaceCursor(25, 1);
  Write(s.screen, "bottom row");
  s.screen.PlaceCursor(24, 4);

  EntryDisplay display(s.screen);
  const std::string line(77, 'a');
  display.Show({line + "bcd", 80});
  EXPECT_EQ(TrimmedRows(s.screen, 1, 1), Rows{"second row"});
  EXPECT_EQ(TrimmedRows(s.screen, 23, 25), (Rows{"X: " + line, "bcd", "bottom row"}));
  EXPECT_EQ(s.screen.row(), 24);
  EXPECT_EQ(s.screen.column(), 4);

  // The display follows its start up the screen: erasing blanks the right cells.
  display.Show({"z", 1});
  EXPECT_EQ(TrimmedRows(s.screen, 23, 25), (Rows{"X: z", "", "bottom row"}));
  EXPECT_EQ(s.screen.row(), 23);
  EXPECT_EQ(s.screen.column(), 5);
}

TEST(EntryDisplayTest, EntryEndingInTheLastColumnLeavesThePendingWrap) {
  PromptedScreen s(24, 71, "Entry: ");
  s.screen.PlaceCursor(1, 1);
  Write(s.screen, "top");
  s.screen.PlaceCursor(24, 78);
  EntryDisplay display(s.screen);
  display.Show({"abc", 3});
  // The line is full, but no row is taken before the next character needs one.
  EXPECT_EQ(TrimmedRows(s.screen, 1, 1), Rows{"top"});
  EXPECT_EQ(s.screen.row(), 24);
  EXPECT_EQ(s.screen.column(), 81);
  EXPECT_EQ(s.screen.visible_column(), 80);

  display.Show({"abcd", 4});
  EXPECT_EQ(TrimmedRows(s.screen, 23, 24), (Rows{std::string(70, ' ') + "Entry: abc", "d"}));
  EXPECT_EQ(s.screen.column(), 2);

  // Shorter again: the row stays taken, and the end is the pending wrap once more.
  display.Show({"abc", 3});
  EXPECT_EQ(TrimmedRows(s.screen, 23, 24), (Rows{std::string(70, ' ') + "Entry: abc", ""}));
  EXPECT_EQ(s.screen.row(), 23);
  EXPECT_EQ(s.screen.column(), 81);
  // A character inside the entry in column 1 has the cursor there.
  display.Show({"abcd", 3});
  EXPECT_EQ(s.screen.row(), 24);
  EXPECT_EQ(s.screen.column(), 1);
}

TEST(EntryDisplayTest, PromptFillingTheLineStartsTheEntryOnTheNextLine) {
  PromptedScreen s(5, 75, "Name: ");
  EntryDisplay display(s.screen);
  display.Show({"", 0});
  EXPECT_EQ(s.screen.row(), 5);
  EXPECT_EQ(s.screen.column(), 81);
  display.Show({"ab", 2});
  EXPECT_EQ(TrimmedRows(s.screen, 5, 6), (Rows{std::string(74, ' ') + "Name:", "ab"}));
  EXPECT_EQ(s.screen.row(), 6);
  EXPECT_EQ(s.screen.column(), 3);
}

TEST(EntryDisplayTest, EntryOnRow25ContinuesOnRow24) {
  // Row 25 never scrolls: a new line from it scrolls the window and goes on at row 24.
  PromptedScreen s(25, 71, "Entry: ");
  EntryDisplay display(s.screen);
  display.Show({"abcdef" + std::string(80, 'g'), 86});
  EXPECT_EQ(TrimmedRows(s.screen, 23, 25),
            (Rows{"def" + std::string(77, 'g'), "ggg", std::string(70, ' ') + "Entry: abc"}));
  display.Show({"ab", 2});
  EXPECT_EQ(TrimmedRows(s.screen, 23, 25), (Rows{"", "", std::string(70, ' ') + "Entry: ab"}));
  EXPECT_EQ(s.screen.row(), 25);
  EXPECT_EQ(s.screen.column(), 80);
}

TEST(EntryDisplayTest, ControlCodesAreWrittenAsTheirCellCodes) {
  PromptedScreen s(1, 1, "? ");
  EntryDisplay display(s.screen);
  display.Show({"\x01\x1a\xff", 3});
  EXPECT_EQ(s.screen.Cell(1, 3), 1);
  EXPECT_EQ(s.screen.Cell(1, 4), 26);
  EXPECT_EQ(s.screen.Cell(1, 5), 255);
}

}  // namespace
}  // namespace lumivant

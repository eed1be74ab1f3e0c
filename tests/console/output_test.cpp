/*
 * Checks how print items move the cursor and fill cells: zones 14 columns apart, wrapping after
 * column 80, scrolling of rows 1 to 24, column moves and cursor placement. The tests drive Output
 * and then read the Screen beneath it, as a cursor position, as rows without trailing blanks, or
 * both. Column 81 stands for a full line whose wrap is still pending, and many cases turn on which
 * item uses up that wrap. Table tests run all their cases on one fixture, so each case first puts
 * the cursor, and where needed the screen, back to a known state.
 */
#include "console/output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/error.h"
#include "console/printer.h"
#include "console/screen.h"
#include "support/raised_code.h"
#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::TrimmedRows;
using Rows = std::vector<std::string>;

using testing::RaisedCode;

// A full row of 'x' with the columns first to last (counted from 1) blank.
std::string XsWithBlanks(int first = 0, int last = -1) {
  // The default arguments make the loop empty and give 80 'x'. Otherwise first must be at least 1,
  // as column - 1 is the index: 10 to 28 blanks indexes 9 to 27.
  std::string row(80, 'x');
  for (int column = first; column <= last; ++column) row[column - 1] = ' ';
  return row;
}

class OutputTest : public ::testing::Test {
 protected:
  // SameLine matters here: a full row leaves only a pending wrap, so filling row 24 does not
  // scroll. The cursor ends at column 81 of the last row, and callers must place it again.
  void FillRowsWithX(int first, int last) {
    for (int row = first; row <= last; ++row) {
      output_.PlaceCursor(row, 1);
      output_.Write({{std::string(80, 'x'), SameLine}});
    }
  }
  // A failure is reported at these lines, not at the caller's, so the table tests name the case
  // with SCOPED_TRACE.
  void ExpectCursor(int row, int column) {
    EXPECT_EQ(screen_.row(), row);
    EXPECT_EQ(screen_.column(), column);
  }

  // The order of declaration counts: printer_ is built from port_, and output_ from screen_ and
  // printer_, so those must exist first and be destroyed last.
  Screen screen_;
  MemoryPrinterPort port_;
  PrinterStream printer_{port_};
  Output output_{screen_, printer_};
};

TEST_F(OutputTest, EmptyTextsWithNextZonePlaceTheMenuInTheThirdZone) {
  output_.PlaceCursor(10, std::nullopt);
  output_.Write({{"", NextZone}, {"", NextZone}, {"Main Menu", EndLine}});
  output_.Write({{"", EndLine}});
  output_.Write({{"", NextZone}, {"", NextZone}, {"Select: ", SameLine}});
  EXPECT_EQ(TrimmedRows(screen_, 9, 13), (Rows{
                                             "",
                                             "                            Main Menu",
                                             "",
                                             "                            Select:",
                                             "",
                                         }));
  // Two zone moves lead from column 1 to 15 to 29, and the 8 characters of "Select: " end at 37.
  // The trimmed rows cannot show that last blank; the cursor does.
  ExpectCursor(12, 37);
  EXPECT_TRUE(port_.bytes().empty());
}

TEST_F(OutputTest, TextAfterTheFirstZoneMoveEndsInColumn56AndTheNextZoneIsOnTheNextLine) {
  // 42 characters from column 15 fill columns 15 to 56. That leaves the cursor at 57, from where a
  // zone move goes to a new line.
  const std::string text(42, 'T');
  output_.Write({{"", NextZone}, {text, NextZone}});
  EXPECT_EQ(TrimmedRows(screen_, 1, 2), (Rows{std::string(14, ' ') + text, ""}));
  EXPECT_EQ(screen_.Cell(1, 56), 'T');
  EXPECT_EQ(screen_.Cell(1, 57), ' ');
  ExpectCursor(2, 1);
}

TEST_F(OutputTest, NextZoneFromEachColumn) {
  // Zones start at columns 1, 15, 29, 43 and 57. A cursor already on a start moves on to the next
  // one (15 to 29), and from 57 onwards the move goes to column 1 of the next row.
  const struct {
    int column;
    int row_after;
    int column_after;
  } cases[] = {
      {1, 5, 15},  {2, 5, 15},  {14, 5, 15}, {15, 5, 29}, {28, 5, 29},
      {29, 5, 43}, {42, 5, 43}, {43, 5, 57}, {56, 5, 57}, {57, 6, 1},
      {58, 6, 1},  {70, 6, 1},  {71, 6, 1},  {79, 6, 1},  {80, 6, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("from column " + std::to_string(c.column));
    output_.ClearScreen();
    // On a background of 'x', a blank that was written differs from a cell that was left alone.
    FillRowsWithX(5, 6);
    output_.PlaceCursor(5, c.column);
    output_.Write({{"", NextZone}});
    ExpectCursor(c.row_after, c.column_after);
    // The move writes blanks up to the zone start on the same line, and nothing at all when
    // it starts a new line.
    const Rows expected = c.row_after == 5
                              ? Rows{XsWithBlanks(c.column, c.column_after - 1), XsWithBlanks()}
                              : Rows{XsWithBlanks(), XsWithBlanks()};
    EXPECT_EQ(TrimmedRows(screen_, 5, 6), expected);
  }
}

TEST_F(OutputTest, NextZoneInThePendingWrapStartsTheNextLineWithoutAnEmptyOne) {
  // The 80 characters leave the wrap pending at column 81. The zone move uses it up as its own
  // line break, so "b" lands on row 2 and not on row 3.
  output_.Write({{std::string(80, 'a'), NextZone}, {"b", EndLine}});
  EXPECT_EQ(TrimmedRows(screen_, 1, 3), (Rows{std::string(80, 'a'), "b", ""}));
  ExpectCursor(3, 1);
}

TEST_F(OutputTest, ItemThatDoesNotFitTheRestOfAStartedLineBeginsTheNextOne) {
  // "-1234.5" and its trailing blank take 8 columns: from 73 they end at 80, from 74 they would
  // need 81. The item then starts row 2 and leaves the cursor at 1 + 8 = 9.
  const struct {
    const char* name;
    int column;
    Item item;
    Rows rows;  // rows 1 and 2 afterwards, trailing blanks removed
    int row_after;
    int column_after;
  } cases[] = {
      // A number's length counts its sign position and its trailing blank.
      {"negative number fits to column 80",
       73,
       {-1234.5f, SameLine},
       Rows{std::string(72, ' ') + "-1234.5", ""},
       1,
       81},
      {"negative number one column short", 74, {-1234.5f, SameLine}, Rows{"", "-1234.5"}, 2, 9},
      {"positive number one column short", 74, {1234.5f, SameLine}, Rows{"", " 1234.5"}, 2, 9},
      {"text fits to column 80",
       73,
       {"ABCDEFGH", SameLine},
       Rows{std::string(72, ' ') + "ABCDEFGH", ""},
       1,
       81},
      {"text one column short", 74, {"ABCDEFGH", SameLine}, Rows{"", "ABCDEFGH"}, 2, 9},
      // At the start of a line nothing is gained by a new line: a long text wraps.
      {"text longer than a line",
       1,
       {std::string(100, 'L'), SameLine},
       Rows{std::string(80, 'L'), std::string(20, 'L')},
       2,
       21},
      {"empty text at column 80", 80, {"", SameLine}, Rows{"", ""}, 1, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    output_.ClearScreen();
    output_.PlaceCursor(1, c.column);
    output_.Write({c.item});
    EXPECT_EQ(TrimmedRows(screen_, 1, 2), c.rows);
    ExpectCursor(c.row_after, c.column_after);
  }
}

TEST_F(OutputTest, NumberIsFollowedByOneBlank) {
  // " 1 " takes columns 1 to 3, "X" column 4 and "-.5 " columns 5 to 8. The zone move adds six
  // blanks, 9 to 14, and " 25.4" starts at 15.
  output_.Write({{1.0f, SameLine}, {"X", SameLine}, {-0.5f, NextZone}, {25.4f, EndLine}});
  EXPECT_EQ(TrimmedRows(screen_, 1, 2), (Rows{" 1 X-.5 " + std::string(6, ' ') + " 25.4", ""}));
}

TEST_F(OutputTest, EightyCharactersAndALineEndAreOneLineBreak) {
  output_.Write({{std::string(80, '-'), EndLine}});
  ExpectCursor(2, 1);
  output_.Write({{"next", EndLine}});
  output_.Write({{"", EndLine}});  // an empty line is left empty
  output_.Write({{"after", EndLine}});
  EXPECT_EQ(TrimmedRows(screen_, 1, 5), (Rows{std::string(80, '-'), "next", "", "after", ""}));
}

TEST_F(OutputTest, PendingWrapShowsOnColumn80UntilTheNextCharacter) {
  output_.Write({{std::string(80, 'a'), SameLine}});
  ExpectCursor(1, 81);
  // column() reports the pending wrap as 81, while the visible column stays within the line.
  EXPECT_EQ(screen_.visible_column(), 80);
  // An empty text has no character to place, so it must not trigger the wrap.
  output_.Write({{"", SameLine}});
  ExpectCursor(1, 81);
  output_.Write({{"Z", SameLine}});
  EXPECT_EQ(TrimmedRows(screen_, 1, 2), (Rows{std::string(80, 'a'), "Z"}));
  ExpectCursor(2, 2);
}

TEST_F(OutputTest, ColumnMoveFromThePendingWrapGoesToTheNextLine) {
  // Column 81 is past the target 5, so the move goes to row 2 and writes four blanks there before
  // "b".
  output_.Write({{std::string(80, 'a'), SameLine}, {MoveToColumn{5}}, {"b", EndLine}});
  EXPECT_EQ(TrimmedRows(screen_, 1, 3), (Rows{std::string(80, 'a'), "    b", ""}));
}

TEST_F(OutputTest, NewLineOnRow24ScrollsTheWindowAndLeavesRow25) {
  output_.PlaceCursor(25, 1);
  output_.Write({{"BOTTOM", SameLine}});
  output_.PlaceCursor(1, 1);
  // The first 23 line ends bring the cursor to row 24; the 24th scrolls, and L1 is lost.
  for (int line = 1; line <= 24; ++line) output_.Write({{"L" + std::to_string(line), EndLine}});
  ExpectCursor(24, 1);
  Rows expected;
  for (int line = 2; line <= 24; ++line) expected.push_back("L" + std::to_string(line));
  expected.push_back("");
  expected.push_back("BOTTOM");
  EXPECT_EQ(TrimmedRows(screen_), expected);

  // A line end on row 25 scrolls rows 1 to 24 as well; row 25 keeps what was written there.
  output_.PlaceCursor(25, 10);
  output_.Write({{"X", EndLine}});
  ExpectCursor(24, 1);
  // One more scroll drops L2 and adds a blank row 24, inserted just before the last element so
  // that the list stays at 25 rows.
  expected.erase(expected.begin());
  expected.insert(expected.end() - 1, "");
  expected.back() = "BOTTOM   X";
  EXPECT_EQ(TrimmedRows(screen_), expected);
}

TEST_F(OutputTest, WrapOnRow25ContinuesOnRow24) {
  output_.Write({{"top", EndLine}});
  output_.PlaceCursor(25, 1);
  // "W" triggers the wrap pending on row 25. Rows 1 to 24 scroll, which removes "top", and "W"
  // goes to row 24 while row 25 keeps its text.
  output_.Write({{std::string(80, 'z'), SameLine}, {"W", SameLine}});
  ExpectCursor(24, 2);
  Rows expected(25, "");
  expected[23] = "W";
  expected[24] = std::string(80, 'z');
  EXPECT_EQ(TrimmedRows(screen_), expected);
}

TEST_F(OutputTest, MoveToColumn) {
  // Counting round the 80 columns turns target 81 into 1 and 109 into 29. The result is then
  // compared with the cursor, so 0 from column 5 means column 1 of the next row.
  const struct {
    int column;
    int target;
    Rows rows;  // rows 1 and 2, first filled with 'x'
    int row_after;
    int column_after;
  } cases[] = {
      // Past the target: the next line, blanks overwriting up to the target.
      {40, 29, {XsWithBlanks(), XsWithBlanks(1, 28)}, 2, 29},
      // Already there: nothing is written.
      {29, 29, {XsWithBlanks(), XsWithBlanks()}, 1, 29},
      // Before it: blanks from the cursor to the target.
      {10, 29, {XsWithBlanks(10, 28), XsWithBlanks()}, 1, 29},
      {1, 80, {XsWithBlanks(1, 79), XsWithBlanks()}, 1, 80},
      // Columns below 1 mean column 1; larger ones count round the line.
      {1, 0, {XsWithBlanks(), XsWithBlanks()}, 1, 1},
      {1, -5, {XsWithBlanks(), XsWithBlanks()}, 1, 1},
      {5, 0, {XsWithBlanks(), XsWithBlanks()}, 2, 1},
      {1, 81, {XsWithBlanks(), XsWithBlanks()}, 1, 1},
      {1, 109, {XsWithBlanks(1, 28), XsWithBlanks()}, 1, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("at column " + std::to_string(c.column) + " to " + std::to_string(c.target));
    output_.ClearScreen();
    FillRowsWithX(1, 2);
    // Placing the cursor also drops the wrap left pending by the fill.
    output_.PlaceCursor(1, c.column);
    output_.Write({{MoveToColumn{c.target}}});
    EXPECT_EQ(TrimmedRows(screen_, 1, 2), c.rows);
    ExpectCursor(c.row_after, c.column_after);
  }
}

TEST_F(OutputTest, PlaceCursorOutsideTheScreenIsAnIllegalFunctionCall) {
  // An empty code means that no error is raised. In the error rows the cursor stays at 3, 7 even
  // when one coordinate is valid, as in {1, 81}: neither takes effect unless both are in range.
  const struct {
    std::optional<int> row;
    std::optional<int> column;
    std::optional<int> code;
    int row_after;
    int column_after;
  } cases[] = {
      {0, 1, kIllegalFunctionCall, 3, 7},
      {26, 1, kIllegalFunctionCall, 3, 7},
      {-1, std::nullopt, kIllegalFunctionCall, 3, 7},
      {1, 0, kIllegalFunctionCall, 3, 7},
      {1, 81, kIllegalFunctionCall, 3, 7},
      {std::nullopt, 81, kIllegalFunctionCall, 3, 7},
      {std::nullopt, 0, kIllegalFunctionCall, 3, 7},
      {25, 80, std::nullopt, 25, 80},
      {1, 1, std::nullopt, 1, 1},
      // An omitted coordinate keeps its value.
      {std::nullopt, 20, std::nullopt, 3, 20},
      {12, std::nullopt, std::nullopt, 12, 7},
      {std::nullopt, std::nullopt, std::nullopt, 3, 7},
  };
  for (const auto& c : cases) {
    // -99 marks an omitted coordinate in the trace; no case uses it as a value.
    SCOPED_TRACE(std::to_string(c.row.value_or(-99)) + ", " +
                 std::to_string(c.column.value_or(-99)));
    output_.PlaceCursor(3, 7);
    EXPECT_EQ(RaisedCode([&] { output_.PlaceCursor(c.row, c.column); }), c.code);
    ExpectCursor(c.row_after, c.column_after);
  }
}

TEST_F(OutputTest, ColumnLimitFollowsTheScreenWidth) {
  // The width is changed on the screen alone, and Output must follow it. At column 40 only one
  // column is left, so "ab" moves whole to row 2 instead of being split.
  screen_.SetWidth(40);
  EXPECT_EQ(RaisedCode([&] { output_.PlaceCursor(1, 41); }), kIllegalFunctionCall);
  output_.PlaceCursor(1, 40);
  output_.Write({{"ab", SameLine}});
  EXPECT_EQ(TrimmedRows(screen_, 1, 2), (Rows{"", "ab"}));
}

TEST_F(OutputTest, ClearScreenBlanksEveryRowAndHomesTheCursor) {
  // Row 25 gets text too, because scrolling spares it and clearing must not.
  output_.PlaceCursor(25, 1);
  output_.Write({{"status", SameLine}});
  FillRowsWithX(1, 24);
  output_.ClearScreen();
  EXPECT_EQ(TrimmedRows(screen_), Rows(25, ""));
  ExpectCursor(1, 1);
}

}  // namespace
}  // namespace lumivant

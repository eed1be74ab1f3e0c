/*
 * Checks which part of a screen row ShownCells reports as changed since that row was last handed
 * to it. Update both answers and remembers the row, so the order of calls matters: a span is
 * measured against the preceding text under the same row number. A row not yet shown, or
 * forgotten, comes back whole as 0..80.
 */
#include "console/shown_cells.h"

#include <gtest/gtest.h>

#include <string_view>

namespace lumivant {
namespace {

ShownCells::Row RowOf(std::string_view text) {
  ShownCells::Row row;
  row.fill(' ');
  for (std::size_t i = 0; i < text.size() && i < row.size(); ++i) {
    row[i] = static_cast<std::uint8_t>(text[i]);
  }
  return row;
}

// Spans are half open: a lone change in column 79 is 79..80. Equal bounds here accept an empty
// span at any position, so the 0, 0 in the cases means only "nothing to show".
void ExpectSpan(ShownCells::Span span, int first, int last) {
  if (first == last) {
    EXPECT_TRUE(span.empty()) << span.first << ".." << span.last;
    return;
  }
  EXPECT_EQ(span.first, first);
  EXPECT_EQ(span.last, last);
}

TEST(ShownCellsTest, EachRowGoesWholeFirstThenOnlyFromItsFirstToItsLastChange) {
  struct Step {
    const char* what;
    std::string_view text;
    int first;
    int last;
  };
  const Step steps[] = {
      {"a row never shown goes whole, even blank", "", 0, 80},
      {"the same again: nothing", "", 0, 0},
      {"one character typed", "5", 0, 1},
      {"typed after it", "50", 1, 2},
      {"the same again: nothing", "50", 0, 0},
      {"two changes: from the first to the last", "x0y", 0, 3},
      {"taken back to blanks", "", 0, 3},
      {"the last column",
       std::string_view("                                        "
                        "                                       z"),
       79, 80},
  };
  ShownCells shown;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ExpectSpan(shown.Update(3, RowOf(step.text)), step.first, step.last);
  }
}

TEST(ShownCellsTest, RowsAreKeptApartAndForgettingHandsEveryRowWholeAgain) {
  ShownCells shown;
  ExpectSpan(shown.Update(0, RowOf("menu")), 0, 80);
  ExpectSpan(shown.Update(24, RowOf("last")), 0, 80);
  ExpectSpan(shown.Update(1, RowOf("menu")), 0, 80);  // another row: not yet shown
  ExpectSpan(shown.Update(0, RowOf("menu")), 0, 0);
  // "last" and "lost" differ only at index 1, hence 1..2.
  ExpectSpan(shown.Update(24, RowOf("lost")), 1, 2);

  shown.Forget();  // a new window: what was handed before is not on it
  ExpectSpan(shown.Update(0, RowOf("menu")), 0, 80);
  ExpectSpan(shown.Update(24, RowOf("lost")), 0, 80);
  ExpectSpan(shown.Update(24, RowOf("lost")), 0, 0);
}

}  // namespace
}  // namespace lumivant

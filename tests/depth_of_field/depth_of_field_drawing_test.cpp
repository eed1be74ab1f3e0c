#include "depth_of_field/depth_of_field_drawing.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "console/context.h"
#include "console/error.h"
#include "depth_of_field/chart_pictures.h"
#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::Concat;
using testing::kPrinterMessage;
using testing::kSubMenu;
using testing::kWorked;
using testing::kWorkedFeet;
using testing::kWorkedInches;
using testing::PrinterLines;
using testing::Rows;

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

class DepthOfFieldDrawingTest : public ::testing::Test {
 protected:
  // The screen as the feature leaves it: chart and sub-menu on a cleared screen.
  Rows ChartAndMenu(const DepthOfFieldValues& values) {
    context_.out.ClearScreen();
    DrawChart(context_.out, values);
    DrawSubMenu(context_.out);
    return testing::TrimmedRows(context_.screen);
  }

  // The aperture column of the rows drawn under the rule. Each row begins with the focused
  // distance; a row with long numbers runs on to a line that does not.
  Rows Apertures(const DepthOfFieldValues& values) {
    context_.out.ClearScreen();
    DrawChart(context_.out, values);
    Rows apertures;
    for (int row = 4; row < context_.screen.row(); ++row) {
      const std::string text = context_.screen.RowText(row);
      if (text.starts_with(" 120 inches")) apertures.push_back(Trimmed(text.substr(14, 14)));
    }
    return apertures;
  }

  testing::ScriptedTerminal terminal_;
  MemoryPrinterPort port_;
  Context context_{terminal_, port_};
};

TEST_F(DepthOfFieldDrawingTest, WorkedChartInInches) {
  EXPECT_EQ(ChartAndMenu(kWorked), Concat(Concat(kWorkedInches, kSubMenu), Rows(5, "")));
  EXPECT_EQ(context_.screen.row(), 20);
  EXPECT_EQ(context_.screen.column(), 23);
  EXPECT_TRUE(port_.bytes().empty());
}

TEST_F(DepthOfFieldDrawingTest, WorkedChartInFeet) {
  DepthOfFieldValues feet = kWorked;
  feet.FeetMode = true;
  EXPECT_EQ(ChartAndMenu(feet), Concat(Concat(kWorkedFeet, kSubMenu), Rows(5, "")));
}

TEST_F(DepthOfFieldDrawingTest, ApertureSeries) {
  struct SeriesCase {
    float widest;
    float smallest;
    Rows apertures;
  };
  const SeriesCase cases[] = {
      // 2.828427 lies below 2.8 x 1.05.
      {2.8f, 16, {"2.8", "4", "5.656854", "8", "11.31371", "16"}},
      // The last row is drawn because 22.62742 < 22 + 1.
      {1.8f, 22, {"1.8", "2", "2.828427", "4", "5.656854", "8", "11.31371", "16", "22.62742"}},
      // The series' own 1 is not above the widest aperture, so it is not repeated.
      {1, 16, {"1", "1.414214", "2", "2.828427", "4", "5.656854", "8", "11.31371", "16"}},
      // 4 lies below 3.9 x 1.05.
      {3.9f, 16, {"3.9", "5.656854", "8", "11.31371", "16"}},
      {1, 1, {"1", "1.414214"}},
      {16, 16, {"16"}},
      {22, 16, {}},
      {1,
       90,
       {"1", "1.414214", "2", "2.828427", "4", "5.656854", "8", "11.31371", "16", "22.62742", "32",
        "45.25483", "64", "90.50967"}},
      // The product is compared unrounded: 3.809524 x 1.05 lies just above 4, which it
      // would round to.
      {3.809524f, 16, {"3.809524", "5.656854", "8", "11.31371", "16"}},
      // So is the sum: 2^24 + 1 rounds to 2^24, which would end the chart a row early.
      {1e7f, 16777216, {"1E+07", "1.186328E+07", "1.677722E+07"}},
      // Below the series the next row is its first member.
      {-2, 1, {"-2", "1", "1.414214"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.widest) + " to " + std::to_string(c.smallest));
    DepthOfFieldValues values = kWorked;
    values.WidestAperture = c.widest;
    values.SmallestAperture = c.smallest;
    EXPECT_EQ(Apertures(values), c.apertures);
  }
}

TEST_F(DepthOfFieldDrawingTest, SubMenuPlacement) {
  // Without rows, the first empty line only ends the full rule line: one empty row, not two.
  EXPECT_EQ(ChartAndMenu({50, 22, 16, 120}),
            Concat(Concat(Rows(kWorkedInches.begin(), kWorkedInches.begin() + 3),
                          Rows(kSubMenu.begin() + 1, kSubMenu.end())),
                   Rows(15, "")));

  struct PlacementCase {
    float smallest;
    const char* top_row;
    const char* last_chart_row;
    int last_chart_row_number;
  };
  const PlacementCase cases[] = {
      // Thirteen rows: "Select: " on row 24 and nothing scrolls.
      {64, "                              LENS = 50 MILLIMETERS",
       " 120 inches    64            36.69987      INFINITY      52.86889 inches", 16},
      // Fourteen rows: one line more than rows 1 to 24 hold; the lens line leaves the top.
      {90, " FOC. DIST.    APERTURE      NEAR LIMIT    FAR LIMIT     HYPERFOCAL DIST.",
       " 120 inches    90.50967      28.50401      INFINITY      37.38395 inches", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.smallest);
    const Rows rows = ChartAndMenu({50, 1, c.smallest, 120});
    EXPECT_EQ(rows[0], c.top_row);
    EXPECT_EQ(rows[c.last_chart_row_number - 1], c.last_chart_row);
    EXPECT_EQ(Rows(rows.begin() + 16, rows.end()), Concat(kSubMenu, {""}));
    EXPECT_EQ(context_.screen.row(), 24);
  }
}

TEST_F(DepthOfFieldDrawingTest, OnlyANegativeFarLimitIsInfinity) {
  struct FarCase {
    float focus_distance;
    Rows rows;
  };
  const FarCase cases[] = {
      // Beyond the hyperfocal distance of f/16 only.
      {240,
       {" 240 inches    2.8           200.2328      299.4776      1208.432 inches",
        " 240 inches    4             186.9565      335.0648      845.9022 inches",
        " 240 inches    5.656854      171.2767      400.8295      598.1431 inches",
        " 240 inches    8             153.1158      554.8383      422.9511 inches",
        " 240 inches    11.31371      133.1496      1215.088      299.0716 inches",
        " 240 inches    16            112.4183      INFINITY      211.4755 inches", ""}},
      // A far limit of zero is finite.
      {0,
       {" 0 inches      2.8           0             0             1208.432 inches",
        " 0 inches      4             0             0             845.9022 inches",
        " 0 inches      5.656854      0             0             598.1431 inches",
        " 0 inches      8             0             0             422.9511 inches",
        " 0 inches      11.31371      0             0             299.0716 inches",
        " 0 inches      16            0             0             211.4755 inches", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.focus_distance);
    context_.out.ClearScreen();
    DrawChart(context_.out, {50, 2.8f, 16, c.focus_distance});
    EXPECT_EQ(testing::TrimmedRows(context_.screen, 4, 10), c.rows);
  }
}

TEST_F(DepthOfFieldDrawingTest, FourteenCharacterFarLimitPushesHyperfocalToNextRow) {
  // Focused just inside the hyperfocal distance: the far limit ends exactly at column 57,
  // and the zone move after it starts a new line.
  context_.out.ClearScreen();
  DrawChart(context_.out, {47.287f, 16, 16, 200});
  DrawSubMenu(context_.out);
  EXPECT_EQ(testing::TrimmedRows(context_.screen, 4, 8),
            (Rows{
                " 200 inches    16            100.0002      4.576414E+07",
                " 200.0009 inches",
                "",
                "",
                "              (E)nter another focused distance",
            }));
}

TEST_F(DepthOfFieldDrawingTest, ArithmeticFaultsRaiseErrors) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  struct FaultCase {
    const char* name;
    DepthOfFieldValues values;
    int code;
    int rows_printed;
  };
  const FaultCase cases[] = {
      {"widest aperture 0", {50, 0, 22, 120}, kDivisionByZero, 0},
      // The series climbs until a member leaves the single range, whatever the apertures.
      {"smallest aperture beyond the series", {50, 1, 3e38f, 120}, kOverflow, 256},
      {"widest aperture beyond the series", {50, 3e38f, kLargest, 120}, kOverflow, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPrinterPort port;
    Context context{terminal_, port};
    DepthOfFieldValues values = c.values;
    values.PrintPass = true;
    try {
      DrawChart(context.out, values);
      ADD_FAILURE() << "no error raised";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), c.code);
    }
    // Each row begins a printer line with the focused distance.
    const std::string printed = port.text();
    int rows = 0;
    for (auto at = printed.find("\n 120 inches"); at != std::string::npos;
         at = printed.find("\n 120 inches", at + 1)) {
      ++rows;
    }
    EXPECT_EQ(rows, c.rows_printed);
  }
}

TEST_F(DepthOfFieldDrawingTest, PrintPassSendsTheChartAsOnTheScreen) {
  struct PrintCase {
    bool feet;
    const Rows* chart;
  };
  for (const PrintCase c : {PrintCase{false, &kWorkedInches}, PrintCase{true, &kWorkedFeet}}) {
    SCOPED_TRACE(c.feet ? "feet" : "inches");
    MemoryPrinterPort port;
    Context context{terminal_, port};
    DepthOfFieldValues values = kWorked;
    values.FeetMode = c.feet;
    values.PrintPass = true;
    DrawChart(context.out, values);

    // The 80th dash ends the printer line by itself; nothing follows the last row.
    Rows lines = *c.chart;
    lines[2] = std::string(80, '-');
    EXPECT_EQ(port.text(), PrinterLines(lines));
    // The screen gets each statement once.
    EXPECT_EQ(testing::TrimmedRows(context.screen, 1, 13), Concat(*c.chart, {""}));
  }
}

TEST_F(DepthOfFieldDrawingTest, OutOfPaperResendsTheFailedStatementOnly) {
  // Byte offsets on the printer: lens line 53 bytes, head line 75, rule 82, then the rows.
  constexpr std::size_t kRuleStart = 53 + 75;
  constexpr std::size_t kFirstRow = kRuleStart + 82;
  const std::string heading = PrinterLines(Rows(kWorkedInches.begin(), kWorkedInches.begin() + 3));
  const std::string later_rows = PrinterLines(Rows(kWorkedInches.begin() + 4, kWorkedInches.end()));

  struct FailureCase {
    const char* name;
    std::size_t fail_at;
    std::string printed;
    Rows screen;  // rows 3 to 7
  };
  const FailureCase cases[] = {
      {"in the rule, at the 41st dash",
       kRuleStart + 40,
       // The failed dash had sent nothing; sending it again leaves the printout whole.
       PrinterLines(kWorkedInches),
       // The screen chart was complete before its printer copy began.
       {std::string(80, '-'), kPrinterMessage, kWorkedInches[3], kWorkedInches[4],
        kWorkedInches[5]}},
      {"in the first row, after 20 characters",
       kFirstRow + 20,
       // The row is sent again from its first item, from where the printer line stands.
       heading + " 120 inches    1.8  " + " 120 inches            1.8           112.7992 \r\n" +
           " 128.1828      1879.783 inches\r\n" + later_rows,
       {std::string(80, '-'), kWorkedInches[3], kPrinterMessage, kWorkedInches[4],
        kWorkedInches[5]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryPrinterPort port;
    Context context{terminal_, port};
    std::vector<int> faults;
    context.out.SetPrinterFaultHandler([&](const Error& error) {
      faults.push_back(error.code());
      context.out.Write({{kPrinterMessage, EndLine}});
    });
    port.FailAt(c.fail_at, kOutOfPaper);
    DepthOfFieldValues values = kWorked;
    values.PrintPass = true;
    DrawChart(context.out, values);

    EXPECT_EQ(faults, std::vector<int>{kOutOfPaper});
    EXPECT_EQ(port.text(), c.printed);
    EXPECT_EQ(testing::TrimmedRows(context.screen, 3, 7), c.screen);
    // Every chart row stands on the screen once, and the last one right above the cursor.
    EXPECT_EQ(testing::TrimmedRows(context.screen, 13, 13)[0], kWorkedInches.back());
    EXPECT_EQ(context.screen.row(), 14);
  }
}

}  // namespace
}  // namespace lumivant

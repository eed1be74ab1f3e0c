/*
 * Checks depth of field charts computed from a circle of confusion given in millimeters. The tests
 * go from the angle alone, through the distances in each chart row, to the printed heading that
 * names the circle. The diameter is optional: while it is unset the two-minute rule applies and
 * the heading has no extra line.
 */
#include "depth_of_field/circle_of_confusion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "console/error.h"
#include "depth_of_field/chart_text.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "support/raised_code.h"
#include "support/worked_chart.h"

namespace lumivant {
namespace {

using testing::RowTexts;
using Texts = std::vector<std::string>;

// The expected digits come from tools/derive_chart_cases.py (exact arithmetic, same stores).

TEST(CircleOfConfusionTest, TheAngleIsTheDiameterOverTheFocalLength) {
  // Comparing bit patterns allows no tolerance, so a result one rounding step away fails.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(CircleOfConfusionAngle(std::nullopt, 50)), 0x3A18825Cu);
  // 0.03 / 50 and 0.02 / 50, each rounded once to the single nearest.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(CircleOfConfusionAngle(0.03f, 50)), 0x3A1D4951u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(CircleOfConfusionAngle(0.02f, 50)), 0x39D1B717u);
  // A focal length of zero must raise an error rather than yield the infinity of a float division.
  EXPECT_EQ(testing::RaisedCode([] { CircleOfConfusionAngle(0.03f, 0); }), kDivisionByZero);
}

TEST(CircleOfConfusionTest, WorkedCharts) {
  struct ChartCase {
    const char* name;
    DepthOfFieldValues values;
    Texts rows;
  };
  DepthOfFieldValues full_frame{50, 1.8f, 22, 120};
  full_frame.CircleOfConfusionMm = 0.03f;
  // The focused distance is held in inches whatever the unit, so 3 metres are converted here, and
  // Unit below makes the rows come out in metres. At f/2.8 the hyperfocal distance is 50 x 50 /
  // (2.8 x 0.02) = 44642.86 mm, written as 44.64286.
  DepthOfFieldValues aps_c_in_metres{50, 2.8f, 16, DistanceInInches(3, DistanceUnit::Metres)};
  aps_c_in_metres.CircleOfConfusionMm = 0.02f;
  aps_c_in_metres.Unit = DistanceUnit::Metres;
  const ChartCase cases[] = {
      {"0.03 mm at 120 inches",
       full_frame,
       {"1.8: 112.5876 128.4572 1822.689", "2: 111.8201 129.4711 1640.42",
        "2.828427: 108.7496 133.8468 1159.952", "4: 104.6843 140.5653 820.21",
        "5.656854: 99.42787 151.306 579.9761", "8: 92.83557 169.6372 410.105",
        "11.31371: 84.87702 204.7118 289.988", "16: 75.69946 289.3072 205.0525",
        "22.62742: 65.65915 696.1379 144.994"}},
      {"0.02 mm at 3 metres",
       aps_c_in_metres,
       {"2.8: 2.811095 3.216123 44.64286", "4: 2.737226 3.318584 31.25",
        "5.656854: 2.641393 3.471276 22.09709", "8: 2.516778 3.712871 15.625",
        "11.31371: 2.359364 4.118215 11.04854", "16: 2.16763 4.87013 7.8125"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RowTexts(c.values), c.rows);
  }
}

TEST(CircleOfConfusionTest, TheChartSaysWhichCircleUnderTheLensLine) {
  DepthOfFieldValues values{50, 16, 16, 120};
  values.CircleOfConfusionMm = 0.03f;
  EXPECT_EQ(testing::PrintedLines(DepthOfFieldPrinterCopy(values)),
            (Texts{testing::kWorkedHeading[0],
                   "                              CIRCLE OF CONFUSION = .03 MILLIMETERS",
                   testing::kWorkedHeading[1], testing::kWorkedHeading[2],
                   " 120 inches    16            75.69946      289.3072      205.0525 inches"}));
  // Under the two-minute rule the heading is the chart's own.
  values.CircleOfConfusionMm.reset();
  // Only the heading is compared, because the row below it now follows from another angle.
  const Texts lines = testing::PrintedLines(DepthOfFieldPrinterCopy(values));
  EXPECT_EQ(Texts(lines.begin(), lines.begin() + 3), testing::kWorkedHeading);
}

}  // namespace
}  // namespace lumivant

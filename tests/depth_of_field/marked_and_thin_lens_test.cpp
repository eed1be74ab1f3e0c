#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/error.h"
#include "depth_of_field/chart_text.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "depth_of_field/distance_unit.h"
#include "depth_of_field/stop_series.h"
#include "support/printed_lines.h"
#include "support/raised_code.h"

namespace lumivant {
namespace {

using testing::RowTexts;
using Texts = std::vector<std::string>;

// The marked f-numbers and the thin-lens model. The expected digits come from
// tools/derive_chart_cases.py (exact arithmetic, the same stores).

DepthOfFieldValues Marked(float widest, float smallest, int rows_per_stop) {
  DepthOfFieldValues values{50, widest, smallest, 120};
  values.RowsPerStop = rows_per_stop;
  values.MarkedStops = true;
  return values;
}

DepthOfFieldValues InMetres(DepthOfFieldValues values, float metres) {
  values.Unit = DistanceUnit::Metres;
  values.FocusDistance = DistanceInInches(metres, DistanceUnit::Metres);
  return values;
}

TEST(MarkedStopsTest, EachRowIsComputedWithItsMarkedValue) {
  struct MarkedCase {
    const char* name;
    DepthOfFieldValues values;
    Texts rows;
  };
  const MarkedCase cases[] = {
      // Ends at f/22: 32 is not below 22 + 1.
      {"full stops from 1.8 to 22",
       Marked(1.8f, 22, 1),
       {"1.8: 112.7992 128.1828 1879.783", "2: 112.0521 129.1615 1691.804",
        "2.8: 109.1601 133.23 1208.432", "4: 105.0917 139.8374 845.9022",
        "5.6: 100.1164 149.7388 604.2158", "8: 93.47827 167.5324 422.9511",
        "11: 86.32373 196.7587 307.6008", "16: 76.55788 277.4191 211.4755",
        "22: 67.40694 546.0306 153.8004"}},
      // The widest aperture as typed, then every marked value above it.
      {"third stops from 2.8 to 8",
       Marked(2.8f, 8, 3),
       {"2.8: 109.1601 133.23 1208.432", "3.2: 107.7694 135.362 1057.378",
        "3.5: 106.7494 137.0063 966.7454", "4: 105.0917 139.8374 845.9022",
        "4.5: 103.4846 142.7879 751.913", "5: 101.9259 145.8657 676.7217",
        "5.6: 100.1164 149.7388 604.2158", "6.3: 98.08488 154.5257 537.0807",
        "7.1: 95.86179 160.3854 476.5646", "8: 93.47827 167.5324 422.9511"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RowTexts(c.values), c.rows);
  }
}

TEST(MarkedStopsTest, TheSeriesRunsFromTheWidestToItsEnd) {
  struct SeriesCase {
    float widest;
    float smallest;
    int rows_per_stop;
    Texts apertures;
  };
  const SeriesCase cases[] = {
      // 2.8 lies within 5 per cent of 2.7 and is skipped, as with the computed series.
      {2.7f, 11, 1, {"2.7", "4", "5.6", "8", "11"}},
      // The widest aperture is not repeated by its marked value.
      {1.4f, 4, 2, {"1.4", "1.7", "2", "2.4", "2.8", "3.3", "4", "4.8"}},
      // The marked series ends at f/128, whatever the smallest aperture.
      {64, 1000, 2, {"64", "76", "90", "107", "128"}},
      {128, 1000, 3, {"128"}},
      {200, 1000, 1, {"200"}},
      {1, 1.4f, 3, {"1", "1.1", "1.2", "1.4", "1.6", "1.8", "2", "2.2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.widest) + " to " + std::to_string(c.smallest));
    Texts apertures;
    for (const ChartRow& row : ChartRows(Marked(c.widest, c.smallest, c.rows_per_stop))) {
      apertures.push_back(testing::Digits(row.Aperture));
    }
    EXPECT_EQ(apertures, c.apertures);
  }
  // The half stops run to 128, the last rows beyond the hyperfocal distance.
  const Texts half = RowTexts(Marked(1.4f, 200, 2));
  ASSERT_GE(half.size(), 19u);
  EXPECT_EQ(half[17], "27: 61.30088 2827.36 125.3188");
  EXPECT_EQ(half[18], "32: 56.20917 INFINITY 105.7378");
  EXPECT_EQ(half.back(), "128: 21.66248 INFINITY 26.43444");
}

TEST(ThinLensTest, TheLimitsKeepTheFocalLength) {
  DepthOfFieldValues worked{50, 1.8f, 22, 120};
  worked.ThinLens = true;
  DepthOfFieldValues close = InMetres({100, 8, 8, 0}, 0.3f);
  close.CircleOfConfusionMm = 0.03f;
  DepthOfFieldValues close_thin = close;
  close_thin.ThinLens = true;
  struct ModelCase {
    const char* name;
    DepthOfFieldValues values;
    Texts rows;
  };
  const ModelCase cases[] = {
      {"the worked chart",
       worked,
       {"1.8: 112.9104 128.0396 1881.751", "2: 112.174 128.9999 1693.773",
        "2.828427: 109.2235 133.1358 1198.255", "4: 105.3063 139.4592 847.8707",
        "5.656854: 100.223 149.501 600.1116", "8: 93.81842 166.4509 424.9196",
        "11.31371: 86.0425 198.2356 301.0401", "16: 77.01524 271.575 213.444",
        "22.62742: 67.06461 569.5825 151.5043"}},
      // 2.9 mm of depth where the chart's formulas give 4.3 mm.
      {"100 mm f/8 at 0.3 m, thin lens", close_thin, {"8: .2985669 .301447 41.76667"}},
      {"100 mm f/8 at 0.3 m, the chart's", close, {"8: .2978555 .3021757 41.66667"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RowTexts(c.values), c.rows);
  }
}

TEST(ThinLensTest, TheHeadingNamesTheModelAndFaultsAreRaised) {
  DepthOfFieldValues thin{50, 16, 16, 120};
  thin.ThinLens = true;
  const std::vector<std::string> lines = testing::PrintedLines(DepthOfFieldPrinterCopy(thin));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "                              LENS = 50 MILLIMETERS");
  EXPECT_EQ(lines[1], "                              MODEL = THIN LENS");
  // Beyond the thin-lens hyperfocal distance the far limit is INFINITY by the usual sign rule.
  DepthOfFieldValues far = thin;
  far.FocusDistance = 240;
  EXPECT_EQ(RowTexts(far), (Texts{"16: 112.9106 INFINITY 213.444"}));
  // A widest aperture of 0 divides by zero, as in the chart's own formulas.
  DepthOfFieldValues zero = thin;
  zero.WidestAperture = 0;
  EXPECT_EQ(testing::RaisedCode([&] { ChartRows(zero); }), kDivisionByZero);
}

}  // namespace
}  // namespace lumivant

namespace lumivant {
namespace {

// The whole series as engraved on lenses, each the single nearest to its decimal (the lists of
// tools/derive_chart_cases.py).
TEST(MarkedStopsTest, TheSeriesAsEngravedFrom1To128) {
  struct EngravedCase {
    int rows_per_stop;
    std::vector<float> stops;
  };
  const EngravedCase cases[] = {
      {1, {1, 1.4f, 2, 2.8f, 4, 5.6f, 8, 11, 16, 22, 32, 45, 64, 90, 128}},
      {2, {1,  1.2f, 1.4f, 1.7f, 2,  2.4f, 2.8f, 3.3f, 4,  4.8f, 5.6f, 6.7f, 8,   9.5f, 11,
           13, 16,   19,   22,   27, 32,   38,   45,   54, 64,   76,   90,   107, 128}},
      {3, {1,    1.1f, 1.2f, 1.4f, 1.6f, 1.8f, 2,  2.2f, 2.5f, 2.8f, 3.2f, 3.5f, 4,  4.5f, 5,
           5.6f, 6.3f, 7.1f, 8,    9,    10,   11, 13,   14,   16,   18,   20,   22, 25,   29,
           32,   36,   40,   45,   51,   57,   64, 72,   80,   90,   102,  114,  128}},
  };
  for (const EngravedCase& c : cases) {
    SCOPED_TRACE(c.rows_per_stop);
    const std::span<const float> series = MarkedApertureSeries(c.rows_per_stop);
    EXPECT_EQ(std::vector<float>(series.begin(), series.end()), c.stops);
  }
}

// The third stop to set for an f-number: the one it is, or the next smaller opening, as the
// f-number is written (tools/derive_chart_cases.py, settable_stop).
TEST(MarkedStopsTest, TheStopToSetIsTheSmallestMarkedThirdStopAtOrAbove) {
  struct SetCase {
    float required;
    std::optional<float> stop;
  };
  const SetCase cases[] = {
      {1, 1},
      {0.5f, 1},
      {1.1f, 1.1f},
      {1.12f, 1.2f},
      {5.6f, 5.6f},
      {5.61f, 6.3f},
      {22, 22},
      {22.4f, 25},
      {25, 25},
      {28, 29},
      {29, 29},
      {128, 128},
      {127.9f, 128},
      {128.1f, std::nullopt},
      // Written "5.6", it sets 5.6, though the single lies a little above 5.6's.
      {std::nextafter(5.6f, 6.0f), 5.6f},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.required);
    EXPECT_EQ(SettableStop(c.required), c.stop);
  }
}

}  // namespace
}  // namespace lumivant

#include "depth_of_field/stop_series.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/error.h"
#include "depth_of_field/chart_text.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "support/raised_code.h"

namespace lumivant {
namespace {

using testing::Digits;
using testing::RowTexts;
using Texts = std::vector<std::string>;

// The expected bits and digits come from tools/derive_chart_cases.py, which finds the single
// nearest to 2^((k-1)/(2n)) exactly, by comparing powers of the neighbouring midpoints.

TEST(StopSeriesTest, MembersAreTheNearestSingles) {
  struct SeriesCase {
    int rows_per_stop;
    std::vector<std::uint32_t> bits;  // members 1, 2, 3, ...
  };
  const SeriesCase cases[] = {
      {1, {0x3F800000, 0x3FB504F3, 0x40000000, 0x403504F3, 0x40800000}},
      {2,
       {0x3F800000, 0x3F9837F0, 0x3FB504F3, 0x3FD744FD, 0x40000000, 0x401837F0, 0x403504F3,
        0x405744FD, 0x40800000}},
      {3,
       {0x3F800000, 0x3F8FACD6, 0x3FA14518, 0x3FB504F3, 0x3FCB2FF5, 0x3FE411F0, 0x40000000,
        0x400FACD6, 0x40214518, 0x403504F3, 0x404B2FF5, 0x406411F0, 0x40800000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows_per_stop);
    for (std::size_t k = 1; k <= c.bits.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(
                    ApertureSeriesMember(static_cast<float>(k), c.rows_per_stop)),
                c.bits[k - 1]);
    }
  }
  // Far up the series the doublings stay exact: member 6 x 20 + 1 of the thirds is 2^20.
  EXPECT_EQ(ApertureSeriesMember(121, 3), 1048576.0f);
  EXPECT_EQ(ApertureSeriesMember(122, 3), ApertureSeriesMember(2, 3) * 1048576.0f);
  // Beyond the single range a member raises "Overflow", as the full stops do.
  for (int rows_per_stop : {1, 2, 3}) {
    const float past_the_range = static_cast<float>(2 * rows_per_stop * 128 + 1);
    EXPECT_EQ(testing::RaisedCode([&] { ApertureSeriesMember(past_the_range, rows_per_stop); }),
              kOverflow)
        << rows_per_stop;
  }
}

TEST(StopSeriesTest, RowsPerStop) {
  struct RowsCase {
    const char* name;
    int rows_per_stop;
    float widest;
    float smallest;
    Texts apertures;
  };
  const RowsCase cases[] = {
      {"half stops",
       2,
       1.8f,
       22,
       {"1.8", "2", "2.378414", "2.828427", "3.363586", "4", "4.756828", "5.656854", "6.727171",
        "8", "9.513657", "11.31371", "13.45434", "16", "19.02731", "22.62742"}},
      // 2.828427 lies below 2.8 x 1.05; the margin of 1 lets 8.979696 in.
      {"third stops",
       3,
       2.8f,
       8,
       {"2.8", "3.174802", "3.563595", "4", "4.489848", "5.039684", "5.656854", "6.349604",
        "7.12719", "8", "8.979696"}},
      // 1.781797 is not above the widest aperture.
      {"third stops from 1.8",
       3,
       1.8f,
       2.2f,
       {"1.8", "2", "2.244924", "2.519842", "2.828427", "3.174802"}},
      {"full stops as before", 1, 2.8f, 16, {"2.8", "4", "5.656854", "8", "11.31371", "16"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DepthOfFieldValues values{50, c.widest, c.smallest, 120};
    values.RowsPerStop = c.rows_per_stop;
    Texts apertures;
    for (const ChartRow& row : ChartRows(values)) apertures.push_back(Digits(row.Aperture));
    EXPECT_EQ(apertures, c.apertures);
  }
}

TEST(StopSeriesTest, ThirdStopRowsOfTheWorkedLens) {
  DepthOfFieldValues values{50, 1, 90, 120};
  values.RowsPerStop = 3;
  const Texts rows = RowTexts(values);
  ASSERT_EQ(rows.size(), 40u);
  // The full stops among them are the full-stop chart's rows; the far limit turns to INFINITY
  // between f/25.39842 and f/28.50876.
  EXPECT_EQ(rows[6], "2: 112.0521 129.1615 1691.804");
  EXPECT_EQ(rows[7], "2.244924: 111.1506 130.3804 1507.226");
  EXPECT_EQ(rows[8], "2.519842: 110.1558 131.7764 1342.786");
  EXPECT_EQ(rows[28], "25.39842: 63.13273 1209.157 133.2212");
  EXPECT_EQ(rows[29], "28.50876: 59.66985 INFINITY 118.6866");
  EXPECT_EQ(rows[39], "90.50967: 28.50401 INFINITY 37.38395");
}

TEST(StopSeriesTest, TheSearchEndsBeyondTheSingleRange) {
  for (int rows_per_stop : {2, 3}) {
    SCOPED_TRACE(rows_per_stop);
    DepthOfFieldValues values{50, 1, std::numeric_limits<float>::max(), 120};
    values.RowsPerStop = rows_per_stop;
    EXPECT_EQ(testing::RaisedCode([&] { ChartRows(values); }), kOverflow);
  }
}

}  // namespace
}  // namespace lumivant

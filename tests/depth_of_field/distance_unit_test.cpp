#include "depth_of_field/distance_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/error.h"
#include "depth_of_field/chart_text.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "support/worked_chart.h"

namespace lumivant {
namespace {

using testing::Digits;
using testing::RowTexts;
using Texts = std::vector<std::string>;

// The expected digits in this file come from tools/derive_chart_cases.py, which works the
// chart's formulas in exact arithmetic with the same store points.

TEST(DistanceUnitTest, SymbolsAndTheirTexts) {
  struct NameCase {
    const char* symbol;
    DistanceUnit unit;
    const char* chart_label;
    const char* name;
  };
  // clang-format off
  const NameCase cases[] = {
      {"in", DistanceUnit::Inches,      "inches", "inches"},
      {"ft", DistanceUnit::Feet,        "ft.",    "feet"},
      {"m",  DistanceUnit::Metres,      "m",      "metres"},
      {"cm", DistanceUnit::Centimetres, "cm",     "centimetres"},
      {"mm", DistanceUnit::Millimetres, "mm",     "millimetres"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    EXPECT_EQ(DistanceUnitForSymbol(c.symbol), c.unit);
    EXPECT_EQ(DistanceUnitSymbol(c.unit), c.symbol);
    EXPECT_EQ(ChartUnitLabel(c.unit), c.chart_label);
    EXPECT_EQ(DistanceUnitName(c.unit), c.name);
  }
  for (const char* other : {"", "M", "inch", "feet", "km", "in "}) {
    EXPECT_EQ(DistanceUnitForSymbol(other), std::nullopt) << other;
  }
}

TEST(DistanceUnitTest, ConversionsStoreOnce) {
  struct ConversionCase {
    DistanceUnit unit;
    float typed;
    const char* inches;  // the typed distance in inches, as stored
    const char* back;    // those inches written in the unit again
  };
  const ConversionCase cases[] = {
      {DistanceUnit::Inches, 120, "120", "120"},
      {DistanceUnit::Feet, 10, "120", "10"},
      {DistanceUnit::Metres, 3, "118.1102", "3"},
      {DistanceUnit::Centimetres, 300, "118.1102", "300"},
      {DistanceUnit::Millimetres, 3000, "118.1102", "3000"},
      // 3.048 m is 120 inches to the single: the chart's own worked distance.
      {DistanceUnit::Metres, 3.048f, "120", "3.048"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(DistanceUnitSymbol(c.unit)) + " " + std::to_string(c.typed));
    const float inches = DistanceInInches(c.typed, c.unit);
    EXPECT_EQ(Digits(inches), c.inches);
    EXPECT_EQ(Digits(DistanceInUnit(inches, c.unit)), c.back);
  }
  // Inches pass through untouched; a single range exceeded on the way in raises "Overflow".
  EXPECT_EQ(DistanceInInches(1e-45f, DistanceUnit::Inches), 1e-45f);
  EXPECT_THROW(DistanceInInches(3e37f, DistanceUnit::Feet), Error);
}

TEST(DistanceUnitTest, WorkedChartInEachUnit) {
  struct ChartCase {
    DistanceUnit unit;
    float typed;
    Texts rows;  // f/1.8, f/4 and f/22.62742 of the 50 mm chart
  };
  const ChartCase cases[] = {
      {DistanceUnit::Feet,
       10,
       {"1.8: 9.399935 10.6819 156.6486", "4: 8.757638 11.65312 70.49184",
        "22.62742: 5.547901 50.62868 12.46132"}},
      {DistanceUnit::Metres,
       3,
       {"1.8: 2.822648 3.201133 47.74648", "4: 2.632442 3.486857 21.48591",
        "22.62742: 1.676122 14.27524 3.798209"}},
      {DistanceUnit::Centimetres,
       300,
       {"1.8: 282.2648 320.1133 4774.648", "4: 263.2442 348.6857 2148.592",
        "22.62742: 167.6122 1427.524 379.8209"}},
      {DistanceUnit::Millimetres,
       3000,
       {"1.8: 2822.648 3201.133 47746.48", "4: 2632.442 3486.857 21485.91",
        "22.62742: 1676.122 14275.24 3798.209"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(DistanceUnitSymbol(c.unit)));
    DepthOfFieldValues values{50, 1.8f, 22, DistanceInInches(c.typed, c.unit)};
    values.Unit = c.unit;
    const Texts rows = RowTexts(values);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ((Texts{rows[0], rows[3], rows[8]}), c.rows);
  }
}

TEST(DistanceUnitTest, FeetTypedGiveTheFeetView) {
  // 10 ft typed is 120 inches: the rows are those of key C on the inch chart.
  DepthOfFieldValues values{50, 1.8f, 22, DistanceInInches(10, DistanceUnit::Feet)};
  values.Unit = DistanceUnit::Feet;
  const Texts lines = testing::PrintedLines(DepthOfFieldPrinterCopy(values));
  EXPECT_EQ(Texts(lines.begin() + 3, lines.end()), testing::kWorkedRowsFeet);
}

// The value of a written number, and half a unit of its last digit: what the writing may have
// rounded away.
struct WrittenNumber {
  long double value;
  long double half_unit;
};

WrittenNumber ReadWritten(const std::string& digits) {
  const std::size_t point = digits.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
  return {std::strtold(digits.c_str(), nullptr), 0.5L * std::pow(10.0L, -decimals)};
}

TEST(DistanceUnitTest, MetricRowsConvertBackToTheInchRows) {
  // 304.8 cm and 3048 mm are 120 inches to the single (3.048 m is one step of the single above),
  // so their rows, read back into inches, are the inch chart's rows to the digits both show.
  struct MetricCase {
    DistanceUnit unit;
    float typed;
    long double millimetres_per_unit;
    const char* first_row;
  };
  const MetricCase cases[] = {
      {DistanceUnit::Centimetres, 304.8f, 10, "1.8: 286.51 325.5844 4774.648"},
      {DistanceUnit::Millimetres, 3048, 1, "1.8: 2865.1 3255.844 47746.48"},
  };
  const std::vector<ChartRow> inch_rows = ChartRows({50, 1.8f, 22, 120});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(DistanceUnitSymbol(c.unit)));
    DepthOfFieldValues metric{50, 1.8f, 22, DistanceInInches(c.typed, c.unit)};
    metric.Unit = c.unit;
    ASSERT_EQ(metric.FocusDistance, 120);
    EXPECT_EQ(RowTexts(metric).front(), c.first_row);
    const long double inches_per_unit = c.millimetres_per_unit / 25.4L;
    const auto expect_same = [&](float metric_stored, float inch_stored) {
      const WrittenNumber written = ReadWritten(Digits(WrittenDistance(metric, metric_stored)));
      const WrittenNumber inch = ReadWritten(Digits(inch_stored));
      EXPECT_NEAR(written.value * inches_per_unit, inch.value,
                  written.half_unit * inches_per_unit + inch.half_unit)
          << Digits(WrittenDistance(metric, metric_stored)) << " against " << Digits(inch_stored);
    };
    const std::vector<ChartRow> metric_rows = ChartRows(metric);
    ASSERT_EQ(metric_rows.size(), inch_rows.size());
    for (std::size_t i = 0; i < inch_rows.size(); ++i) {
      SCOPED_TRACE(Digits(inch_rows[i].Aperture));
      const RowDistances& m = metric_rows[i].distances;
      const RowDistances& in = inch_rows[i].distances;
      expect_same(m.NearLimit, in.NearLimit);
      expect_same(m.FarLimit, in.FarLimit);
      expect_same(m.HyperfocalDistance, in.HyperfocalDistance);
    }
  }
}

TEST(DistanceUnitTest, TheChartWritesTheUnitsLabel) {
  DepthOfFieldValues values{50, 2.8f, 4, DistanceInInches(300, DistanceUnit::Centimetres)};
  values.Unit = DistanceUnit::Centimetres;
  const std::vector<std::string> lines = testing::PrintedLines(DepthOfFieldPrinterCopy(values));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], testing::kWorkedHeading[0]);
  EXPECT_EQ(lines[3], " 300 cm        2.8           273.2892      332.4978      3069.416 cm");
  EXPECT_EQ(lines[4], " 300 cm        4             263.2442      348.6857      2148.592 cm");
  // Feet mode still writes feet, whatever the unit.
  values.FeetMode = true;
  EXPECT_TRUE(
      testing::PrintedLines(DepthOfFieldPrinterCopy(values))[3].starts_with(" 9.84252 ft."));
}

}  // namespace
}  // namespace lumivant

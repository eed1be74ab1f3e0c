/*
 * Follows limits typed in several units through the calculation in inches to the printed sentence.
 * Each case converts its limits, computes, then stores the unit in the result before printing,
 * because the calculation is handed bare inches. The first test leaves the circle of confusion out
 * and compares the whole sentence; the second passes one and looks at the f-number and the extra
 * line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/format_number.h"
#include "depth_of_field/distance_unit.h"
#include "required_aperture/required_aperture.h"
#include "support/printed_lines.h"

namespace lumivant {
namespace {

using Lines = std::vector<std::string>;

// The printed result as lines without their CR LF.
Lines PrintedLines(const RequiredApertureValues& values) {
  // The qualifier selects the support function of the same name, which splits printed output
  // rather than taking the computed values.
  return testing::PrintedLines(RequiredAperturePrinterCopy(values));
}

// The expected digits come from tools/derive_chart_cases.py (exact arithmetic, same stores):
// the limits typed in the unit, converted once to inches, worked in inches, and the focus
// distance written in the unit again.
TEST(RequiredApertureUnitsTest, TypedAndWrittenInTheUnit) {
  struct UnitCase {
    DistanceUnit unit;
    float near, far;
    Lines lines;  // the printed result after its empty line
  };
  // 5 and 10 feet give a focus of 2 * 5 * 10 / (5 + 10) = 6.666667 feet. The metric cases are one
  // pair of lengths written three ways, so they share one f-number and differ in the unit's name
  // and the scale of the distances.
  const UnitCase cases[] = {
      {DistanceUnit::Feet,
       5,
       10,
       {"For a desired near depth of field limit of 5 feet",
        "and a desired far depth of field limit of 10 feet",
        "with your 50 millimeter lens, you must focus on a point",
        "that is 6.666667 feet away and you must use as your aperture", "setting f/ 14.09837 "}},
      {DistanceUnit::Metres,
       1.5f,
       3,
       {"For a desired near depth of field limit of 1.5 meters",
        "and a desired far depth of field limit of 3 meters",
        "with your 50 millimeter lens, you must focus on a point",
        "that is 2 meters away and you must use as your aperture", "setting f/ 14.32394 "}},
      {DistanceUnit::Centimetres,
       150,
       300,
       {"For a desired near depth of field limit of 150 centimeters",
        "and a desired far depth of field limit of 300 centimeters",
        "with your 50 millimeter lens, you must focus on a point",
        "that is 200 centimeters away and you must use as your aperture", "setting f/ 14.32394 "}},
      {DistanceUnit::Millimetres,
       1500,
       3000,
       {"For a desired near depth of field limit of 1500 millimeters",
        "and a desired far depth of field limit of 3000 millimeters",
        "with your 50 millimeter lens, you must focus on a point",
        "that is 2000 millimeters away and you must use as your aperture", "setting f/ 14.32394 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(DistanceUnitSymbol(c.unit)));
    RequiredApertureValues values = ComputeRequiredAperture(50, DistanceInInches(c.near, c.unit),
                                                            DistanceInInches(c.far, c.unit));
    values.Unit = c.unit;
    const Lines printed = PrintedLines(values);
    // Guards the indexing below: one empty line, then five of text.
    ASSERT_EQ(printed.size(), 6u);
    EXPECT_EQ(printed[0], "");
    EXPECT_EQ(Lines(printed.begin() + 1, printed.end()), c.lines);
  }
}

TEST(RequiredApertureUnitsTest, ACircleOfConfusionInMillimetres) {
  struct CircleCase {
    DistanceUnit unit;
    float near, far;
    const char* aperture;
  };
  // The expected text includes the number's leading blank. For the inch case the focus is 80, so
  // 80 * 60 / (80 - 60) = 240 inches or 6096 mm, and 50 * 50 / (0.03 * 6096) = 13.67017. The metre
  // case has 6000 mm there, giving 13.88889.
  const CircleCase cases[] = {
      {DistanceUnit::Inches, 60, 120, " 13.67017"},
      {DistanceUnit::Metres, 1.5f, 3, " 13.88889"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(DistanceUnitSymbol(c.unit)));
    RequiredApertureValues values = ComputeRequiredAperture(50, DistanceInInches(c.near, c.unit),
                                                            DistanceInInches(c.far, c.unit), 0.03f);
    values.Unit = c.unit;
    EXPECT_EQ(FormatNumber(values.RequiredAperture), c.aperture);
    // The circle is named after the sentence, on a line of its own.
    const Lines printed = PrintedLines(values);
    // One line more than when no circle is passed.
    ASSERT_EQ(printed.size(), 7u);
    EXPECT_EQ(printed[5], "setting f/" + std::string(c.aperture) + " ");
    EXPECT_EQ(printed[6], "with a circle of confusion of .03 millimeters");
  }
}

}  // namespace
}  // namespace lumivant

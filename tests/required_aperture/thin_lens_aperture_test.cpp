/*
 * Checks the required-aperture calculation under its two models, chosen by the last argument, and
 * the wording of its printout. Limits are converted to inches before the call, while the focal
 * length and the circle of confusion go in as millimeters. Fixed digits pin both models, then a
 * thin-lens result is fed to the depth-of-field chart to see that the two calculations agree.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/format_number.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "depth_of_field/distance_unit.h"
#include "required_aperture/required_aperture.h"
#include "support/printed_lines.h"

namespace lumivant {
namespace {

// The f-number by the thin-lens near limit. The expected digits come from
// tools/derive_chart_cases.py (exact arithmetic, the same stores).
TEST(ThinLensApertureTest, TheFocusStaysAndTheFNumberFollowsTheModel) {
  struct ApertureCase {
    const char* name;
    float focal_mm, near, far;
    // The unit of near, far and the expected focus; the focal length stays in millimeters.
    DistanceUnit unit;
    std::optional<float> circle_mm;
    bool thin_lens;
    const char* focus;
    const char* aperture;
  };
  // Within a pair the focus is the same and the f-numbers differ by focus / (focus - focal
  // length). At close range that is 299.6667 / 199.6667 = 1.5008, which takes 37.07821 to
  // 55.64825; in the worked case it is only about 2.5 percent.
  const ApertureCase cases[] = {
      {"the worked case", 50, 60, 120, DistanceUnit::Inches, std::nullopt, true, "80", "14.45403"},
      {"the worked case, the chart's", 50, 60, 120, DistanceUnit::Inches, std::nullopt, false, "80",
       "14.09837"},
      {"close range", 100, 0.29f, 0.31f, DistanceUnit::Metres, 0.03f, true, ".2996667", "55.64825"},
      {"close range, the chart's", 100, 0.29f, 0.31f, DistanceUnit::Metres, 0.03f, false,
       ".2996667", "37.07821"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RequiredApertureValues values =
        ComputeRequiredAperture(c.focal_mm, DistanceInInches(c.near, c.unit),
                                DistanceInInches(c.far, c.unit), c.circle_mm, c.thin_lens);
    EXPECT_EQ(FormatNumber(DistanceInUnit(values.FocusDistance, c.unit)),
              " " + std::string(c.focus));
    EXPECT_EQ(FormatNumber(values.RequiredAperture), " " + std::string(c.aperture));
  }
}

// Charted by the same model at the focus distance with that f-number, the near limit is the
// one wanted, to within single-precision rounding.
TEST(ThinLensApertureTest, TheThinLensChartGivesTheNearLimitBack) {
  const float near = DistanceInInches(0.29f, DistanceUnit::Metres);
  const float far = DistanceInInches(0.31f, DistanceUnit::Metres);
  const RequiredApertureValues values = ComputeRequiredAperture(100, near, far, 0.03f, true);
  // The one f-number fills both middle fields and is also the row asked for below.
  DepthOfFieldValues chart{100, values.RequiredAperture, values.RequiredAperture,
                           values.FocusDistance};
  chart.CircleOfConfusionMm = 0.03f;
  chart.ThinLens = true;
  const RowDistances distances = ComputeRowDistances(chart, values.RequiredAperture);
  EXPECT_NEAR(distances.NearLimit, near, near * 1e-6);
  // The other model must miss by more than one part in a thousand, so the match above cannot come
  // from a flag that has no effect.
  chart.ThinLens = false;
  EXPECT_GT(std::abs(ComputeRowDistances(chart, values.RequiredAperture).NearLimit - near),
            near * 1e-3);
}

TEST(ThinLensApertureTest, ThePrintoutNamesTheModel) {
  const RequiredApertureValues values = ComputeRequiredAperture(50, 60, 120, 0.03f, true);
  const std::vector<std::string> lines = testing::PrintedLines(RequiredAperturePrinterCopy(values));
  // Stops here on a shorter printout, where size() - 2 could wrap around.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "with a circle of confusion of .03 millimeters");
  EXPECT_EQ(lines.back(), "by the thin-lens formulas");
}

}  // namespace
}  // namespace lumivant

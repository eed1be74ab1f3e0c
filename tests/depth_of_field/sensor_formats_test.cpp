#include "depth_of_field/sensor_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace lumivant {
namespace {

// Each format's circle is its frame's diagonal over 1500, to 3 decimals (worked out in
// tools/derive_chart_cases.py), as the single nearest to that decimal, as --coc reads it.
TEST(SensorFormatsTest, EachCircleIsTheDiagonalOver1500) {
  struct FormatCase {
    const char* name;
    const char* frame;
    float circle;
  };
  const FormatCase cases[] = {
      {"full-frame", "36 x 24", 0.029f},
      {"aps-c", "23.6 x 15.6", 0.019f},
      {"aps-c-canon", "22.3 x 14.9", 0.018f},
      {"m43", "17.3 x 13", 0.014f},
      {"1-inch", "13.2 x 8.8", 0.011f},
      {"645", "56 x 41.5", 0.046f},
      {"6x6", "56 x 56", 0.053f},
      {"6x7", "56 x 70", 0.060f},
      {"4x5", "97 x 120", 0.103f},
  };
  ASSERT_EQ(SensorFormats().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const FormatCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const SensorFormat& format = SensorFormats()[i];
    EXPECT_EQ(format.name, c.name);
    EXPECT_EQ(format.frame, c.frame);
    EXPECT_EQ(format.CircleOfConfusionMm, c.circle);
    EXPECT_EQ(FindSensorFormat(c.name), &format);
    // The frame's own words give the circle back.
    char* rest = nullptr;
    const double width = std::strtod(format.frame.data(), &rest);
    const double height = std::strtod(rest + 3, nullptr);
    EXPECT_EQ(std::round(std::hypot(width, height) / 1500 * 1000) / 1000,
              std::round(static_cast<double>(c.circle) * 1000) / 1000);
  }
  EXPECT_EQ(FindSensorFormat("Full-Frame"), nullptr);
  EXPECT_EQ(FindSensorFormat(""), nullptr);
}

}  // namespace
}  // namespace lumivant

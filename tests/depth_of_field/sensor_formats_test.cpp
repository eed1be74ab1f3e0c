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
    float width;
  };
  const FormatCase cases[] = {
      {"full-frame", "36 x 24", 0.029f, 36},   {"aps-h", "28.7 x 19", 0.023f, 28.7f},
      {"aps-c", "23.6 x 15.6", 0.019f, 23.6f}, {"aps-c-canon", "22.3 x 14.9", 0.018f, 22.3f},
      {"m43", "17.3 x 13", 0.014f, 17.3f},     {"1-inch", "13.2 x 8.8", 0.011f, 13.2f},
      {"44x33", "44 x 33", 0.037f, 44},        {"645", "56 x 41.5", 0.046f, 56},
      {"6x6", "56 x 56", 0.053f, 56},          {"6x7", "56 x 70", 0.060f, 70},
      {"4x5", "97 x 120", 0.103f, 120},
  };
  ASSERT_EQ(SensorFormats().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const FormatCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const SensorFormat& format = SensorFormats()[i];
    EXPECT_EQ(format.name, c.name);
    EXPECT_EQ(format.frame, c.frame);
    EXPECT_EQ(format.CircleOfConfusionMm, c.circle);
    EXPECT_EQ(format.FrameWidthMm, c.width);
    EXPECT_EQ(FindSensorFormat(c.name), &format);
    // The frame's own words give the circle back.
    char* rest = nullptr;
    const double width = std::strtod(format.frame.data(), &rest);
    const double height = std::strtod(rest + 3, nullptr);
    EXPECT_EQ(std::round(std::hypot(width, height) / 1500 * 1000) / 1000,
              std::round(static_cast<double>(c.circle) * 1000) / 1000);
    EXPECT_EQ(static_cast<double>(FrameCircleThousandths(width, height)) / 1000,
              std::round(static_cast<double>(c.circle) * 1000) / 1000);
  }
  // Names in any case.
  EXPECT_EQ(FindSensorFormat("Full-Frame"), &SensorFormats()[0]);
  EXPECT_EQ(FindSensorFormat("APS-H"), &SensorFormats()[1]);
  EXPECT_EQ(FindSensorFormat("full-frame "), nullptr);
  EXPECT_EQ(FindSensorFormat(""), nullptr);
}

// A frame's circle to the nearest thousandth, from tools/derive_chart_cases.py. The 3-4-5
// frames in binary fractions have exact diagonals: 11.25 x 15 is 18.75 mm across, 12.5
// thousandths, a half that goes up, and so are 2.25 x 3 and 6.75 x 9.
TEST(SensorFormatsTest, AFramesCircleIsItsDiagonalOver1500ToTheNearestThousandth) {
  struct FrameCase {
    float width, height;
    std::uint64_t thousandths;
  };
  const FrameCase cases[] = {
      {36, 24, 29},    {23.5f, 15.6f, 19}, {8.8f, 6.6f, 7},  {0.75f, 0.75f, 1},
      {0.5f, 0.5f, 0}, {1000, 1000, 943},  {11.25f, 15, 13}, {2.25f, 3, 3},
      {6.75f, 9, 8},   {0.375f, 0.5f, 0},  {28.7f, 19, 23},  {44, 33, 37},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(FrameCircleThousandths(c.width, c.height), c.thousandths);
    EXPECT_EQ(FrameCircleThousandths(c.height, c.width), c.thousandths);
  }
}

}  // namespace
}  // namespace lumivant

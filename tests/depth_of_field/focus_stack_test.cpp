/*
 * Checks the frames of a focus stack, numbered by k from 1 at the far end, against digits worked
 * out separately. A test first gets the hyperfocal distance H, passes it with the near and far
 * limits to StackFramesFor, and reads single frames back through StackFrameAt, so the same H has
 * to go to both calls. In the expected digits, frame k is focused at H / (2k - 1) and is sharp
 * from H / 2k to H / (2k - 2), which for k = 1 is infinity.
 */
#include "depth_of_field/focus_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/error.h"
#include "depth_of_field/chart_text.h"
#include "depth_of_field/distance_unit.h"
#include "support/raised_code.h"

namespace lumivant {
namespace {

using testing::Digits;
using Texts = std::vector<std::string>;

// The frames of a stack, nearest first, as "focus near far" in `unit`. The expected digits come
// from tools/derive_chart_cases.py, which counts the frames one by one.
Texts FrameTexts(float H, const StackFrames& frames, DistanceUnit unit) {
  Texts texts;
  // Higher numbers lie nearer the camera, so counting down lists the nearest frame first. The
  // caller needs a stack whose nearest is set. Since k is unsigned, the loop ends only because
  // farthest is at least 1: with 0 the condition would always hold.
  for (std::uint64_t k = *frames.nearest; k >= frames.farthest; --k) {
    const StackFrame frame = StackFrameAt(H, k);
    texts.push_back(Digits(DistanceInUnit(frame.FocusDistance, unit)) + " " +
                    Digits(DistanceInUnit(frame.NearLimit, unit)) + " " +
                    (frame.FarLimit ? Digits(DistanceInUnit(*frame.FarLimit, unit)) : "INFINITY"));
  }
  return texts;
}

TEST(FocusStackTest, TheFewestFramesWhoseZonesMeet) {
  struct StackCase {
    const char* name;
    float focal_mm, aperture;
    // With nullopt, StackHyperfocalDistance picks the circle itself.
    std::optional<float> circle_mm;
    float near, far;  // far 0: to infinity
    DistanceUnit unit;
    Texts frames;
  };
  const StackCase cases[] = {
      {"60 inches to infinity",
       50,
       8,
       std::nullopt,
       60,
       0,
       DistanceUnit::Inches,
       {"60.42158 52.86889 70.49184", "84.59022 70.49184 105.7378", "140.9837 105.7378 211.4755",
        "422.9511 211.4755 INFINITY"}},
      // 211.4755 falls short of 240, so the last frame is the one that reaches infinity.
      {"60 to 240 inches",
       50,
       8,
       std::nullopt,
       60,
       240,
       DistanceUnit::Inches,
       {"60.42158 52.86889 70.49184", "84.59022 70.49184 105.7378", "140.9837 105.7378 211.4755",
        "422.9511 211.4755 INFINITY"}},
      // The nearest frame already reaches FAR.
      {"100 to 101 inches",
       50,
       8,
       std::nullopt,
       100,
       101,
       DistanceUnit::Inches,
       {"84.59022 70.49184 105.7378"}},
      {"beyond half the hyperfocal distance",
       50,
       8,
       std::nullopt,
       422.9511f,
       0,
       DistanceUnit::Inches,
       {"422.9511 211.4755 INFINITY"}},
      {"211.4755 to 1000 inches",
       50,
       8,
       std::nullopt,
       211.4755f,
       1000,
       DistanceUnit::Inches,
       {"140.9837 105.7378 211.4755", "422.9511 211.4755 INFINITY"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float H = StackHyperfocalDistance(c.focal_mm, c.aperture, c.circle_mm);
    // One H serves all the cases, as they differ only in their limits. For 60 inches, H / 2k first
    // drops to 60 or below at k = 4 (52.86889), hence four frames to infinity.
    EXPECT_EQ(Digits(H), "422.9511");
    const StackFrames frames =
        StackFramesFor(H, c.near, c.far > 0 ? std::optional<float>(c.far) : std::nullopt);
    ASSERT_TRUE(frames.nearest.has_value());
    EXPECT_EQ(FrameTexts(H, frames, c.unit), c.frames);
  }
}

TEST(FocusStackTest, InMetresWithACircle) {
  const float H = StackHyperfocalDistance(100, 8, 0.029f);
  EXPECT_EQ(Digits(DistanceInUnit(H, DistanceUnit::Metres)), "43.10345");
  // H / 2k reaches 0.5 m at k = 44, and H / (2k - 2) still covers 1 m at k = 22, so 44 - 22 + 1 =
  // 23 frames.
  const StackFrames frames = StackFramesFor(H, DistanceInInches(0.5f, DistanceUnit::Metres),
                                            DistanceInInches(1, DistanceUnit::Metres));
  const Texts texts = FrameTexts(H, frames, DistanceUnit::Metres);
  ASSERT_EQ(texts.size(), 23u);
  EXPECT_EQ(texts.front(), ".4954419 .4898119 .5012029");
  EXPECT_EQ(texts[11], ".66313 .6530825 .6734914");
  EXPECT_EQ(texts.back(), "1.002406 .9796238 1.026273");
}

TEST(FocusStackTest, CountsAreFoundWithoutListingTheFrames) {
  const float H = StackHyperfocalDistance(50, 8, std::nullopt);
  struct CountCase {
    float near;
    std::uint64_t frames;
  };
  // Around the edge of 200 frames, and far beyond it.
  const CountCase cases[] = {{1.0578f, 200}, {1.0573f, 201}, {0.001f, 211476}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.near);
    const StackFrames frames = StackFramesFor(H, c.near, std::nullopt);
    ASSERT_TRUE(frames.nearest.has_value());
    // Both ends count, hence the + 1. H / 2 / 1.0578 is about 199.9 and gives 200 frames; 1.0573
    // gives about 200.01, so one more is needed.
    EXPECT_EQ(*frames.nearest - frames.farthest + 1, c.frames);
  }
  // A near limit exactly at a frame's near limit is at or below it: that frame is the nearest.
  const float at_frame_3 = StackFrameAt(H, 3).NearLimit;
  EXPECT_EQ(StackFramesFor(H, at_frame_3, std::nullopt).nearest, 3u);
  // No frame comes that near.
  EXPECT_FALSE(StackFramesFor(H, 1e-30f, std::nullopt).nearest.has_value());
}

TEST(FocusStackTest, FramesMeetAndFaultsAreRaised) {
  const float H = StackHyperfocalDistance(50, 8, std::nullopt);
  for (std::uint64_t k = 2; k < 50; ++k) {
    SCOPED_TRACE(k);
    // The limits must be equal to the last bit, so neighbouring zones leave no gap. The loop
    // starts at 2 because frame 1 has no far limit.
    EXPECT_EQ(StackFrameAt(H, k).FarLimit, StackFrameAt(H, k - 1).NearLimit);
  }
  EXPECT_FALSE(StackFrameAt(H, 1).FarLimit.has_value());
  EXPECT_EQ(testing::RaisedCode([] { StackHyperfocalDistance(50, 0, std::nullopt); }),
            kDivisionByZero);
}

}  // namespace
}  // namespace lumivant

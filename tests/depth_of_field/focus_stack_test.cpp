#include "depth_of_field/focus_stack.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The expected digits come from tools/derive_chart_cases.py (thin_stack), which works the plan
// in exact arithmetic from the stored lens values.

constexpr std::size_t kKept = 1000;
constexpr std::uint64_t kCounted = 100000;

StackRequest Request(float focal_mm, float aperture, std::optional<float> circle_mm, float near,
                     std::optional<float> far, DistanceUnit unit, float overlap = 0) {
  return {focal_mm, aperture, circle_mm, DistanceInInches(near, unit), far, unit, overlap};
}

// Each frame as "focus near far step" in `unit`.
Texts FrameTexts(const StackPlan& plan, DistanceUnit unit) {
  const auto written = [unit](const std::optional<float>& inches, const char* none) {
    return inches ? Digits(DistanceInUnit(*inches, unit)) : std::string(none);
  };
  Texts texts;
  for (const StackFrame& frame : plan.frames) {
    texts.push_back(written(frame.FocusDistance, "") + " " + written(frame.NearLimit, "") + " " +
                    written(frame.FarLimit, "INFINITY") + " " + written(frame.Step, "-"));
  }
  return texts;
}

TEST(FocusStackTest, TheThinLensPlanFromNearToFar) {
  struct PlanCase {
    const char* name;
    StackRequest request;
    const char* hyperfocal;
    Texts frames;
  };
  const PlanCase cases[] = {
      {"60 inches to infinity, the 2-minute rule",
       Request(50, 8, std::nullopt, 60, std::nullopt, DistanceUnit::Inches),
       "424.9196",
       {"69.59328 60 82.83809 -", "102.5347 82.83809 134.5199 32.94144",
        "196.3398 134.5199 363.296 93.80507", "424.9196 212.4598 INFINITY 228.5798"}},
      // 363.296 reaches 240: the frame focused at H is not needed.
      {"60 to 240 inches",
       Request(50, 8, std::nullopt, 60, 240, DistanceUnit::Inches),
       "424.9196",
       {"69.59328 60 82.83809 -", "102.5347 82.83809 134.5199 32.94144",
        "196.3398 134.5199 363.296 93.80507"}},
      // Each zone begins half its predecessor's depth before that one's far limit.
      {"2 m to infinity, overlap 50 per cent",
       Request(50, 8, std::nullopt, 2, std::nullopt, DistanceUnit::Metres, 50),
       "10.79296",
       {"2.446073 2 3.148248 -", "3.369514 2.574124 4.876247 .9234407",
        "5.676054 3.725186 11.9169 2.30654", "10.79296 5.396479 INFINITY 5.116903"}},
      // Beyond H / 2 a single frame, focused at H.
      {"at half the hyperfocal distance",
       Request(50, 8, std::nullopt, 212.4598f, std::nullopt, DistanceUnit::Inches),
       "424.9196",
       {"424.9196 212.4598 INFINITY -"}},
      // Just short of it, a frame of its own first, whose far limit lies far out.
      {"short of half the hyperfocal distance",
       Request(50, 8, std::nullopt, 212.4597f, std::nullopt, DistanceUnit::Inches),
       "424.9196",
       {"424.9192 212.4597 4.98973E+08 -", "424.9196 212.4598 INFINITY 3.601799E-04"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        Digits(DistanceInUnit(StackHyperfocalDistance(c.request.FocalLengthMm, c.request.Aperture,
                                                      c.request.CircleOfConfusionMm),
                              c.request.Unit)),
        c.hyperfocal);
    const StackPlan plan = PlanFocusStack(c.request, kKept, kCounted);
    EXPECT_EQ(FrameTexts(plan, c.request.Unit), c.frames);
    EXPECT_EQ(plan.needed, c.frames.size());
    EXPECT_FALSE(plan.more_than_counted);
  }
}

// Closed and open ranges, with and without overlap: the frames, and where they meet.
TEST(FocusStackTest, EachZoneBeginsWhereThePreviousEnds) {
  struct MeetCase {
    const char* name;
    StackRequest request;
    std::size_t frames;
    const char* first;
    const char* last;
  };
  const MeetCase cases[] = {
      {"100 mm f/5.6 from 0.2 to 0.21 m",
       Request(100, 5.6f, 0.03f, 0.2f, 0.21f, DistanceUnit::Metres), 14, ".2003371 .2 .2006754 -",
       ".2097329 .2093469 .2101202 7.69162E-04"},
      {"100 mm f/8 from 0.5 to 1 m, full frame",
       Request(100, 8, 0.029f, 0.5f, 1, DistanceUnit::Metres), 26, ".5046944 .5 .5094779 -",
       "1.004884 .9842218 1.026432 4.040161E-02"},
      {"the same, overlap 20 per cent", Request(100, 8, 0.029f, 0.5f, 1, DistanceUnit::Metres, 20),
       32, ".5046944 .5 .5094779 -", "1.002559 .9819968 1.024001 3.270566E-02"},
      {"200 mm f/8 from 5 to 20 m, full frame",
       Request(200, 8, 0.029f, 5, 20, DistanceUnit::Metres), 14, "5.143358 5 5.295178 -",
       "21.14989 18.85842 24.07527 4.131096"},
      {"100 mm f/2.8 from 0.15 to 0.155 m",
       Request(100, 2.8f, 0.03f, 0.15f, 0.155f, DistanceUnit::Metres), 38,
       ".1500631 .15 .1501262 -", ".155041 .1549693 .1551127 1.43112E-04"},
      {"100 mm f/8 from 2.62 m to infinity",
       Request(100, 8, 0.03f, 2.62f, std::nullopt, DistanceUnit::Metres), 9,
       "2.78909 2.62 2.981511 -", "41.76667 20.88334 INFINITY 7.381525"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StackPlan plan = PlanFocusStack(c.request, kKept, kCounted);
    const Texts texts = FrameTexts(plan, c.request.Unit);
    ASSERT_EQ(texts.size(), c.frames);
    EXPECT_EQ(texts.front(), c.first);
    EXPECT_EQ(texts.back(), c.last);
    const auto written = [&](float inches) {
      return Digits(DistanceInUnit(inches, c.request.Unit));
    };
    const double share = c.request.OverlapPercent / 100;
    for (std::size_t k = 1; k < plan.frames.size(); ++k) {
      SCOPED_TRACE(k + 1);
      const StackFrame& previous = plan.frames[k - 1];
      const StackFrame& frame = plan.frames[k];
      ASSERT_TRUE(previous.FarLimit.has_value());
      if (!frame.FarLimit) {
        // The frame focused at H: it begins at H / 2, at or before the previous far limit.
        EXPECT_LE(frame.NearLimit, *previous.FarLimit);
        continue;
      }
      const double depth = *previous.FarLimit - previous.NearLimit;
      if (share == 0) {
        EXPECT_EQ(written(frame.NearLimit), written(*previous.FarLimit));
      } else {
        EXPECT_NEAR(*previous.FarLimit - frame.NearLimit, share * depth, 1e-5 * depth);
      }
      // Each step is the distance between the two focus distances.
      ASSERT_TRUE(frame.Step.has_value());
      EXPECT_NEAR(*frame.Step, frame.FocusDistance - previous.FocusDistance,
                  1e-6 * frame.FocusDistance);
    }
    // The last frame reaches the far end, the one before it does not.
    if (c.request.TypedFarLimit) {
      const auto reaches = [&](const StackFrame& frame) {
        return !frame.FarLimit ||
               DistanceInUnit(*frame.FarLimit, c.request.Unit) >= *c.request.TypedFarLimit;
      };
      EXPECT_TRUE(reaches(plan.frames.back()));
      if (plan.frames.size() > 1) {
        EXPECT_FALSE(reaches(plan.frames[plan.frames.size() - 2]));
      }
    }
  }
}

// A far end that lands on a frame's far limit as written is reached by that frame.
TEST(FocusStackTest, AFarEndOnAFarLimitNeedsNoFurtherFrame) {
  struct EndCase {
    float far;
    std::uint64_t frames;
  };
  const EndCase cases[] = {{0.2006754f, 1}, {0.2006755f, 2}, {0.2013577f, 2}, {0.2013578f, 3}};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.far);
    const StackPlan plan = PlanFocusStack(
        Request(100, 5.6f, 0.03f, 0.2f, c.far, DistanceUnit::Metres), kKept, kCounted);
    EXPECT_EQ(plan.needed, c.frames);
    EXPECT_EQ(plan.frames.size(), c.frames);
  }
}

// Frames past the ones kept are counted, up to the count's limit.
TEST(FocusStackTest, FramesPastTheKeptOnesAreCounted) {
  const StackRequest thousand =
      Request(100, 2.8f, 0.01f, 0.2333f, std::nullopt, DistanceUnit::Metres);
  const StackRequest more = Request(100, 2.8f, 0.01f, 0.2332f, std::nullopt, DistanceUnit::Metres);
  EXPECT_EQ(PlanFocusStack(thousand, kKept, kCounted).needed, 1000u);
  const StackPlan counted = PlanFocusStack(more, kKept, kCounted);
  EXPECT_EQ(counted.needed, 1001u);
  EXPECT_EQ(counted.frames.size(), kKept);
  EXPECT_FALSE(counted.more_than_counted);
  const StackPlan stopped = PlanFocusStack(more, 10, 500);
  EXPECT_TRUE(stopped.more_than_counted);
  EXPECT_EQ(stopped.needed, 500u);
  EXPECT_EQ(stopped.frames.size(), 10u);
  EXPECT_EQ(testing::RaisedCode([] { StackHyperfocalDistance(50, 0, std::nullopt); }),
            kDivisionByZero);
}

}  // namespace
}  // namespace lumivant

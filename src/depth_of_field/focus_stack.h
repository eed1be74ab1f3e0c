#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "depth_of_field/distance_unit.h"

namespace lumivant {

// A focus stack: frames whose zones of sharpness meet, from a near distance out to a far one or
// to infinity. With H the hyperfocal distance, frame k (1, 2, 3 ...) is focused at H / (2k - 1)
// and sharp from H / (2k) to H / (2k - 2), to infinity for frame 1, so each frame's far limit
// is the near limit of the frame beyond it. Every distance is one division of the stored H,
// stored; all in inches.
struct StackFrame {
  float FocusDistance;
  float NearLimit;
  std::optional<float> FarLimit;  // nothing for infinity (frame 1)
};

// The hyperfocal distance the stack is built on: D / c, with D the aperture's diameter in
// inches and c the angle of the circle of confusion (the two-minute rule without a diameter),
// as the chart's hyperfocal distance is worked. Raises "Division by zero" or "Overflow".
float StackHyperfocalDistance(float FocalLengthMm, float Aperture,
                              std::optional<float> CircleOfConfusionMm);

// Frame `k` (from 1) of the stack on `HyperfocalDistance`.
StackFrame StackFrameAt(float HyperfocalDistance, std::uint64_t k);

// The frames to take: from the nearest, the first k whose near limit is at or below `NearLimit`,
// back to frame 1, or, with `FarLimit`, to the first frame whose far limit reaches it. Where
// even frame 2^62 does not come near enough, `nearest` is nothing.
struct StackFrames {
  std::optional<std::uint64_t> nearest;
  std::uint64_t farthest = 1;
};
StackFrames StackFramesFor(float HyperfocalDistance, float NearLimit,
                           std::optional<float> FarLimit);

// A stack as it is written: what it was worked from, and its frames, nearest first.
struct FocusStackValues {
  float FocalLengthMm = 0;
  float Aperture = 0;
  std::optional<float> CircleOfConfusionMm = std::nullopt;  // the two-minute rule without it
  DistanceUnit Unit = DistanceUnit::Inches;                 // of written distances
  float HyperfocalDistance = 0;                             // inches
  std::vector<StackFrame> frames;
};

}  // namespace lumivant

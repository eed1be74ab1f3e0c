#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "depth_of_field/distance_unit.h"

namespace lumivant {

// A focus stack in the thin-lens model, which keeps the focal length f in the distances. With
// the hyperfocal distance H = f^2 / (N c) + f, a frame focused at s is sharp from
// s (H - f) / (H + s - 2f) to s (H - f) / (H - s), to infinity from s = H on. The first frame's
// near limit is the near end of the range; each next frame's near limit is the previous far
// limit, less the overlap's share of the previous zone's depth; a frame whose near limit would
// be H / 2 or beyond is focused at H and is the last. So the zones meet without a gap, and no
// range is covered by fewer frames. The plan ends with the first frame whose far limit, as
// written, reaches the far end.
//
// The plan is worked with a 64-bit significand from the stored focal length, aperture diameter
// and circle; only the written values are stored, each to single precision, all in inches.
struct StackFrame {
  float FocusDistance;
  float NearLimit;
  std::optional<float> FarLimit;  // nothing for infinity
  std::optional<float> Step;      // from the previous frame's focus distance; none for the first
};

// The lens and the range a stack is planned for.
struct StackRequest {
  float FocalLengthMm = 0;
  float Aperture = 0;
  std::optional<float> CircleOfConfusionMm = std::nullopt;  // the two-minute rule without it
  float NearLimit = 0;                                      // inches, beyond the focal length
  // The far end as typed in `Unit`, which a frame reaches when its far limit, written in `Unit`
  // with the chart's digits, is at or beyond it; nothing for infinity.
  std::optional<float> TypedFarLimit = std::nullopt;
  DistanceUnit Unit = DistanceUnit::Inches;
  float OverlapPercent = 0;  // 0 to 90
};

// The thin-lens hyperfocal distance D / c + f, as dof --thin-lens works it: D the aperture's
// diameter and f the focal length in inches, c the angle of the circle of confusion. Raises
// "Division by zero" or "Overflow".
float StackHyperfocalDistance(float FocalLengthMm, float Aperture,
                              std::optional<float> CircleOfConfusionMm);

// The frames of the plan, nearest first, at most `most_frames` of them; `needed` counts every
// frame the range needs up to `most_counted`, past which `more_than_counted` is set and the
// counting stops. Raises "Overflow" for a distance beyond the single range.
struct StackPlan {
  std::vector<StackFrame> frames;
  std::uint64_t needed = 0;
  bool more_than_counted = false;
};
StackPlan PlanFocusStack(const StackRequest& request, std::size_t most_frames,
                         std::uint64_t most_counted);

// A stack as it is written: what it was worked from, and its frames, nearest first.
struct FocusStackValues {
  float FocalLengthMm = 0;
  float Aperture = 0;
  std::optional<float> CircleOfConfusionMm = std::nullopt;  // the two-minute rule without it
  DistanceUnit Unit = DistanceUnit::Inches;                 // of written distances
  float HyperfocalDistance = 0;                             // inches
  float OverlapPercent = 0;
  std::vector<StackFrame> frames;
};

}  // namespace lumivant

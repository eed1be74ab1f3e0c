#include "depth_of_field/focus_stack.h"

#include "console/arithmetic.h"
#include "depth_of_field/circle_of_confusion.h"
#include "depth_of_field/optical_constants.h"

namespace lumivant {

namespace {

constexpr std::uint64_t kMostFrames = std::uint64_t{1} << 62;

float DividedBy(float HyperfocalDistance, std::uint64_t divisor) {
  return Store(Divide(HyperfocalDistance, Extended(divisor)));
}

// The least k in [low, high] for which `holds` is true, where `holds` is false below some k and
// true from it on; nothing where it is false all through.
template <typename Predicate>
std::optional<std::uint64_t> FirstHolding(std::uint64_t low, std::uint64_t high, Predicate holds) {
  if (!holds(high)) return std::nullopt;
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    if (holds(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

}  // namespace

float StackHyperfocalDistance(float FocalLengthMm, float Aperture,
                              std::optional<float> CircleOfConfusionMm) {
  const float FocalLengthIn = Store(Divide(FocalLengthMm, MM_PER_INCH));
  const float ApertureDiameter = Store(Divide(FocalLengthIn, Aperture));
  const Extended c = CircleOfConfusionAngle(CircleOfConfusionMm, FocalLengthMm);
  return Store(Divide(ApertureDiameter, c));
}

StackFrame StackFrameAt(float HyperfocalDistance, std::uint64_t k) {
  StackFrame frame{DividedBy(HyperfocalDistance, 2 * k - 1), DividedBy(HyperfocalDistance, 2 * k),
                   std::nullopt};
  if (k > 1) frame.FarLimit = DividedBy(HyperfocalDistance, 2 * k - 2);
  return frame;
}

// The near limits fall and the far limits fall as k grows, and each is one rounded division, so
// both searches can halve their range: a stack of millions of frames is found as fast as one.
StackFrames StackFramesFor(float HyperfocalDistance, float NearLimit,
                           std::optional<float> FarLimit) {
  StackFrames frames;
  frames.nearest = FirstHolding(1, kMostFrames, [&](std::uint64_t k) {
    return DividedBy(HyperfocalDistance, 2 * k) <= NearLimit;
  });
  if (!frames.nearest || !FarLimit) return frames;
  // Counting back from the nearest frame, the first whose zone reaches FarLimit is the highest k
  // whose far limit does: one below the least k whose far limit falls short of it (frame 1
  // reaches infinity). Past the nearest frame counts as short, so that the search ends there.
  const std::uint64_t nearest = *frames.nearest;
  const std::optional<std::uint64_t> first_short =
      FirstHolding(2, nearest + 1, [&](std::uint64_t k) {
        return k > nearest || DividedBy(HyperfocalDistance, 2 * k - 2) < *FarLimit;
      });
  frames.farthest = *first_short - 1;
  return frames;
}

}  // namespace lumivant

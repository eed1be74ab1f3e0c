#include "depth_of_field/focus_stack.h"

#include "console/arithmetic.h"
#include "console/entry_reader.h"
#include "console/format_number.h"
#include "depth_of_field/circle_of_confusion.h"
#include "depth_of_field/optical_constants.h"

namespace lumivant {

namespace {

// The lens's constants: f the focal length in inches, A = H - f = D / c, and H.
struct ThinLens {
  Extended f;
  Extended A;
  Extended H;

  // The focus distance whose near limit is n: n (H - 2f) / (H - f - n), for n below H / 2.
  Extended FocusFor(Extended n) const { return Divide(n * (A - f), A - n); }
  Extended Near(Extended s) const { return Divide(s * A, A + s - f); }
  // For s below H.
  Extended Far(Extended s) const { return Divide(s * A, H - s); }
};

ThinLens LensOf(const StackRequest& request) {
  const float FocalLengthIn = Store(Divide(request.FocalLengthMm, MM_PER_INCH));
  const float ApertureDiameter = Store(Divide(FocalLengthIn, request.Aperture));
  const Extended c = CircleOfConfusionAngle(request.CircleOfConfusionMm, request.FocalLengthMm);
  const Extended A = Divide(ApertureDiameter, c);
  return {FocalLengthIn, A, A + FocalLengthIn};
}

// The far limit as the text writes it, read back as a typed number is read: the value a user
// who types what the plan shows gets.
float AsWritten(float inches, DistanceUnit unit) {
  return ReadNumberEntry(FormatNumber(DistanceInUnit(inches, unit))).value;
}

}  // namespace

float StackHyperfocalDistance(float FocalLengthMm, float Aperture,
                              std::optional<float> CircleOfConfusionMm) {
  return Store(LensOf({FocalLengthMm, Aperture, CircleOfConfusionMm}).H);
}

StackPlan PlanFocusStack(const StackRequest& request, std::size_t most_frames,
                         std::uint64_t most_counted) {
  const ThinLens lens = LensOf(request);
  const Extended half = Divide(lens.H, 2);
  const Extended overlap = Divide(Extended{request.OverlapPercent}, 100);
  StackPlan plan;
  std::optional<Extended> previous_focus;
  Extended target = request.NearLimit;
  const auto add = [&](Extended focus, Extended near, std::optional<Extended> far) {
    ++plan.needed;
    if (plan.frames.size() >= most_frames) return;
    StackFrame frame{Store(focus), Store(near), std::nullopt, std::nullopt};
    if (far) frame.FarLimit = Store(*far);
    if (previous_focus) frame.Step = Store(focus - *previous_focus);
    plan.frames.push_back(frame);
  };
  for (;;) {
    if (plan.needed >= most_counted) {
      plan.more_than_counted = true;
      return plan;
    }
    if (target >= half) {
      // Focused at H, sharp from H / 2 to infinity: nothing lies beyond.
      add(lens.H, half, std::nullopt);
      return plan;
    }
    const Extended focus = lens.FocusFor(target);
    const Extended near = lens.Near(focus);
    const Extended far = lens.Far(focus);
    add(focus, near, far);
    if (request.TypedFarLimit && AsWritten(Store(far), request.Unit) >= *request.TypedFarLimit) {
      return plan;
    }
    previous_focus = focus;
    target = far - overlap * (far - near);
  }
}

}  // namespace lumivant

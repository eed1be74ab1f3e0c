/*
 * Weighs diffraction blur, which grows with the f-number, against defocus blur, which shrinks with
 * it, rounding only stored results.
 */
#include "depth_of_field/diffraction.h"

#include "console/arithmetic.h"
#include "depth_of_field/optical_constants.h"

namespace lumivant {

float AiryDiscMm(float Aperture) {
  return Store(Extended{Aperture} * AIRY_MM_PER_F_NUMBER);
}

bool DiffractionLimited(float Aperture, float CircleOfConfusionMm) {
  // An equal disc does not count; against 0.029 mm, f/22 gives 0.0295 and is limited.
  return AiryDiscMm(Aperture) > CircleOfConfusionMm;
}

LeastBlur LeastTotalBlur(float FocalLengthIn, float NearLimit, float FarLimit,
                         float FocusDistance) {
  const Extended f = FocalLengthIn;
  const Extended n = NearLimit;
  const Extended F = FarLimit;
  const Extended s = FocusDistance;
  // In inches, then in millimetres: f^2 over a distance is a length.
  const Extended K = Divide(f * f * (F - n), (s - f) * (F + n)) * MM_PER_INCH;
  const Extended airy = AIRY_MM_PER_F_NUMBER;
  // All three come from the unrounded K: 0.1342 gives f/10 and about 0.019 mm.
  return {Store(K), Store(SquareRoot(Divide(K, airy))), Store(SquareRoot(2 * K * airy))};
}

}  // namespace lumivant

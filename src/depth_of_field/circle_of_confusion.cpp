/*
 * Converts the circle of confusion between angle and diameter, falling back on COC_ANGLE when no
 * diameter is given.
 */
#include "depth_of_field/circle_of_confusion.h"

#include "console/arithmetic.h"
#include "depth_of_field/optical_constants.h"

namespace lumivant {

float CircleOfConfusionAngle(std::optional<float> CircleOfConfusionMm, float FocalLengthMm) {
  if (!CircleOfConfusionMm) return COC_ANGLE;
  // A 0.05 mm circle gives 0.001 at 50 mm and 0.0005 at 100 mm.
  return Store(Divide(*CircleOfConfusionMm, FocalLengthMm));
}

}  // namespace lumivant

namespace lumivant {

float CircleOfConfusionDiameterMm(std::optional<float> CircleOfConfusionMm, float FocalLengthMm) {
  if (CircleOfConfusionMm) return *CircleOfConfusionMm;
  // Extended keeps the product unrounded to single until Store.
  return Store(Extended{COC_ANGLE} * FocalLengthMm);
}

}  // namespace lumivant

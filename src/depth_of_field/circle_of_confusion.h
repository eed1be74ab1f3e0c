#pragma once

#include <optional>

namespace lumivant {

// The angle in radians that the permissible circle of confusion subtends at the lens. Without a
// diameter it is the two-minutes-of-arc rule, COC_ANGLE; with a diameter in millimetres it is
// that diameter over the focal length, stored once, so that the circle stays the same size
// whatever the lens. Raises "Division by zero" for a focal length of 0 with a diameter.
float CircleOfConfusionAngle(std::optional<float> CircleOfConfusionMm, float FocalLengthMm);

}  // namespace lumivant

namespace lumivant {

// The circle of confusion as a diameter in millimetres: the one given, or under the two-minute
// rule COC_ANGLE times the focal length, stored.
float CircleOfConfusionDiameterMm(std::optional<float> CircleOfConfusionMm, float FocalLengthMm);

}  // namespace lumivant

#pragma once

#include <optional>
#include <vector>

#include "console/output.h"
#include "depth_of_field/distance_unit.h"

namespace lumivant {

// What one pass of the feature typed and computed, every value as stored.
struct RequiredApertureValues {
  float FocalLengthMm = 0;
  float DesiredNearLimit = 0;  // inches
  float DesiredFarLimit = 0;   // inches
  float FocalLengthIn = 0;
  float FocusDistance = 0;     // inches
  float RequiredAperture = 0;  // f-number
  // How the command line may show it; the screens keep inches and the two-minute rule.
  DistanceUnit Unit = DistanceUnit::Inches;  // of the distances in the result lines
  // A diameter in millimetres in place of the two-minute rule.
  std::optional<float> CircleOfConfusionMm = std::nullopt;
  // The desired limits as they were typed in Unit, written as read rather than converted to
  // inches and back; the screens type inches and leave them empty.
  std::optional<float> TypedNearLimit = std::nullopt;
  std::optional<float> TypedFarLimit = std::nullopt;
};

// A desired limit as the result writes it: as typed where it was, else converted to Unit.
float WrittenLimit(const RequiredApertureValues& values, float inches,
                   const std::optional<float>& typed);

// The distance to focus on (the harmonic mean of the two limits) and the f-number that makes
// the near limit of the depth-of-field chart fall on the desired near limit. Nothing is checked:
// limits that add up to 0 or a far limit of 0 raise "Division by zero", a near limit of 0 with
// another far limit is 0 / 0 ("Overflow"), and so is a stored value beyond the single range.
// The limits are in inches. A circle of confusion given as a diameter takes the place of the
// two-minute rule; with it, a focal length of 0 raises "Division by zero".
RequiredApertureValues ComputeRequiredAperture(
    float FocalLengthMm, float DesiredNearLimit, float DesiredFarLimit,
    std::optional<float> CircleOfConfusionMm = std::nullopt);

// The five result lines from row 10, the choices under them, and "Select:" on row 20 with the
// cursor after it. Clears the screen first.
void DrawResultScreen(Output& out, const RequiredApertureValues& values);

// The printed result: an empty line, then the five result lines from column 1, and a line that
// names the circle of confusion where it was given as a diameter. Each element is
// one printer statement, sent again whole after a device fault or an out-of-paper report.
std::vector<Statement> RequiredAperturePrinterCopy(const RequiredApertureValues& values);

}  // namespace lumivant

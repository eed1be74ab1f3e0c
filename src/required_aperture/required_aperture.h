#pragma once

#include <vector>

#include "console/output.h"

namespace lumivant {

// What one pass of the feature typed and computed, every value as stored.
struct RequiredApertureValues {
  float FocalLengthMm = 0;
  float DesiredNearLimit = 0;  // inches
  float DesiredFarLimit = 0;   // inches
  float FocalLengthIn = 0;
  float FocusDistance = 0;     // inches
  float RequiredAperture = 0;  // f-number
};

// The distance to focus on (the harmonic mean of the two limits) and the f-number that makes
// the near limit of the depth-of-field chart fall on the desired near limit. Nothing is checked:
// limits that add up to 0 or a far limit of 0 raise "Division by zero", a near limit of 0 with
// another far limit is 0 / 0 ("Overflow"), and so is a stored value beyond the single range.
RequiredApertureValues ComputeRequiredAperture(float FocalLengthMm, float DesiredNearLimit,
                                               float DesiredFarLimit);

// The five result lines from row 10, the choices under them, and "Select:" on row 20 with the
// cursor after it. Clears the screen first.
void DrawResultScreen(Output& out, const RequiredApertureValues& values);

// The printed result: an empty line, then the five result lines from column 1. Each element is
// one printer statement, sent again whole after a device fault or an out-of-paper report.
std::vector<Statement> RequiredAperturePrinterCopy(const RequiredApertureValues& values);

}  // namespace lumivant

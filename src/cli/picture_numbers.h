#pragma once

#include <optional>
#include <string>

#include "depth_of_field/depth_of_field_drawing.h"

namespace lumivant {

// Numbers as the pictures write them for a reader, where the printouts keep the program's own
// number text.

// The chart's digits with a 0 before a leading point: "0.2", "-0.5", "0.03", "112.7992".
std::string PictureDigits(float value);

// The value rounded to 3 significant digits from its exact value, ties to even, with trailing
// zeros after the point left out and a 0 before it: "47.7", "1880", "0.298", "2.5"; in exponent
// notation from 10 000 000 up and below 0.001 ("1.23E+08", "4.5E-04").
std::string ThreeSignificantDigits(double value);

// The circle of confusion as a picture's heading names it: "0.03 mm", or "2 minutes of arc at the
// lens" without a diameter.
std::string CircleWords(const std::optional<float>& CircleOfConfusionMm);

// The apertures' series as a picture's heading names it: "full stops", "third stops as marked".
std::string StopWords(const DepthOfFieldValues& values);

}  // namespace lumivant

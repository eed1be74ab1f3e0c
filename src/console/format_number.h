#pragma once

#include <string>

namespace lumivant {

// The text of a single-precision value: a sign position ("-" or a blank), at most seven
// significant digits, no "0" before the point, and exponent notation ("1E+07", "1.5E-07")
// outside the plain range. Computed from the exact value of the float.
std::string FormatNumber(float value);

}  // namespace lumivant

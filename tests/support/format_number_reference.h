#pragma once

#include <string>

namespace lumivant::testing {

// The text of a value as FormatNumber gives it, worked out the long way: every decimal digit of
// the float's exact value, then the two roundings on those digits. Slow and plain, kept to check
// the fast FormatNumber against.
std::string ReferenceFormatNumber(float value);

}  // namespace lumivant::testing

#pragma once

#include <string>
#include <string_view>

namespace lumivant {

// A length or a place in a picture, to the hundredth of a unit: finer than any renderer shows,
// and the same text on every machine.
std::string SvgNumber(double value);

// Text for an SVG element or attribute, with the characters that markup gives a meaning to
// written as entities.
std::string SvgEscaped(std::string_view text);

}  // namespace lumivant

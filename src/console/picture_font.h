#pragma once

#include <array>
#include <cstdint>

namespace lumivant {

// One character of the graphics mode: 8 rows of 8 pixels, top row first, the most significant
// bit the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

// The program's own 8 x 8 font for the text of the graphics mode. It draws the printable codes
// 32 to 126; every other code shows as a hollow box, so that a character the font lacks is
// seen rather than lost.
const Glyph& GlyphOf(std::uint8_t code);

}  // namespace lumivant

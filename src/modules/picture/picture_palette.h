#pragma once

#include <array>
#include <cstdint>

namespace lumivant {

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// How the four colours of the graphics mode look wherever the program shows its picture (the
// terminal, the PNG file): 0 black, 1 steel blue, 2 amber, 3 warm white.
inline constexpr std::array<Rgb, 4> kPictureColours = {{
    {0x00, 0x00, 0x00},
    {0x2E, 0x6D, 0xB4},
    {0xF0, 0xA0, 0x30},
    {0xF4, 0xF1, 0xE6},
}};

}  // namespace lumivant

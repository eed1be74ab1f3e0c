#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lumivant {

// A camera format by name, with the circle of confusion that suits it: the frame's diagonal
// over 1500, to 3 decimals, in millimetres.
struct SensorFormat {
  std::string_view name;   // "full-frame", "aps-c", "m43" ...
  std::string_view frame;  // the frame in millimetres, "36 x 24"
  float CircleOfConfusionMm;
  float FrameWidthMm;  // the longer side, along which a picture is seen landscape
};

// Every format: the small ones from full frame down, then medium and large format
// (full-frame, aps-h, aps-c, aps-c-canon, m43, 1-inch, 44x33, 645, 6x6, 6x7, 4x5).
std::span<const SensorFormat> SensorFormats();

// The format of that name in any case ("Full-Frame", "APS-C"), or null.
const SensorFormat* FindSensorFormat(std::string_view name);

// The circle of confusion of a frame of `WidthMm` by `HeightMm` in thousandths of a millimetre:
// its diagonal over 1500, rounded to the nearest thousandth (a half up), as the table's circles
// are.
std::uint64_t FrameCircleThousandths(float WidthMm, float HeightMm);

}  // namespace lumivant

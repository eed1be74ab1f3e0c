#include "depth_of_field/sensor_formats.h"

#include <array>

namespace lumivant {

namespace {

// Each circle is the single nearest to its decimal, as --coc would read it.
// clang-format off
constexpr std::array<SensorFormat, 9> kSensorFormats = {{
    {"full-frame",  "36 x 24",     0.029f},
    {"aps-c",       "23.6 x 15.6", 0.019f},
    {"aps-c-canon", "22.3 x 14.9", 0.018f},
    {"m43",         "17.3 x 13",   0.014f},
    {"1-inch",      "13.2 x 8.8",  0.011f},
    {"645",         "56 x 41.5",   0.046f},
    {"6x6",         "56 x 56",     0.053f},
    {"6x7",         "56 x 70",     0.060f},
    {"4x5",         "97 x 120",    0.103f},
}};
// clang-format on

}  // namespace

std::span<const SensorFormat> SensorFormats() {
  return kSensorFormats;
}

const SensorFormat* FindSensorFormat(std::string_view name) {
  for (const SensorFormat& format : kSensorFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

}  // namespace lumivant

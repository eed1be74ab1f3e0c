#include "depth_of_field/sensor_formats.h"

#include <array>
#include <cmath>

namespace lumivant {

namespace {

// Each circle is the single nearest to its decimal, as --coc would read it.
// clang-format off
constexpr std::array<SensorFormat, 11> kSensorFormats = {{
    {"full-frame",  "36 x 24",     0.029f, 36},
    {"aps-h",       "28.7 x 19",   0.023f, 28.7f},
    {"aps-c",       "23.6 x 15.6", 0.019f, 23.6f},
    {"aps-c-canon", "22.3 x 14.9", 0.018f, 22.3f},
    {"m43",         "17.3 x 13",   0.014f, 17.3f},
    {"1-inch",      "13.2 x 8.8",  0.011f, 13.2f},
    {"44x33",       "44 x 33",     0.037f, 44},
    {"645",         "56 x 41.5",   0.046f, 56},
    {"6x6",         "56 x 56",     0.053f, 56},
    {"6x7",         "56 x 70",     0.060f, 70},
    {"4x5",         "97 x 120",    0.103f, 120},
}};
// clang-format on

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameInAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const SensorFormat> SensorFormats() {
  return kSensorFormats;
}

const SensorFormat* FindSensorFormat(std::string_view name) {
  for (const SensorFormat& format : kSensorFormats) {
    if (SameInAnyCase(format.name, name)) return &format;
  }
  return nullptr;
}

std::uint64_t FrameCircleThousandths(float WidthMm, float HeightMm) {
  // The thousandths of diagonal / 1500 are diagonal / 1.5, and the whole number t nearest to it,
  // a half going up, is the one with (1.5 t - 0.75)^2 <= diagonal^2 < (1.5 t + 0.75)^2. The
  // squares of singles are exact in long double, so the comparisons are too, but for the sum of
  // two squares of very different sizes.
  const long double square =
      static_cast<long double>(WidthMm) * WidthMm + static_cast<long double>(HeightMm) * HeightMm;
  const auto below = [](long double t) { return 1.5L * t - 0.75L; };
  const auto above = [](long double t) { return 1.5L * t + 0.75L; };
  long double t = std::floor(std::sqrt(square) / 1.5L + 0.5L);
  while (t > 0 && below(t) * below(t) > square) t -= 1;
  while (above(t) * above(t) <= square) t += 1;
  return static_cast<std::uint64_t>(t);
}

}  // namespace lumivant

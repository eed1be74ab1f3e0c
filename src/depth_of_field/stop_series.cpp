#include "depth_of_field/stop_series.h"

#include "console/arithmetic.h"
#include "console/entry_reader.h"
#include "console/format_number.h"

namespace lumivant {

namespace {

float FullStop(float StopCount) {
  const Extended power = ScaleByPowerOfTwo(1, static_cast<int>(StopCount));
  return Store(SquareRoot(Divide(power, 2)));
}

// The exponent (k - 1) / (2n) split into whole doublings and a fraction below 1: the power of
// the fraction alone is accurate to the extended type's last place, the doublings are exact,
// so rounding once to single precision gives the single nearest to the true value.
float PartStop(float StopCount, int RowsPerStop) {
  const long steps = static_cast<long>(StopCount) - 1;
  const long per_doubling = 2L * RowsPerStop;
  const long doublings = steps / per_doubling;
  const long remainder = steps % per_doubling;
  const Extended fraction = TwoToThe(Extended(remainder) / Extended(per_doubling));
  return Store(ScaleByPowerOfTwo(fraction, static_cast<int>(doublings)));
}

}  // namespace

float ApertureSeriesMember(float StopCount, int RowsPerStop) {
  if (RowsPerStop <= 1) return FullStop(StopCount);
  return PartStop(StopCount, RowsPerStop);
}

}  // namespace lumivant

namespace lumivant {

namespace {

// clang-format off
constexpr float kMarkedFullStops[] = {
    1, 1.4f, 2, 2.8f, 4, 5.6f, 8, 11, 16, 22, 32, 45, 64, 90, 128};
constexpr float kMarkedHalfStops[] = {
    1, 1.2f, 1.4f, 1.7f, 2, 2.4f, 2.8f, 3.3f, 4, 4.8f, 5.6f, 6.7f, 8, 9.5f, 11, 13, 16, 19, 22, 27,
    32, 38, 45, 54, 64, 76, 90, 107, 128};
constexpr float kMarkedThirdStops[] = {
    1, 1.1f, 1.2f, 1.4f, 1.6f, 1.8f, 2, 2.2f, 2.5f, 2.8f, 3.2f, 3.5f, 4, 4.5f, 5, 5.6f, 6.3f, 7.1f,
    8, 9, 10, 11, 13, 14, 16, 18, 20, 22, 25, 29, 32, 36, 40, 45, 51, 57, 64, 72, 80, 90, 102,
    114, 128};
// clang-format on

}  // namespace

std::optional<float> SettableStop(float Aperture) {
  const float written = ReadNumberEntry(FormatNumber(Aperture)).value;
  for (float stop : kMarkedThirdStops) {
    if (stop >= written) return stop;
  }
  return std::nullopt;
}

std::span<const float> MarkedApertureSeries(int RowsPerStop) {
  if (RowsPerStop == 2) return kMarkedHalfStops;
  if (RowsPerStop == 3) return kMarkedThirdStops;
  return kMarkedFullStops;
}

}  // namespace lumivant

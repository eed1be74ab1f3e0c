#include "depth_of_field/stop_series.h"

#include "console/arithmetic.h"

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

#pragma once

// The portable extended type next to the processor's long double, bit for bit: for the checks
// that the two agree, which run where long double is the x87 format.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "console/portable_extended.h"

namespace lumivant::x87 {

inline constexpr bool kAvailable =
    std::numeric_limits<long double>::digits == 64 && sizeof(long double) <= 16;

// A bit pattern both types read alike: the leading bit of the significand is set exactly when
// the exponent is not zero (x87 processors treat other patterns as invalid or unusual).
inline PortableExtended Canonical(std::uint16_t sign_exponent, std::uint64_t significand) {
  const std::uint64_t leading = std::uint64_t{1} << 63;
  significand = (sign_exponent & 0x7FFF) == 0 ? significand & ~leading : significand | leading;
  return PortableExtended::FromBits(sign_exponent, significand);
}

inline long double ToLongDouble(PortableExtended value) {
  unsigned char bytes[16] = {};
  const std::uint64_t significand = value.Significand();
  const std::uint16_t sign_exponent = value.SignExponent();
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  long double result;
  std::memcpy(&result, bytes, sizeof result);
  return result;
}

inline PortableExtended FromLongDouble(long double value) {
  unsigned char bytes[16] = {};
  std::memcpy(bytes, &value, sizeof value);
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&sign_exponent, bytes + 8, 2);
  return PortableExtended::FromBits(sign_exponent, significand);
}

// The same bits, or both not a number (whose payloads the program never looks at).
inline bool Same(PortableExtended portable, long double native) {
  const PortableExtended expected = FromLongDouble(native);
  if (std::isnan(native)) return portable.IsNan();
  return portable.SignExponent() == expected.SignExponent() &&
         portable.Significand() == expected.Significand();
}

template <typename Float>
bool SameFloat(Float portable, Float native) {
  if (std::isnan(native)) return std::isnan(portable);
  return std::memcmp(&portable, &native, sizeof native) == 0;
}

inline std::string Describe(PortableExtended value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace lumivant::x87

#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>

namespace lumivant {

// A binary floating-point number with a 64-bit significand whose leading bit is explicit and a
// 15-bit exponent: the extended format of x86 processors, bit for bit, with every operation
// rounded once to nearest, ties to even, as that processor does with 64-bit precision. It
// stands in for long double on machines whose long double is another format, so that every
// expression rounds alike on every machine.
class PortableExtended {
 public:
  constexpr PortableExtended() = default;
  // Exact: every float, double and 64-bit integer has a value of this type. Implicit, as for
  // long double, so that expressions read alike with either type; a long double itself is
  // refused, as its value would not always fit.
  PortableExtended(float value);
  PortableExtended(double value);
  template <std::integral Integer>
  PortableExtended(Integer value)
      : PortableExtended(FromInteger(value < 0, value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                          : static_cast<std::uint64_t>(value))) {}

  // Rounded to nearest, ties to even; beyond the range an infinity.
  explicit operator float() const;
  explicit operator double() const;

  // The x87 layout: sign and biased exponent in 16 bits, the significand in 64.
  static constexpr PortableExtended FromBits(std::uint16_t sign_exponent,
                                             std::uint64_t significand) {
    return PortableExtended(sign_exponent, significand);
  }
  constexpr std::uint16_t SignExponent() const { return sign_exponent_; }
  constexpr std::uint64_t Significand() const { return significand_; }

  // significand * 10^exponent, rounded once.
  static PortableExtended FromDecimal(std::uint64_t significand, std::int64_t exponent);

  bool IsNan() const;
  bool IsInfinite() const;
  bool IsNegative() const { return (sign_exponent_ & 0x8000u) != 0; }

  friend PortableExtended operator-(PortableExtended value) {
    value.sign_exponent_ ^= 0x8000u;
    return value;
  }
  friend PortableExtended operator+(PortableExtended value) { return value; }
  friend PortableExtended operator+(PortableExtended a, PortableExtended b) { return Add(a, b); }
  friend PortableExtended operator-(PortableExtended a, PortableExtended b) { return Add(a, -b); }
  friend PortableExtended operator*(PortableExtended a, PortableExtended b) {
    return Multiply(a, b);
  }
  friend PortableExtended operator/(PortableExtended a, PortableExtended b) { return Divide(a, b); }
  PortableExtended& operator+=(PortableExtended other) { return *this = *this + other; }
  PortableExtended& operator-=(PortableExtended other) { return *this = *this - other; }
  PortableExtended& operator*=(PortableExtended other) { return *this = *this * other; }
  PortableExtended& operator/=(PortableExtended other) { return *this = *this / other; }

  friend bool operator==(PortableExtended a, PortableExtended b) { return Compare(a, b) == 0; }
  friend std::partial_ordering operator<=>(PortableExtended a, PortableExtended b) {
    return Compare(a, b);
  }

  // Rounded once; the square root of a negative number is not a number.
  friend PortableExtended Sqrt(PortableExtended value) { return SquareRootOf(value); }
  // 2^exponent, to within a unit or two in the last place.
  friend PortableExtended Exp2(PortableExtended exponent) { return PowerOfTwo(exponent); }
  // value * 2^exponent, rounded once where it leaves the range.
  friend PortableExtended Ldexp(PortableExtended value, int exponent) {
    return Scale(value, exponent);
  }

  // Exact, as sign, hexadecimal significand and binary exponent: 0x8000000000000000p-63 is 1.
  friend std::ostream& operator<<(std::ostream& out, PortableExtended value);

 private:
  constexpr PortableExtended(std::uint16_t sign_exponent, std::uint64_t significand)
      : sign_exponent_(sign_exponent), significand_(significand) {}

  static PortableExtended FromInteger(bool negative, std::uint64_t magnitude);
  static PortableExtended Add(PortableExtended a, PortableExtended b);
  static PortableExtended Multiply(PortableExtended a, PortableExtended b);
  static PortableExtended Divide(PortableExtended a, PortableExtended b);
  static PortableExtended SquareRootOf(PortableExtended value);
  static PortableExtended Scale(PortableExtended value, int exponent);
  static PortableExtended PowerOfTwo(PortableExtended exponent);
  static std::partial_ordering Compare(PortableExtended a, PortableExtended b);

  std::uint16_t sign_exponent_ = 0;
  std::uint64_t significand_ = 0;
};

}  // namespace lumivant

template <>
class std::numeric_limits<lumivant::PortableExtended> {
  using T = lumivant::PortableExtended;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = false;
  static constexpr std::float_denorm_style has_denorm = std::denorm_present;
  static constexpr std::float_round_style round_style = std::round_to_nearest;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;

  static constexpr T min() { return T::FromBits(0x0001, 0x8000000000000000u); }
  static constexpr T max() { return T::FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFFu); }
  static constexpr T lowest() { return T::FromBits(0xFFFE, 0xFFFFFFFFFFFFFFFFu); }
  static constexpr T epsilon() { return T::FromBits(0x3FFF - 63, 0x8000000000000000u); }
  static constexpr T denorm_min() { return T::FromBits(0x0000, 1); }
  static constexpr T infinity() { return T::FromBits(0x7FFF, 0x8000000000000000u); }
  static constexpr T quiet_NaN() { return T::FromBits(0x7FFF, 0xC000000000000000u); }
};

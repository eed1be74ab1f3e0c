#include "console/portable_extended.h"

#include <array>
#include <bit>
#include <cmath>
#include <ostream>
#include <utility>

#include "console/bit_cast.h"
#include "console/portable_extended_rounding.h"

namespace lumivant {

namespace {

constexpr int kExponentBias = 16383;
constexpr std::uint16_t kMaxBiased = 0x7FFF;
constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
// Set in every not-a-number this type makes.
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
// A finite value is significand * 2^exponent; the exponent of a denormal, and of the smallest
// normal numbers.
constexpr int kDenormalExponent = 1 - kExponentBias - 63;

enum class Kind { Zero, Finite, Infinite, NotANumber };

// A value taken apart: significand * 2^exponent for a finite one.
struct Parts {
  Kind kind;
  bool negative;
  int exponent;
  std::uint64_t significand;
};

Parts Unpack(std::uint16_t sign_exponent, std::uint64_t significand) {
  const bool negative = (sign_exponent & 0x8000u) != 0;
  const int biased = sign_exponent & kMaxBiased;
  if (biased == kMaxBiased) {
    const bool nan = (significand << 1) != 0;
    return {nan ? Kind::NotANumber : Kind::Infinite, negative, 0, significand};
  }
  if (significand == 0) return {Kind::Zero, negative, 0, 0};
  const int exponent = biased == 0 ? kDenormalExponent : biased - kExponentBias - 63;
  return {Kind::Finite, negative, exponent, significand};
}

// The leading bit moved to bit 63.
void Normalize(Parts& parts) {
  const int shift = std::countl_zero(parts.significand);
  parts.significand <<= shift;
  parts.exponent -= shift;
}

int LeadingZeros(Uint128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high)
                   : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

}  // namespace

PortableExtended PortableExtended::FromInteger(bool negative, std::uint64_t magnitude) {
  const std::uint16_t sign = negative ? 0x8000u : 0;
  if (magnitude == 0) return PortableExtended(sign, 0);
  const int shift = std::countl_zero(magnitude);
  return PortableExtended(static_cast<std::uint16_t>(sign | (kExponentBias + 63 - shift)),
                          magnitude << shift);
}

namespace {

PortableExtended Zero(bool negative) {
  return PortableExtended::FromBits(negative ? 0x8000u : 0, 0);
}
PortableExtended Infinity(bool negative) {
  return PortableExtended::FromBits(negative ? 0xFFFFu : 0x7FFFu, kLeadingBit);
}
// The one the processor makes of an invalid operation.
PortableExtended NotANumber() {
  return PortableExtended::FromBits(0xFFFFu, kLeadingBit | kQuietBit);
}

// The bits of a binary format of `precision` significand bits (the leading one implicit) and
// the given exponent bias, rounded once. A not-a-number keeps the top of its payload and is
// quiet, as Widen reads one.
template <typename Bits, int kPrecision, int kBias>
Bits Narrow(Parts parts) {
  constexpr int kWidth = static_cast<int>(sizeof(Bits)) * 8;
  constexpr Bits kFraction = (Bits{1} << (kPrecision - 1)) - 1;
  constexpr Bits kInfinity = ~Bits{0} >> 1 & ~kFraction;
  const Bits sign = parts.negative ? Bits{1} << (kWidth - 1) : 0;
  switch (parts.kind) {
    case Kind::Zero:
      return sign;
    case Kind::Infinite:
      return sign | kInfinity;
    case Kind::NotANumber:
      return sign | kInfinity | (kFraction & ~(kFraction >> 1)) |
             (static_cast<Bits>(parts.significand >> (64 - kPrecision)) & (kFraction >> 1));
    case Kind::Finite:
      break;
  }
  Normalize(parts);
  int leading = parts.exponent + 63;  // the power of two of the leading bit
  if (leading > kBias) return sign | kInfinity;

  int shift = 64 - kPrecision;
  if (leading < 1 - kBias) shift += 1 - kBias - leading;
  const Uint128 wide = Uint128{parts.significand} << 64;
  // The kept bits, and the dropped ones as a fraction of 2^128 of one unit kept.
  const int total = 64 + shift;
  const Uint128 kept = total >= 128 ? 0 : wide >> total;
  // Beyond 128, what is dropped is below half a unit: any such fraction rounds alike.
  const Uint128 dropped = total > 128 ? 1 : total == 128 ? wide : wide << (128 - total);
  constexpr Uint128 kHalf = Uint128{1} << 127;
  auto value = static_cast<Bits>(kept);
  if (dropped > kHalf || (dropped == kHalf && (value & 1) != 0)) ++value;

  if (leading < 1 - kBias) return sign | value;  // a denormal, or the smallest normal number
  if (value >> kPrecision != 0) {
    value >>= 1;
    ++leading;
    if (leading > kBias) return sign | kInfinity;
  }
  return sign | static_cast<Bits>(Bits(leading + kBias) << (kPrecision - 1)) | (value & kFraction);
}

// A float or double taken apart, from its bits.
template <typename Bits, int kPrecision, int kBias>
PortableExtended Widen(Bits bits) {
  constexpr int kWidth = static_cast<int>(sizeof(Bits)) * 8;
  constexpr Bits kFraction = (Bits{1} << (kPrecision - 1)) - 1;
  const bool negative = (bits >> (kWidth - 1)) != 0;
  const int biased =
      static_cast<int>((bits >> (kPrecision - 1)) & ((Bits{1} << (kWidth - kPrecision)) - 1));
  const Bits fraction = bits & kFraction;
  if (biased == (1 << (kWidth - kPrecision)) - 1) {
    if (fraction == 0) return Infinity(negative);
    const std::uint64_t payload = std::uint64_t{fraction} << (64 - kPrecision);
    return PortableExtended::FromBits(negative ? 0xFFFFu : 0x7FFFu,
                                      kLeadingBit | kQuietBit | payload);
  }
  if (biased == 0 && fraction == 0) return Zero(negative);
  const Bits significand = biased == 0 ? fraction : fraction | (Bits{1} << (kPrecision - 1));
  const int exponent = (biased == 0 ? 1 : biased) - kBias - (kPrecision - 1);
  return RoundExtended(negative, significand, exponent, false);
}

}  // namespace

PortableExtended RoundExtended(bool negative, Uint128 magnitude, std::int64_t exponent,
                               bool inexact) {
  if (magnitude == 0) return Zero(negative);
  const int shift = LeadingZeros(magnitude);
  magnitude <<= shift;
  exponent -= shift;
  // The leading bit now weighs 2^(exponent + 127).
  std::int64_t biased = exponent + 127 + kExponentBias;
  if (biased < 1) {
    const std::int64_t right = 1 - biased;
    if (right >= 128) {
      magnitude = 0;
      inexact = true;
    } else {
      inexact = inexact || (magnitude << (128 - right)) != 0;
      magnitude >>= right;
    }
    biased = 0;
  }
  auto significand = static_cast<std::uint64_t>(magnitude >> 64);
  const auto rest = static_cast<std::uint64_t>(magnitude);
  const bool half = (rest & kLeadingBit) != 0;
  const bool above_half = (rest << 1) != 0 || inexact;
  if (half && (above_half || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = kLeadingBit;
      ++biased;
    }
  }
  // A denormal that rounded up to the smallest normal number.
  if (biased == 0 && (significand & kLeadingBit) != 0) biased = 1;
  if (biased >= kMaxBiased) return Infinity(negative);
  const auto sign = static_cast<std::uint16_t>(negative ? 0x8000u : 0);
  return PortableExtended::FromBits(static_cast<std::uint16_t>(sign | biased), significand);
}

PortableExtended::PortableExtended(float value)
    : PortableExtended(Widen<std::uint32_t, 24, 127>(BitCast<std::uint32_t>(value))) {}

PortableExtended::PortableExtended(double value)
    : PortableExtended(Widen<std::uint64_t, 53, 1023>(BitCast<std::uint64_t>(value))) {}

PortableExtended::operator float() const {
  return BitCast<float>(Narrow<std::uint32_t, 24, 127>(Unpack(sign_exponent_, significand_)));
}

PortableExtended::operator double() const {
  return BitCast<double>(Narrow<std::uint64_t, 53, 1023>(Unpack(sign_exponent_, significand_)));
}

bool PortableExtended::IsNan() const {
  return Unpack(sign_exponent_, significand_).kind == Kind::NotANumber;
}

bool PortableExtended::IsInfinite() const {
  return Unpack(sign_exponent_, significand_).kind == Kind::Infinite;
}

namespace {

// A not-a-number operand, made quiet, is the result; of two, the one of larger significand.
PortableExtended Propagate(const Parts& a, const Parts& b) {
  const bool take_b =
      a.kind != Kind::NotANumber ||
      (b.kind == Kind::NotANumber && (b.significand | kQuietBit) > (a.significand | kQuietBit));
  const Parts& chosen = take_b ? b : a;
  return PortableExtended::FromBits(chosen.negative ? 0xFFFFu : 0x7FFFu,
                                    chosen.significand | kQuietBit);
}

bool EitherIsNan(const Parts& a, const Parts& b) {
  return a.kind == Kind::NotANumber || b.kind == Kind::NotANumber;
}

// Whether |a| < |b|, for finite values; the exponent of a denormal is that of the smallest
// normal numbers, so the pair (exponent, significand) orders magnitudes.
bool SmallerMagnitude(const Parts& a, const Parts& b) {
  return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

}  // namespace

PortableExtended PortableExtended::Add(PortableExtended a_value, PortableExtended b_value) {
  Parts a = Unpack(a_value.sign_exponent_, a_value.significand_);
  Parts b = Unpack(b_value.sign_exponent_, b_value.significand_);
  if (EitherIsNan(a, b)) return Propagate(a, b);
  if (a.kind == Kind::Infinite || b.kind == Kind::Infinite) {
    if (a.kind == b.kind && a.negative != b.negative) return NotANumber();
    return a.kind == Kind::Infinite ? a_value : b_value;
  }
  if (a.kind == Kind::Zero && b.kind == Kind::Zero) return Zero(a.negative && b.negative);
  if (b.kind == Kind::Zero) return a_value;
  if (a.kind == Kind::Zero) return b_value;

  if (SmallerMagnitude(a, b)) std::swap(a, b);
  // 63 bits below the larger significand keep the difference of nearly equal operands exact,
  // and room above it takes the carry of a sum.
  const Uint128 larger = Uint128{a.significand} << 63;
  const std::int64_t distance = static_cast<std::int64_t>(a.exponent) - b.exponent;
  Uint128 smaller = 0;
  bool inexact = false;
  if (distance >= 127) {
    inexact = true;
  } else {
    const Uint128 wide = Uint128{b.significand} << 63;
    smaller = wide >> distance;
    inexact = distance > 0 && (wide << (128 - distance)) != 0;
  }
  const std::int64_t exponent = static_cast<std::int64_t>(a.exponent) - 63;
  if (a.negative == b.negative)
    return RoundExtended(a.negative, larger + smaller, exponent, inexact);
  // With bits of the smaller one lost, the difference lies just below larger - smaller.
  const Uint128 difference = larger - smaller - (inexact ? 1 : 0);
  if (difference == 0 && !inexact) return Zero(false);
  return RoundExtended(a.negative, difference, exponent, inexact);
}

PortableExtended PortableExtended::Multiply(PortableExtended a_value, PortableExtended b_value) {
  const Parts a = Unpack(a_value.sign_exponent_, a_value.significand_);
  const Parts b = Unpack(b_value.sign_exponent_, b_value.significand_);
  if (EitherIsNan(a, b)) return Propagate(a, b);
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinite || b.kind == Kind::Infinite) {
    if (a.kind == Kind::Zero || b.kind == Kind::Zero) return NotANumber();
    return Infinity(negative);
  }
  if (a.kind == Kind::Zero || b.kind == Kind::Zero) return Zero(negative);
  return RoundExtended(negative, Uint128{a.significand} * b.significand,
                       static_cast<std::int64_t>(a.exponent) + b.exponent, false);
}

PortableExtended PortableExtended::Divide(PortableExtended a_value, PortableExtended b_value) {
  Parts a = Unpack(a_value.sign_exponent_, a_value.significand_);
  Parts b = Unpack(b_value.sign_exponent_, b_value.significand_);
  if (EitherIsNan(a, b)) return Propagate(a, b);
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::Infinite) return b.kind == Kind::Infinite ? NotANumber() : Infinity(negative);
  if (b.kind == Kind::Infinite) return Zero(negative);
  if (b.kind == Kind::Zero) return a.kind == Kind::Zero ? NotANumber() : Infinity(negative);
  if (a.kind == Kind::Zero) return Zero(negative);

  Normalize(a);
  Normalize(b);
  // Both significands are in [2^63, 2^64): the quotient of a * 2^64 has 64 or 65 bits, and
  // two more below them decide the rounding with the remainder.
  const Uint128 dividend = Uint128{a.significand} << 64;
  Uint128 quotient = dividend / b.significand;
  Uint128 remainder = dividend % b.significand;
  for (int bit = 0; bit < 2; ++bit) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= b.significand) {
      remainder -= b.significand;
      quotient |= 1;
    }
  }
  return RoundExtended(negative, quotient, static_cast<std::int64_t>(a.exponent) - b.exponent - 66,
                       remainder != 0);
}

namespace {

// floor(sqrt(value)) for a value from 2^126 to below 2^128: a double's estimate, within 2^12
// of the root; a correction by the remainder over twice the estimate, also in double, which
// leaves it within one; and the last step in integers.
std::uint64_t IntegerSquareRoot(Uint128 value) {
  constexpr std::uint64_t kLargest = ~std::uint64_t{0};
  const auto high = static_cast<std::uint64_t>(value >> 64);
  const auto low = static_cast<std::uint64_t>(value);
  const double estimate = std::sqrt(static_cast<double>(high) * 0x1p64 + static_cast<double>(low));
  std::uint64_t root = estimate >= 0x1p64 ? kLargest : static_cast<std::uint64_t>(estimate);
  const double half_reciprocal = 0.5 / estimate;  // computed beside the integer steps
  __extension__ using Int128 = __int128;
  const auto remainder = static_cast<Int128>(value - Uint128{root} * root);
  const double remainder_value =
      static_cast<double>(static_cast<std::int64_t>(remainder >> 64)) * 0x1p64 +
      static_cast<double>(static_cast<std::uint64_t>(remainder));
  const auto correction = static_cast<std::int64_t>(remainder_value * half_reciprocal);
  root += static_cast<std::uint64_t>(correction);
  while (Uint128{root} * root > value) --root;
  while (root < kLargest && Uint128{root + 1} * (root + 1) <= value) ++root;
  return root;
}

}  // namespace

PortableExtended PortableExtended::SquareRootOf(PortableExtended value) {
  Parts parts = Unpack(value.sign_exponent_, value.significand_);
  if (parts.kind == Kind::NotANumber) return Propagate(parts, parts);
  if (parts.kind == Kind::Zero) return value;
  if (parts.negative) return NotANumber();
  if (parts.kind == Kind::Infinite) return value;

  Normalize(parts);
  // significand * 2^shift, with an even exponent left over, has a root of 64 bits.
  const int shift = (parts.exponent & 1) == 0 ? 64 : 63;
  const Uint128 radicand = Uint128{parts.significand} << shift;
  const std::uint64_t root = IntegerSquareRoot(radicand);
  const Uint128 remainder = radicand - Uint128{root} * root;
  // The exact root lies in (root, root + 1/2) when remainder <= root, else in (root + 1/2,
  // root + 1); it is never halfway.
  const Uint128 doubled = (Uint128{root} << 1) | (remainder > root ? 1 : 0);
  return RoundExtended(false, doubled, (static_cast<std::int64_t>(parts.exponent) - shift) / 2 - 1,
                       remainder != 0);
}

PortableExtended PortableExtended::Scale(PortableExtended value, int exponent) {
  const Parts parts = Unpack(value.sign_exponent_, value.significand_);
  if (parts.kind == Kind::NotANumber) return Propagate(parts, parts);
  if (parts.kind != Kind::Finite) return value;
  return RoundExtended(parts.negative, parts.significand,
                       static_cast<std::int64_t>(parts.exponent) + exponent, false);
}

namespace {

// ln 2 rounded to 64 bits, and the coefficients 1/k! of the exponential series.
constexpr PortableExtended kNaturalLogOfTwo =
    PortableExtended::FromBits(0x3FFE, 0xB17217F7D1CF79ACu);
constexpr int kSeriesTerms = 17;

const std::array<PortableExtended, kSeriesTerms>& SeriesCoefficients() {
  static const std::array<PortableExtended, kSeriesTerms> coefficients = [] {
    std::array<PortableExtended, kSeriesTerms> terms;
    terms[0] = 1;
    for (int k = 1; k < kSeriesTerms; ++k) terms[k] = terms[k - 1] / k;
    return terms;
  }();
  return coefficients;
}

}  // namespace

// 2^n * e^(f ln 2) for the nearest integer n and the rest f, |f| <= 1/2: the series' terms
// beyond the sixteenth power stay below 2^-66.
PortableExtended PortableExtended::PowerOfTwo(PortableExtended exponent) {
  const Parts parts = Unpack(exponent.sign_exponent_, exponent.significand_);
  if (parts.kind == Kind::NotANumber) return Propagate(parts, parts);
  if (parts.kind == Kind::Infinite) return parts.negative ? Zero(false) : exponent;
  const double approximate = static_cast<double>(exponent);
  if (approximate > 16400) return Infinity(false);
  if (approximate < -16500) return Zero(false);
  const double whole = std::nearbyint(approximate);
  const PortableExtended reduced = (exponent - whole) * kNaturalLogOfTwo;
  const std::array<PortableExtended, kSeriesTerms>& coefficients = SeriesCoefficients();
  PortableExtended sum = coefficients[kSeriesTerms - 1];
  for (int k = kSeriesTerms - 2; k >= 0; --k) sum = sum * reduced + coefficients[k];
  return Scale(sum, static_cast<int>(whole));
}

std::partial_ordering PortableExtended::Compare(PortableExtended a, PortableExtended b) {
  if (a.IsNan() || b.IsNan()) return std::partial_ordering::unordered;
  // The biased exponent, then the significand, orders magnitudes: a denormal's exponent is 0
  // and its leading bit clear, and infinity has the largest exponent.
  const auto magnitude = [](PortableExtended value) {
    return std::pair(value.sign_exponent_ & kMaxBiased, value.significand_);
  };
  const bool a_zero = a.significand_ == 0 && (a.sign_exponent_ & kMaxBiased) == 0;
  const bool b_zero = b.significand_ == 0 && (b.sign_exponent_ & kMaxBiased) == 0;
  if (a_zero && b_zero) return std::partial_ordering::equivalent;
  const bool a_negative = a.IsNegative() && !a_zero;
  const bool b_negative = b.IsNegative() && !b_zero;
  if (a_negative != b_negative) {
    return a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Exponent first, then significand (not every C++ library compares pairs with <=> yet).
  const auto [a_exponent, a_significand] = magnitude(a);
  const auto [b_exponent, b_significand] = magnitude(b);
  const std::strong_ordering order =
      a_exponent != b_exponent ? a_exponent <=> b_exponent : a_significand <=> b_significand;
  if (order == 0) return std::partial_ordering::equivalent;
  return (order < 0) != a_negative ? std::partial_ordering::less : std::partial_ordering::greater;
}

std::ostream& operator<<(std::ostream& out, PortableExtended value) {
  const Parts parts = Unpack(value.sign_exponent_, value.significand_);
  if (parts.negative) out << '-';
  switch (parts.kind) {
    case Kind::Zero:
      return out << '0';
    case Kind::Infinite:
      return out << "inf";
    case Kind::NotANumber:
      return out << "nan";
    case Kind::Finite:
      break;
  }
  const std::ios_base::fmtflags flags = out.flags();
  out << "0x" << std::hex << parts.significand << std::dec << 'p' << parts.exponent;
  out.flags(flags);
  return out;
}

}  // namespace lumivant

#include "console/format_number.h"

#include <array>
#include <bit>
#include <cstdint>

#include "console/bit_cast.h"

namespace lumivant {

namespace {

__extension__ typedef unsigned __int128 Uint128;

// Both roundings read the first 17 significant digits of the exact value and nothing beyond:
// to 16 digits by the 17th, then to 7 by the 8th. Those 17 digits, as one integer, are all that
// is worked out.
constexpr int kKeptDigits = 17;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;
constexpr std::uint64_t kTenTo16 = 10 * kTenTo15;
constexpr std::uint64_t kTenTo17 = 100 * kTenTo15;

// The largest power of ten a float is scaled by: 10^61 brings the smallest denormal
// (1.4E-45) to 17 digits. The largest value (3.4E+38) is scaled by 10^-22.
constexpr int kLargestScale = 61;
constexpr int kSmallestScale = -22;

// 5^k exactly, as three 64-bit limbs, least significant first (5^61 is below 2^143).
using Limbs = std::array<std::uint64_t, 3>;
constexpr std::array<Limbs, kLargestScale + 1> kPowersOfFive = [] {
  std::array<Limbs, kLargestScale + 1> powers{};
  powers[0] = {1, 0, 0};
  for (int k = 1; k <= kLargestScale; ++k) {
    Uint128 carry = 0;
    for (int limb = 0; limb < 3; ++limb) {
      const Uint128 product = Uint128{powers[k - 1][limb]} * 5 + carry;
      powers[k][limb] = static_cast<std::uint64_t>(product);
      carry = product >> 64;
    }
  }
  return powers;
}();
static_assert(kPowersOfFive[-kSmallestScale][1] == 0, "the divisors fit in 64 bits");

// floor(significand x 2^binary_exponent x 10^scale), exactly, for a result below 10^18.
std::uint64_t ScaledValue(std::uint32_t significand, int binary_exponent, int scale) {
  if (scale < 0) {
    // The value is 10^17 or more: an integer ending in at least 33 binary zeros, so that
    // dividing by 10^-scale is dividing the value shifted right by -scale by 5^-scale.
    const Uint128 shifted = Uint128{significand} << (binary_exponent + scale);
    return static_cast<std::uint64_t>(shifted / kPowersOfFive[-scale][0]);
  }
  // significand x 5^scale, below 2^24 x 2^143, then shifted by binary_exponent + scale.
  const Limbs& five = kPowersOfFive[scale];
  const Uint128 low = Uint128{significand} * five[0];
  const Uint128 middle = Uint128{significand} * five[1] + (low >> 64);
  const std::uint64_t high = significand * five[2] + static_cast<std::uint64_t>(middle >> 64);
  const int shift = binary_exponent + scale;
  // Shifted left, the product is at most the result: it fits in the low limb.
  if (shift >= 0) return static_cast<std::uint64_t>(low) << shift;
  const int right = -shift;
  if (right >= 64) {
    const Uint128 top = (Uint128{high} << 64) | static_cast<std::uint64_t>(middle);
    return static_cast<std::uint64_t>(top >> (right - 64));
  }
  return (static_cast<std::uint64_t>(middle) << (64 - right)) |
         (static_cast<std::uint64_t>(low) >> right);
}

// The first 17 significant digits of a positive value: 0.d1 d2 ... d17 x 10^exponent.
struct KeptDigits {
  std::uint64_t digits;
  int exponent;
};

KeptDigits FirstDigits(std::uint32_t magnitude_bits) {
  const int biased = static_cast<int>(magnitude_bits >> 23);
  std::uint32_t significand = magnitude_bits & 0x7F'FFFFu;
  int binary_exponent = -149;  // denormal
  if (biased != 0) {
    significand |= 0x80'0000u;
    binary_exponent = biased - 150;
  }
  // 2^top_bit <= value < 2^(top_bit + 1); floor(top_bit x log10 2) + 1 (exact over the float
  // range) is the decimal exponent of the value or one less.
  const int top_bit = std::bit_width(significand) - 1 + binary_exponent;
  int exponent = ((top_bit * 78913) >> 18) + 1;
  std::uint64_t seventeen = ScaledValue(significand, binary_exponent, kKeptDigits - exponent);
  if (seventeen >= kTenTo17) {
    seventeen /= 10;
    ++exponent;
  }
  return {seventeen, exponent};
}

// A positive value to seven significant digits: 0.d1 d2 ... dn x 10^exponent, the digits as
// one integer without trailing zeros.
struct SevenDigits {
  std::uint32_t digits;
  int count;
  int exponent;
};

// Rounds to 16 digits by the 17th, then to 7 by the 8th, an exact 5 upwards each time.
SevenDigits RoundedDigits(KeptDigits kept) {
  int exponent = kept.exponent;
  std::uint64_t sixteen = kept.digits / 10 + (kept.digits % 10 >= 5 ? 1 : 0);
  if (sixteen == kTenTo16) {
    sixteen = kTenTo15;
    ++exponent;
  }
  auto seven = static_cast<std::uint32_t>(sixteen / 1'000'000'000);
  if ((sixteen / 100'000'000) % 10 >= 5) ++seven;
  if (seven == 10'000'000) {
    seven = 1'000'000;
    ++exponent;
  }
  int count = 7;
  while (seven % 10 == 0) {
    seven /= 10;
    --count;
  }
  return {seven, count, exponent};
}

// Writes the text of `number` (count digits, at least one) at `out` and gives the end.
char* WriteDigits(char* out, std::uint32_t number, int count) {
  char* digit = out + count;
  do {
    *--digit = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (digit > out);
  return out + count;
}

char* WriteZeros(char* out, int count) {
  for (int i = 0; i < count; ++i) *out++ = '0';
  return out;
}

// The digits in plain notation: at most seven before the point, the last at most seven places
// after it.
char* WritePlain(char* out, const SevenDigits& value) {
  const int n = value.count;
  const int e = value.exponent;
  if (e <= 0) {
    *out++ = '.';
    out = WriteZeros(out, -e);
    return WriteDigits(out, value.digits, n);
  }
  if (e >= n) return WriteZeros(WriteDigits(out, value.digits, n), e - n);
  // The digits after the point make room for it.
  char* end = WriteDigits(out, value.digits, n);
  for (char* digit = end; digit > out + e; --digit) *digit = digit[-1];
  out[e] = '.';
  return end + 1;
}

// d.ddddddE+XX: one digit before the point, the point only when digits follow.
char* WriteWithExponent(char* out, const SevenDigits& value) {
  // Written one place to the right, the first digit then moved in front of the point.
  char* end = WriteDigits(out + 1, value.digits, value.count);
  out[0] = out[1];
  if (value.count > 1) {
    out[1] = '.';
    out = end;
  } else {
    out += 1;
  }
  const int shown_exponent = value.exponent - 1;
  *out++ = 'E';
  *out++ = shown_exponent >= 0 ? '+' : '-';
  const int magnitude = shown_exponent < 0 ? -shown_exponent : shown_exponent;
  *out++ = static_cast<char>('0' + magnitude / 10);
  *out++ = static_cast<char>('0' + magnitude % 10);
  return out;
}

}  // namespace

std::string FormatNumber(float value) {
  const auto bits = BitCast<std::uint32_t>(value);
  const std::uint32_t magnitude = bits & 0x7FFF'FFFFu;
  // The sign, seven digits and their point, "E+38": 13 characters at most.
  char text[16];
  char* end = text;
  *end++ = (bits >> 31) != 0 && magnitude != 0 ? '-' : ' ';
  constexpr std::uint32_t kInfinity = 0x7F80'0000u;
  if (magnitude == 0) {
    *end++ = '0';
  } else if (magnitude >= kInfinity) {
    const char* word = magnitude == kInfinity ? "Inf" : "NaN";
    for (int i = 0; i < 3; ++i) *end++ = word[i];
  } else {
    const SevenDigits rounded = RoundedDigits(FirstDigits(magnitude));
    const bool plain = rounded.exponent <= 7 && rounded.exponent - rounded.count >= -7;
    end = plain ? WritePlain(end, rounded) : WriteWithExponent(end, rounded);
  }
  return std::string(text, end);
}

}  // namespace lumivant

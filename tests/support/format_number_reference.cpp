#include "support/format_number_reference.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace lumivant::testing {

namespace {

// An unsigned integer wide enough for the exact decimal value of any float: the significand
// (24 bits) times 2^104 at the top, or times 5^149 at the bottom of the range, below 2^384.
class WideInteger {
 public:
  explicit WideInteger(std::uint32_t value) : limbs_{value}, size_(1) {}

  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  // Divides in place and gives the remainder.
  std::uint32_t DivideWithRemainder(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::uint64_t current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    while (size_ > 1 && limbs_[size_ - 1] == 0) --size_;
    return static_cast<std::uint32_t>(remainder);
  }

  bool IsZero() const { return size_ == 1 && limbs_[0] == 0; }

 private:
  std::array<std::uint32_t, 12> limbs_;
  int size_;
};

// The significant digits of a positive value, most significant first, and the decimal
// exponent E such that the value is 0.d1 d2 ... x 10^E.
struct Digits {
  std::array<char, 128> digit{};  // values 0-9, not characters
  int count = 0;
  int exponent = 0;
};

// The exact decimal expansion of a positive finite float.
Digits ExactDigits(float magnitude) {
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  const int biased = static_cast<int>(bits >> 23);
  std::uint32_t significand = bits & 0x7FFFFFu;
  int power_of_two;
  if (biased == 0) {
    power_of_two = -149;  // denormal
  } else {
    significand |= 0x800000u;
    power_of_two = biased - 150;
  }

  // value = significand * 2^power_of_two = integer * 10^decimal_shift, exactly.
  WideInteger integer(significand);
  int decimal_shift = 0;
  if (power_of_two >= 0) {
    for (int left = power_of_two; left > 0; left -= 31) integer.Multiply(1u << (left < 31 ? left : 31));
  } else {
    decimal_shift = power_of_two;
    for (int left = -power_of_two; left > 0; left -= 13) {
      std::uint32_t factor = 1;
      for (int i = 0; i < (left < 13 ? left : 13); ++i) factor *= 5;
      integer.Multiply(factor);
    }
  }

  // Nine decimal digits at a time, least significant first.
  std::array<char, 128> reversed{};
  int length = 0;
  while (!integer.IsZero()) {
    std::uint32_t chunk = integer.DivideWithRemainder(1000000000u);
    for (int i = 0; i < 9; ++i) {
      reversed[length++] = static_cast<char>(chunk % 10);
      chunk /= 10;
    }
  }
  while (length > 0 && reversed[length - 1] == 0) --length;

  Digits digits;
  digits.exponent = length + decimal_shift;
  for (int i = 0; i < length; ++i) digits.digit[i] = reversed[length - 1 - i];
  digits.count = length;
  return digits;
}

void TrimTrailingZeros(Digits& digits) {
  while (digits.count > 1 && digits.digit[digits.count - 1] == 0) --digits.count;
}

// Keeps `keep` digits, adding one to the last kept digit when the next digit is 5 or more.
// Only that one digit decides; nothing further to the right is looked at.
void RoundHalfUp(Digits& digits, int keep) {
  if (digits.count <= keep) return;
  const bool round_up = digits.digit[keep] >= 5;
  digits.count = keep;
  if (round_up) {
    int i = keep - 1;
    while (i >= 0 && digits.digit[i] == 9) {
      digits.digit[i] = 0;
      --i;
    }
    if (i < 0) {
      digits.digit[0] = 1;
      digits.count = 1;
      ++digits.exponent;
    } else {
      ++digits.digit[i];
    }
  }
  TrimTrailingZeros(digits);
}

char DigitChar(char digit) { return static_cast<char>('0' + digit); }

}  // namespace

std::string ReferenceFormatNumber(float value) {
  std::string text(1, std::signbit(value) && value != 0 ? '-' : ' ');
  if (value == 0) return text + '0';
  if (std::isnan(value)) return text + "NaN";
  if (std::isinf(value)) return text + "Inf";

  Digits digits = ExactDigits(std::fabs(value));
  RoundHalfUp(digits, 16);
  RoundHalfUp(digits, 7);

  const int n = digits.count;
  const int e = digits.exponent;
  const int last_digit_power = e - n;
  if (e <= 7 && last_digit_power >= -7) {
    if (e <= 0) {
      text += '.';
      text.append(static_cast<std::size_t>(-e), '0');
      for (int i = 0; i < n; ++i) text += DigitChar(digits.digit[i]);
    } else {
      for (int i = 0; i < n; ++i) {
        if (i == e) text += '.';
        text += DigitChar(digits.digit[i]);
      }
      if (e > n) text.append(static_cast<std::size_t>(e - n), '0');
    }
    return text;
  }

  text += DigitChar(digits.digit[0]);
  if (n > 1) {
    text += '.';
    for (int i = 1; i < n; ++i) text += DigitChar(digits.digit[i]);
  }
  const int shown_exponent = e - 1;
  text += shown_exponent >= 0 ? "E+" : "E-";
  const int magnitude = shown_exponent < 0 ? -shown_exponent : shown_exponent;
  text += DigitChar(static_cast<char>(magnitude / 10));
  text += DigitChar(static_cast<char>(magnitude % 10));
  return text;
}

}  // namespace lumivant::testing

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "console/portable_extended.h"
#include "console/portable_extended_rounding.h"

// Reading a decimal number exactly: significand * 10^exponent is worked out in whole numbers of
// any size and rounded once, so that a typed number gets the same bits on every machine.

namespace lumivant {

namespace {

// A natural number of any size, for reading decimal numbers: 32-bit limbs, least first.
class Natural {
 public:
  explicit Natural(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  void Multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MultiplyByPowerOfFive(std::int64_t power) {
    for (; power >= 13; power -= 13) Multiply(1220703125u);  // 5^13
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= 5;
    Multiply(rest);
  }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(limbs_.size()) * 32 - std::countl_zero(limbs_.back());
  }

  bool Bit(int index) const {
    const auto limb = static_cast<std::size_t>(index / 32);
    return limb < limbs_.size() && (limbs_[limb] >> (index % 32) & 1) != 0;
  }

  bool IsZero() const { return limbs_.empty(); }

  void ShiftLeft(int bits) {
    if (limbs_.empty()) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    for (int i = 0; i < bits % 32; ++i) ShiftIn(false);
  }

  // this * 2 + bit.
  void ShiftIn(bool bit) {
    std::uint32_t carry = bit ? 1 : 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> 31;
      limb = limb << 1 | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  friend bool operator>=(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() > b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] > b.limbs_[i];
    }
    return true;
  }

  // Takes away a smaller or equal number.
  void Subtract(const Natural& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t difference = std::int64_t{limbs_[i]} - borrow -
                                (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
      borrow = difference < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

// Decimal exponents beyond which any 64-bit significand overflows, or rounds to zero.
constexpr std::int64_t kOverflowingDecimalExponent = 4933;
constexpr std::int64_t kVanishingDecimalExponent = -4952 - 20;

}  // namespace

PortableExtended PortableExtended::FromDecimal(std::uint64_t significand, std::int64_t exponent) {
  if (significand == 0) return PortableExtended(0);
  if (exponent > kOverflowingDecimalExponent)
    return std::numeric_limits<PortableExtended>::infinity();
  if (exponent < kVanishingDecimalExponent) return PortableExtended(0);

  // significand * 10^exponent = significand * 5^exponent * 2^exponent.
  if (exponent >= 0) {
    Natural product(significand);
    product.MultiplyByPowerOfFive(exponent);
    const int length = product.BitLength();
    const int low = length > 128 ? length - 128 : 0;
    Uint128 top = 0;
    for (int i = length - 1; i >= low; --i) top = top << 1 | (product.Bit(i) ? 1 : 0);
    bool inexact = false;
    for (int i = 0; i < low && !inexact; ++i) inexact = product.Bit(i);
    return RoundExtended(false, top, exponent + low, inexact);
  }

  // A quotient of 66 or 67 bits by long division, one bit at a time: significand * 2^k / 5^n.
  // Its leading bits are zeros while the shifted significand stays below the divisor, so the
  // division starts just below it.
  Natural divisor(1);
  divisor.MultiplyByPowerOfFive(-exponent);
  const int length = std::bit_width(significand);
  const int bits = divisor.BitLength() - length + 66;
  const int skipped = bits > 68 ? bits - 68 : 0;
  Natural remainder(skipped > 0 ? significand : 0);
  remainder.ShiftLeft(skipped);
  Uint128 quotient = 0;
  for (int i = skipped > 0 ? -1 : length - 1; i >= skipped - bits; --i) {
    remainder.ShiftIn(i >= 0 && (significand >> i & 1) != 0);
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder.Subtract(divisor);
      quotient |= 1;
    }
  }
  return RoundExtended(false, quotient, exponent - bits, !remainder.IsZero());
}

}  // namespace lumivant

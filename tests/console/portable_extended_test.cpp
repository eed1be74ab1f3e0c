#include "console/portable_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/x87_extended.h"

// The portable extended type against the processor's long double, bit for bit, on edge
// operands and on many random ones, for every operation the program's expressions use.

namespace lumivant {
namespace {

using x87::Canonical;
using x87::Describe;
using x87::Same;
using x87::ToLongDouble;

constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;

class PortableExtendedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x87::kAvailable) GTEST_SKIP() << "long double is not the x87 format here";
  }

  // Counts disagreements and describes the first few.
  void Expect(bool same, const std::string& what) {
    if (same) return;
    if (++failures_ <= 5) ADD_FAILURE() << what;
  }
  void TearDown() override { EXPECT_EQ(failures_, 0) << "operations that disagree"; }

  int failures_ = 0;
};

PortableExtended Bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return Canonical(sign_exponent, significand);
}
PortableExtended OfFloat(std::uint32_t bits) {
  return std::bit_cast<float>(bits);
}

// Zeros, the ends of the single, double and extended ranges, denormals of each, values around
// one, operands whose sums and products land halfway between two neighbours, and the values
// that are no numbers.
std::vector<PortableExtended> EdgeOperands() {
  std::vector<PortableExtended> edges = {
      Bits(0x0000, 0),
      Bits(0x3FFF, kLeading),                               // 1
      Bits(0x3FFF, kLeading | 1),                           // 1 + one unit
      Bits(0x3FFF, ~std::uint64_t{0}),                      // 2 - one unit
      Bits(0x4000, 0xC000000000000000u),                    // 3
      Bits(0x3FFF - 64, kLeading),                          // 2^-64: half a unit of 1
      Bits(0x3FFF - 65, 0xC000000000000000u),               // 3 * 2^-66
      Bits(0x3FFF - 65, kLeading | 1),                      // a hair above a quarter unit of 1
      Bits(0x3FFF - 64, kLeading | 1),                      // a hair above half a unit of 1
      Bits(0x3FFF - 1, 0xAAAAAAAAAAAAAAABu),                // 1/3 rounded
      Bits(0x401F, 0x8000000100000000u),                    // 2^32 + 1: its square is halfway
      Bits(0x7FFE, ~std::uint64_t{0}),                      // the largest extended value
      Bits(0x0001, kLeading),                               // the smallest normal one
      Bits(0x0000, 1),                                      // the smallest denormal
      Bits(0x0000, kLeading - 1),                           // the largest denormal
      Bits(0x7FFF, kLeading),                               // infinity
      Bits(0x7FFF, 0xC000000000000000u),                    // not a number
      OfFloat(0x7F7FFFFFu),                                 // the largest float
      OfFloat(0x7F7FFFFFu) + Bits(0x3FFF + 103, kLeading),  // where it would round to infinity
      OfFloat(0x00800000u),                                 // the smallest normal float
      OfFloat(0x00000001u),                                 // the smallest denormal float
      OfFloat(0x007FFFFFu),                                 // the largest denormal float
      OfFloat(0x3F800001u),                                 // 1 + one float unit
      PortableExtended(std::numeric_limits<double>::max()),
      PortableExtended(std::numeric_limits<double>::denorm_min()),
      PortableExtended(0.1),
  };
  const std::size_t positive = edges.size();
  for (std::size_t i = 0; i < positive; ++i) edges.push_back(-edges[i]);
  return edges;
}

struct BinaryOperation {
  const char* name;
  std::function<PortableExtended(PortableExtended, PortableExtended)> portable;
  std::function<long double(long double, long double)> native;
};

const BinaryOperation kOperations[] = {
    {"+", [](auto a, auto b) { return a + b; }, [](auto a, auto b) { return a + b; }},
    {"-", [](auto a, auto b) { return a - b; }, [](auto a, auto b) { return a - b; }},
    {"*", [](auto a, auto b) { return a * b; }, [](auto a, auto b) { return a * b; }},
    {"/", [](auto a, auto b) { return a / b; }, [](auto a, auto b) { return a / b; }},
};

std::string Pair(PortableExtended a, const char* op, PortableExtended b) {
  return Describe(a) + " " + op + " " + Describe(b);
}

TEST_F(PortableExtendedTest, EveryOperationOnEveryPairOfEdgeOperands) {
  const std::vector<PortableExtended> edges = EdgeOperands();
  for (const PortableExtended a : edges) {
    for (const PortableExtended b : edges) {
      for (const BinaryOperation& op : kOperations) {
        Expect(Same(op.portable(a, b), op.native(ToLongDouble(a), ToLongDouble(b))),
               Pair(a, op.name, b));
      }
      Expect((a < b) == (ToLongDouble(a) < ToLongDouble(b)) &&
                 (a == b) == (ToLongDouble(a) == ToLongDouble(b)),
             "comparing " + Pair(a, "?", b));
    }
    Expect(Same(Sqrt(a), std::sqrt(ToLongDouble(a))), "sqrt " + Describe(a));
    Expect(x87::SameFloat(static_cast<float>(a), static_cast<float>(ToLongDouble(a))),
           "float of " + Describe(a));
    Expect(x87::SameFloat(static_cast<double>(a), static_cast<double>(ToLongDouble(a))),
           "double of " + Describe(a));
    for (const int power : {-20000, -16445, -200, -1, 0, 1, 64, 16383, 20000}) {
      Expect(Same(Ldexp(a, power), std::ldexp(ToLongDouble(a), power)),
             "ldexp " + Describe(a) + " " + std::to_string(power));
    }
  }
}

// Random operands from ranges that find different faults: any bit pattern; exponents close
// together and significands ending in many zeros, which makes exact results, cancellations
// and ties; and both ends of the exponent range, where results overflow or become denormal.
class RandomOperands {
 public:
  explicit RandomOperands(std::uint32_t seed) : engine_(seed) {}

  // Each draw in a statement of its own: the order in which function arguments are worked out
  // differs between compilers, and the stream must be the same on every machine.
  PortableExtended Any() {
    const auto sign_exponent = Draw<std::uint16_t>();
    return Canonical(sign_exponent, Draw<std::uint64_t>());
  }

  PortableExtended Near(int biased) {
    const int exponent = std::clamp(biased + Between(-70, 70), 1, 0x7FFE);
    const auto sign_exponent = static_cast<std::uint16_t>(exponent | Sign());
    return Canonical(sign_exponent, Short());
  }

  PortableExtended AtAnEnd() {
    const int exponent =
        Draw<std::uint32_t>() % 2 == 0 ? Between(0, 70) : Between(0x7FFE - 70, 0x7FFE);
    const auto sign_exponent = static_cast<std::uint16_t>(exponent | Sign());
    return Canonical(sign_exponent, Short());
  }

  // Plain arithmetic on the engine's output, so that every standard library draws alike.
  int Between(int low, int high) {
    return low + static_cast<int>(engine_() % static_cast<std::uint64_t>(high - low + 1));
  }

  // Two operands of one of the three kinds, taken in turn.
  std::pair<PortableExtended, PortableExtended> Pair() {
    const int kind = kind_++ % 3;
    const int biased = Between(1, 0x7FFE);
    if (kind == 0) return {Any(), Any()};
    if (kind == 1) return {Near(biased), Near(biased)};
    return {AtAnEnd(), AtAnEnd()};
  }

  template <typename T>
  T Draw() {
    return static_cast<T>(engine_());
  }

 private:
  std::uint16_t Sign() { return Draw<std::uint32_t>() % 2 == 0 ? 0 : 0x8000; }
  // Any significand, one whose low bits are zero, or one of few bits: the leading one, another
  // and the lowest.
  std::uint64_t Short() {
    const std::uint64_t bits = Draw<std::uint64_t>();
    switch (Draw<std::uint32_t>() % 3) {
      case 0:
        return bits;
      case 1:
        return bits & ~std::uint64_t{0} << Between(0, 63);
      default:
        return kLeading | std::uint64_t{1} << Between(0, 62) | (bits & 1);
    }
  }

  std::mt19937_64 engine_;
  int kind_ = 0;
};

TEST_F(PortableExtendedTest, EveryOperationOnRandomOperands) {
  RandomOperands random(20261224);
  for (int i = 0; i < 60000; ++i) {
    const auto [a, b] = random.Pair();
    for (const BinaryOperation& op : kOperations) {
      Expect(Same(op.portable(a, b), op.native(ToLongDouble(a), ToLongDouble(b))),
             Pair(a, op.name, b));
    }
    Expect(Same(Sqrt(a), std::sqrt(ToLongDouble(a))), "sqrt " + Describe(a));
  }
}

// FNV-1a over the bits of results; every not-a-number counts alike, as payloads are not
// compared.
class Digest {
 public:
  void Add(PortableExtended value) {
    Mix(value.IsNan() ? 0x7FFF : value.SignExponent());
    Mix(value.IsNan() ? 0 : value.Significand());
  }

  std::uint64_t value() const { return hash_; }

 private:
  void Mix(std::uint64_t word) {
    for (int byte = 0; byte < 8; ++byte, word >>= 8) {
      hash_ = (hash_ ^ (word & 0xFF)) * 0x100000001B3u;
    }
  }

  std::uint64_t hash_ = 0xCBF29CE484222325u;
};

// Every operation on every pair of edge operands, then on a fixed stream of random ones, in
// Number, as one digest.
template <typename Number>
std::uint64_t DigestOfOperations(Number (*from)(PortableExtended), PortableExtended (*back)(Number),
                                 Number (*root)(Number)) {
  Digest digest;
  const auto add = [&](PortableExtended a_value, PortableExtended b_value) {
    const Number a = from(a_value);
    const Number b = from(b_value);
    for (const Number result : {a + b, a - b, a * b, a / b, root(a)}) digest.Add(back(result));
    digest.Add(static_cast<float>(a));
    digest.Add(static_cast<double>(a));
  };
  const std::vector<PortableExtended> edges = EdgeOperands();
  for (const PortableExtended a : edges) {
    for (const PortableExtended b : edges) add(a, b);
  }
  RandomOperands random(4242);
  for (int i = 0; i < 30000; ++i) {
    const auto [a, b] = random.Pair();
    add(a, b);
  }
  return digest.value();
}

PortableExtended Itself(PortableExtended value) {
  return value;
}
PortableExtended PortableRoot(PortableExtended value) {
  return Sqrt(value);
}
long double NativeRoot(long double value) {
  return std::sqrt(value);
}

// The digest of those operations as long double gave it on an x86 processor. On a machine
// without that format, the same digest from the portable type shows it rounds alike there too.
constexpr std::uint64_t kRecordedDigest = 0x9CDA4B23BD2D2319u;

TEST(PortableExtendedDigestTest, OperationsGiveTheDigestRecordedWithLongDouble) {
  EXPECT_EQ(DigestOfOperations<PortableExtended>(Itself, Itself, PortableRoot), kRecordedDigest);
  if (x87::kAvailable) {
    EXPECT_EQ(DigestOfOperations<long double>(ToLongDouble, x87::FromLongDouble, NativeRoot),
              kRecordedDigest);
  }
}

TEST_F(PortableExtendedTest, ConversionsFromAndToSingleAndDouble) {
  RandomOperands random(7);
  for (int i = 0; i < 100000; ++i) {
    const auto single = std::bit_cast<float>(random.Draw<std::uint32_t>());
    Expect(Same(single, static_cast<long double>(single)), "from float " + std::to_string(single));
    const auto wide = std::bit_cast<double>(random.Draw<std::uint64_t>());
    Expect(Same(wide, static_cast<long double>(wide)), "from double " + std::to_string(wide));
    const auto integer = random.Draw<std::int64_t>() >> random.Between(0, 63);
    Expect(Same(integer, static_cast<long double>(integer)), "from " + std::to_string(integer));
    // Around and beyond the single and double ranges, denormals of each included.
    const PortableExtended value = random.Near(random.Between(0x3FFF - 1100, 0x3FFF + 1100));
    Expect(x87::SameFloat(static_cast<float>(value), static_cast<float>(ToLongDouble(value))),
           "float of " + Describe(value));
    Expect(x87::SameFloat(static_cast<double>(value), static_cast<double>(ToLongDouble(value))),
           "double of " + Describe(value));
  }
}

// Against the C library's reading of the same decimal, which rounds once.
TEST_F(PortableExtendedTest, DecimalsAreReadAsTheLibraryReadsThem) {
  RandomOperands random(1975);
  const auto check = [&](std::uint64_t significand, int exponent) {
    const std::string text = std::to_string(significand) + 'e' + std::to_string(exponent);
    Expect(Same(PortableExtended::FromDecimal(significand, exponent),
                std::strtold(text.c_str(), nullptr)),
           text);
  };
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t significand = random.Draw<std::uint64_t>() >> random.Between(0, 63);
    check(significand, random.Between(-70, 45));  // where typed entries are
    if (i % 10 == 0) check(significand, random.Between(-4975, 4935));
  }
  // Integers between 2^65 and 2^66 that are 2 more than a multiple of 4 lie halfway between
  // two neighbours, rounding down to the even one or up; and those just beside them.
  for (const std::uint64_t significand :
       {3689348814741910325u, 3689348814741910327u, 3689348814741910326u}) {
    for (const int exponent : {-1, 0, 1}) check(significand, exponent);
  }
  check(36451995318824746u, -4967);  // the smallest denormal, about 3.645e-4951
  check(18225997659412373u, -4967);  // about half of it
  check(11897314953572317u, 4916);   // about the largest value
  check(11897314953572318u, 4916);   // beyond it
}

// Powers of two are not rounded once by either type: they must agree to a few units in the
// last place, and exactly once stored, at the fractions of a stop and at random exponents.
TEST_F(PortableExtendedTest, PowersOfTwoAgreeToTheLastPlacesAndOnceStored) {
  std::vector<PortableExtended> exponents;
  for (int per_doubling = 2; per_doubling <= 6; per_doubling += 2) {
    for (int step = 0; step < per_doubling; ++step) {
      exponents.push_back(PortableExtended(step) / per_doubling);
    }
  }
  RandomOperands random(99);
  for (int i = 0; i < 20000; ++i) {
    exponents.push_back(PortableExtended(random.Draw<std::int64_t>() >> 20) /
                        (std::int64_t{1} << 40));
  }
  for (const PortableExtended exponent : {-16445, -16444, -16383, -16382, 16383, 16384}) {
    exponents.push_back(exponent);
  }
  for (const PortableExtended exponent : exponents) {
    const PortableExtended portable = Exp2(exponent);
    const long double native = std::exp2(ToLongDouble(exponent));
    const long double error = std::fabs(ToLongDouble(portable) - native);
    const bool close = std::isinf(native) || native == 0
                           ? Same(portable, native)
                           : error <= std::ldexp(std::fabs(native), -61);
    Expect(close && x87::SameFloat(static_cast<float>(portable), static_cast<float>(native)),
           "2 to the " + Describe(exponent) + ": " + Describe(portable) + ", long double " +
               Describe(x87::FromLongDouble(native)));
  }
}

TEST(PortableExtendedValueTest, ExactConversionsAndOrder) {
  EXPECT_EQ(static_cast<float>(PortableExtended(0.1f)), 0.1f);
  EXPECT_EQ(static_cast<double>(PortableExtended(-2.5)), -2.5);
  EXPECT_EQ(static_cast<double>(PortableExtended(-9007199254740993LL)), -9007199254740992.0);
  EXPECT_EQ(PortableExtended(1) / 4, PortableExtended(0.25));
  EXPECT_LT(PortableExtended(-1), PortableExtended(-0.0));
  EXPECT_EQ(PortableExtended(0.0), -PortableExtended(0.0));
  EXPECT_FALSE(std::numeric_limits<PortableExtended>::quiet_NaN() ==
               std::numeric_limits<PortableExtended>::quiet_NaN());
  EXPECT_EQ(Describe(PortableExtended(1)), "0x8000000000000000p-63");
}

}  // namespace
}  // namespace lumivant

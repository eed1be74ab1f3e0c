#pragma once

namespace lumivant {

// The bits of one value read as another type of the same size, at compile time too. The
// compiler's own builtin, which std::bit_cast is made of: not every C++ library has
// std::bit_cast yet (the WebAssembly one of the page's build lacks it).
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "a bit cast keeps the size");
  return __builtin_bit_cast(To, from);
}

}  // namespace lumivant

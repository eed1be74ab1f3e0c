#pragma once

#include <cstdint>

#include "console/portable_extended.h"

namespace lumivant {

// The one rounding of the portable extended type, shared by its arithmetic and its reading of
// decimal numbers; not for other callers.
__extension__ using Uint128 = unsigned __int128;

// (magnitude + a fraction strictly between 0 and 1 when `inexact`) * 2^exponent, rounded once
// to nearest, ties to even, as a denormal where it is that small and an infinity beyond the
// range.
PortableExtended RoundExtended(bool negative, Uint128 magnitude, std::int64_t exponent,
                               bool inexact);

}  // namespace lumivant

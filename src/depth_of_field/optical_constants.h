#pragma once

#include "console/bit_cast.h"

namespace lumivant {

// The optical constants are single-precision values fixed by their bit patterns, so that every
// computation with them rounds exactly alike on every build.

// Millimetres to inches: 25.399999618530273.
inline constexpr float MM_PER_INCH = BitCast<float>(0x41CB3333u);

// The angle in radians that the permissible circle of confusion subtends at the lens, two
// minutes of arc (0.0005817764904350042): the circle of confusion grows with the focal length.
inline constexpr float COC_ANGLE = BitCast<float>(0x3A18825Cu);

// Written distances in feet.
inline constexpr float INCHES_PER_FOOT = BitCast<float>(0x41400000u);

// The least ratio between the widest aperture and the aperture of the row after it
// (1.0499999523162842): a series member closer than that to the widest aperture is skipped.
inline constexpr float STOP_MIN_RATIO = BitCast<float>(0x3F866666u);

// Dashes in the rule under the column heads.
inline constexpr int RULE_LENGTH = 80;

}  // namespace lumivant

#pragma once

#include <string_view>

#include "console/context.h"

namespace lumivant {

// Main-menu key G: the light values of up to ten flash units, then a table of their guide
// numbers and that of all units together at a film speed, drawn again for further film speeds
// and printed on request. After the tenth unit no further unit can be entered. Returns when the
// user picks R on either menu; the units are gone with it, also when an error abandons it.
void FlashLightValues(Context& context);

// What its printouts are called where a printer names its jobs.
inline constexpr std::string_view kFlashPrintoutTitle = "LUMIVANT flash guide numbers";

}  // namespace lumivant

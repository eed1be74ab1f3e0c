#pragma once

#include <string_view>

#include "console/context.h"

namespace lumivant {

// Main-menu key R: the focus distance and f-number for a wanted near-to-far range.
void RequiredApertureFocus(Context& context);

// What its printouts are called where a printer names its jobs.
inline constexpr std::string_view kRequiredAperturePrintoutTitle =
    "LUMIVANT required f-number and focus point";

}  // namespace lumivant

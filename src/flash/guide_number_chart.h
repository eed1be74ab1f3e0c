#pragma once

#include <string_view>

#include "console/context.h"

namespace lumivant {

// Main-menu key C: one flash unit's guide numbers at the thirty built-in film speeds, drawn and
// printed on request, for one unit after another. Returns when the user picks R.
void GuideNumberChart(Context& context);

// What its printouts are called where a printer names its jobs.
inline constexpr std::string_view kGuideNumberChartPrintoutTitle = "LUMIVANT guide-number chart";

}  // namespace lumivant

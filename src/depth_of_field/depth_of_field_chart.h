#pragma once

#include <string_view>

#include "console/context.h"

namespace lumivant {

// Main-menu key D: the depth-of-field chart over the full-stop series, with its feet view and
// printout. Returns when the user picks R in its sub-menu.
void DepthOfFieldChart(Context& context);

// What its printouts are called where a printer names its jobs.
inline constexpr std::string_view kDepthOfFieldPrintoutTitle = "LUMIVANT depth-of-field chart";

}  // namespace lumivant

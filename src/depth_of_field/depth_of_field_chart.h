#pragma once

#include "console/context.h"

namespace lumivant {

// Main-menu key D: the depth-of-field chart over the full-stop series, with its feet view and
// printout. Returns when the user picks R in its sub-menu.
void DepthOfFieldChart(Context& context);

}  // namespace lumivant

#pragma once

#include "console/context.h"

namespace lumivant {

// Main-menu key C: one flash unit's guide numbers at the thirty built-in film speeds, drawn and
// printed on request, for one unit after another. Returns when the user picks R.
void GuideNumberChart(Context& context);

}  // namespace lumivant

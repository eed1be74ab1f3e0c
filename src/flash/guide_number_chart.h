#pragma once

#include "console/context.h"

namespace lumivant {

// Main-menu key C: one flash unit's guide numbers at the thirty built-in film speeds.
void GuideNumberChart(Context& context);

}  // namespace lumivant

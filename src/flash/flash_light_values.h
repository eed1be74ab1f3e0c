#pragma once

#include "console/context.h"

namespace lumivant {

// Main-menu key G: the light values of up to ten flash units.
void FlashLightValues(Context& context);

}  // namespace lumivant

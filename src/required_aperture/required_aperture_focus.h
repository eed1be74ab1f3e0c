#pragma once

#include "console/context.h"

namespace lumivant {

// Main-menu key R: the focus distance and f-number for a wanted near-to-far range.
void RequiredApertureFocus(Context& context);

}  // namespace lumivant

#pragma once

#include "console/context.h"

namespace lumivant {

// Draws the main menu, takes one of D, R, G, C, Q and runs the chosen feature, until Q. Returns
// with the screen cleared, the cursor at row 1, column 1.
void MainMenu(Context& context);

}  // namespace lumivant

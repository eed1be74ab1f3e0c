#pragma once

#include "console/context.h"

namespace lumivant {

// The whole program on a given terminal and printer: the error receiver, the opening screens,
// the restart point and the main menu. Returns when the user quits; Ctrl+C in an entry ends it
// with ProgramExit.
void RunSession(Context& context);

}  // namespace lumivant

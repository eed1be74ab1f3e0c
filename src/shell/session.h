#pragma once

#include "console/context.h"

namespace lumivant {

// The whole program on a given terminal and printer: the error receiver, the opening screens,
// the restart point and the main menu. Returns when the user quits; Ctrl+C in an entry ends it
// with ProgramExit.
void RunSession(Context& context);

// Ends the printout in progress. A printer that fails at it, and printouts that failed after
// they had gone out, are counted among what was abandoned, for the user to read afterwards.
void EndPrintout(Context& context);

}  // namespace lumivant

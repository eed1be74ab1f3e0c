#pragma once

#include "console/context.h"
#include "console/error_tally.h"
#include "console/printer.h"
#include "console/terminal.h"

namespace lumivant {

// The whole program on a given terminal and printer: the error receiver, the opening screens,
// the restart point and the main menu. Returns when the user quits; Ctrl+C in an entry ends it
// with ProgramExit.
void RunSession(Context& context);

// How the whole program ended: its exit status, and what was abandoned on the way, for the user
// to read once the screen is gone.
struct SessionEnd {
  int status = 0;
  ErrorTally abandoned;
};

// The program from its start to its end on `terminal` and `printer`, as both front ends run it:
// the session, its last screen shown, and the end of the last printout, which ends with it.
SessionEnd RunSessionToEnd(Terminal& terminal, PrinterPort& printer);

}  // namespace lumivant

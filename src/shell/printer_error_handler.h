#pragma once

#include "console/context.h"
#include "console/error.h"

namespace lumivant {

// Where every error raised after start-up goes. A device fault (25) or an out-of-paper report
// (27) is shown to the user and, after a key, the failed printer statement is sent again (the
// handler returns for that); Ctrl+C at the message ends the program as it does at a prompt. Every
// other error abandons: the handler throws it on, and the program entry catches it at the restart
// point.
void PrinterErrorHandler(Context& context, const Error& error);

// Makes PrinterErrorHandler the receiver of the errors of printer statements.
void InstallPrinterErrorHandler(Context& context);

}  // namespace lumivant

#include "shell/session.h"

#include "shell/main_menu.h"
#include "shell/opening_screens.h"
#include "shell/printer_error_handler.h"

namespace lumivant {

namespace {

// Ends the printout in progress. A printer that fails at it, and printouts that failed after
// they had gone out, are counted among what was abandoned, for the user to read afterwards.
void EndPrintout(Context& context) {
  try {
    for (const Error& failed : context.printer.EndPrintout()) context.abandoned.Count(failed);
  } catch (const Error& error) {
    context.abandoned.Count(error);
  }
}

}  // namespace

void RunSession(Context& context) {
  InstallPrinterErrorHandler(context);
  try {
    TitleScreen(context);
  } catch (const Error&) {
    // A display that cannot show the picture ("Illegal function call"): the title screen is
    // abandoned, the display is still in its text mode, and the program goes on without it.
  }
  for (;;) {
    // The restart point. An abandoned screen or feature unwinds to here, releasing all it held.
    try {
      NoticeScreen(context);
      MainMenu(context);
      return;
    } catch (const Error& error) {
      context.abandoned.Count(error);
      // What was printed before the abandon is a printout of its own; the notice screen
      // follows even when the printer fails at its end as well.
      EndPrintout(context);
    }
  }
}

SessionEnd RunSessionToEnd(Terminal& terminal, PrinterPort& printer) {
  Context context(terminal, printer);
  SessionEnd end;
  try {
    RunSession(context);
    terminal.Show(context.screen);
  } catch (const ProgramExit& exit) {
    end.status = exit.status;
  }
  EndPrintout(context);
  end.abandoned = context.abandoned;
  return end;
}

}  // namespace lumivant

// The program on a web page: the same session as on a terminal, with the page's console and
// printer. The page starts it again, as a new program, when the user asks.

#include <string>
#include <vector>

#include "console/context.h"
#include "shell/session.h"
#include "web/browser_terminal.h"
#include "web/page_printer.h"

int main() {
  using namespace lumivant;
  BrowserTerminal terminal;
  PagePrinterPort printer;
  int status = 0;
  std::vector<std::string> reasons;
  {
    Context context(terminal, printer);
    try {
      RunSession(context);
      terminal.Show(context.screen);
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    // The last printout ends with the program.
    EndPrintout(context);
    reasons = context.abandoned.Lines();
  }
  terminal.End(status, reasons);
  return status;
}

// The program on a web page: the same session as on a terminal, with the page's console and
// printer. The page starts it again, as a new program, when the user asks.

#include "shell/session.h"
#include "web/browser_terminal.h"
#include "web/page_printer.h"

int main() {
  using namespace lumivant;
  BrowserTerminal terminal;
  PagePrinterPort printer;
  const SessionEnd end = RunSessionToEnd(terminal, printer);
  terminal.End(end.status, end.abandoned.Lines());
  return end.status;
}

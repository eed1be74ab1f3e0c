#pragma once

#include "console/error_tally.h"
#include "console/film_speeds.h"
#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace lumivant {

// Everything a screen or feature works with: the screen, the printer, the keyboard and the
// few program-wide values. The program entry makes one; tests make their own with a scripted
// terminal and an in-memory printer.
struct Context {
  Context(Terminal& terminal_in, PrinterPort& printer_port)
      : terminal(terminal_in), printer(printer_port), out(screen, printer) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Terminal& terminal;
  Screen screen;
  PrinterStream printer;
  Output out;
  char chosen_key = 0;
  FilmSpeedCursor film_speed_cursor;
  // Why work was abandoned, or a printout failed, during this run, told when the program ends.
  ErrorTally abandoned;
};

}  // namespace lumivant

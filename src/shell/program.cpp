#include "shell/program.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/curses_terminal.h"
#include "platform/printer_device.h"
#include "shell/session.h"

namespace lumivant {

int RunProgram() {
  std::unique_ptr<CursesTerminal> terminal;
  try {
    terminal = CursesTerminal::Start();
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  // A spool file that reaches the file-size limit (ulimit -f) must refuse the write with EFBIG,
  // a printer error the program recovers from, rather than end the program with SIGXFSZ in the
  // middle of a printout and leave the terminal raw.
  std::signal(SIGXFSZ, SIG_IGN);
  PrinterDevice printer(PrinterDevice::PathFromEnvironment());
  Context context(*terminal, printer);
  try {
    RunSession(context);
    terminal->Show(context.screen);
    return 0;
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace lumivant

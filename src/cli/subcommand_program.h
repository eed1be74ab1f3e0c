#pragma once

#include "command_line/option_table.h"

namespace lumivant {

// A subcommand as a program: runs it with the options of the defaults file the environment names
// and the printer device of LUMIVANT_PRINTER (or /dev/lp0), writes what it gives to standard
// output and standard error, and gives the exit status. The terminal is never touched. Also
// lumivant defaults and lumivant completion.
int RunSubcommandProgram(const CommandLine& line);

}  // namespace lumivant

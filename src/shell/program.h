#pragma once

namespace lumivant {

// The program entry: reads the command line first (nothing touches the terminal before), then
// runs the subcommand it names, or the program on the real terminal and printer; gives the exit
// status.
int RunProgram(int argc, const char* const* argv);

}  // namespace lumivant

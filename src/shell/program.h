#pragma once

#include <string_view>

namespace lumivant {

// The program entry on the real terminal and printer: reads the options first (nothing touches
// the terminal before), then runs the program; gives the exit status. `subcommands` closes the
// text of --help.
int RunProgram(int argc, const char* const* argv, std::string_view subcommands);

}  // namespace lumivant

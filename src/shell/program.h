#pragma once

namespace lumivant {

// The program entry on the real terminal and printer device, with the command line's
// arguments; gives the exit status.
int RunProgram(int argc, const char* const* argv);

}  // namespace lumivant

#pragma once

namespace lumivant {

// The program entry on the real terminal and printer device; gives the exit status.
int RunProgram();

}  // namespace lumivant

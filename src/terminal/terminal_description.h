#pragma once

#include <string>

namespace lumivant {

// What the terminal description (terminfo) of the terminal type in TERM says.

// Whether the description can be loaded. Checked before curses starts: curses, failing to
// start on an unknown type, would keep memory it can no longer free.
bool TerminalTypeKnown(int output_fd);

// A string capability of the running curses screen ("rmcup", "Se" ...), ready to be written as
// it stands: without its padding ("$<5>"), which only slow hardware terminals needed. Empty
// when the terminal has none.
std::string Capability(const char* name);

// A numeric capability of the running curses screen ("colors" ...); -1 when it has none.
int NumberCapability(const char* name);

}  // namespace lumivant

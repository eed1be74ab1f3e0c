#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumivant {

// What the terminal description (terminfo) of the terminal type in TERM says.

// The terminal type as TERM names it, and the description curses is started with: the type's
// own, or a stand-in where the type has none on this system.
struct TerminalType {
  std::string name;
  std::string description;
  bool stand_in() const { return description != name; }
};

// The description that stands in for a type that has none here: xterm-256color for the xterm
// family (xterm itself and every "xterm-..." type), whose members all speak what xterm-256color
// describes; a terminal such as kitty names itself so, and its own description is often not
// installed where the program runs (a remote machine). Nothing for any other type.
std::optional<std::string> StandInDescription(std::string_view type);

// The type to start curses with, for the TERM value `term` (null when TERM is not set) and the
// terminal on `output_fd`. Throws std::runtime_error with a one-line message when there is
// none: TERM not set or empty, or a type without a description and without a stand-in. Checked
// before curses starts: curses, failing to start on an unknown type, would keep memory it can
// no longer free.
TerminalType ChooseTerminalType(const char* term, int output_fd);

// What is said on standard error at the end when a stand-in was used; empty when none was.
std::string StandInNote(const TerminalType& type);

// A string capability of the running curses screen ("rmcup", "Se" ...), ready to be written as
// it stands: without its padding ("$<5>"), which only slow hardware terminals needed. Empty
// when the terminal has none.
std::string Capability(const char* name);

// A numeric capability of the running curses screen ("colors" ...); -1 when it has none.
int NumberCapability(const char* name);

}  // namespace lumivant

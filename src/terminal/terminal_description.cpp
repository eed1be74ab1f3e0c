/*
 * Tries terminal descriptions by loading them through terminfo, and reads single capabilities from
 * the one currently loaded. The trial load replaces and then frees `cur_term`, so the choice must
 * come before curses starts, while the capability readers need curses running. The chosen name
 * pair also decides whether the closing note has any text.
 */
#include "terminal/terminal_description.h"

#include <curses.h>
#include <term.h>

#include <cstring>
#include <stdexcept>

#include "console/locale_characters.h"

namespace lumivant {
namespace {

constexpr std::string_view kXtermStandIn = "xterm-256color";

bool DescriptionLoads(const std::string& type, int output_fd) {
  int status = 0;
  // With a null status pointer, setupterm would print its own message and exit on failure.
  if (setupterm(type.c_str(), output_fd, &status) != OK) return false;
  del_curterm(cur_term);  // curses loads its own
  return true;
}

}  // namespace

std::optional<std::string> StandInDescription(std::string_view type) {
  if (type == "xterm" || type.starts_with("xterm-")) return std::string(kXtermStandIn);
  return std::nullopt;
}

TerminalType ChooseTerminalType(const char* term, int output_fd) {
  if (term == nullptr) {
    throw std::runtime_error("lumivant: TERM is not set, so the terminal type is unknown");
  }
  if (*term == '\0') {
    throw std::runtime_error("lumivant: TERM is empty, so the terminal type is unknown");
  }
  const std::string name = term;
  if (DescriptionLoads(name, output_fd)) return {name, name};
  const std::optional<std::string> stand_in = StandInDescription(name);
  if (stand_in && DescriptionLoads(*stand_in, output_fd)) return {name, *stand_in};
  throw std::runtime_error("lumivant: cannot use the terminal type " + Quoted(name));
}

std::string StandInNote(const TerminalType& type) {
  if (!type.stand_in()) return {};
  return "lumivant: the terminal type " + Quoted(type.name) +
         " has no terminal description here; " + Quoted(type.description) +
         " was used in its place\n";
}

std::string Capability(const char* name) {
  const char* capability = tigetstr(name);
  // Null means the capability is absent, -1 that the name is no string capability.
  if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* c = capability; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* end = std::strchr(c, '>');
      if (end != nullptr) {
        // Lands on '>', which the loop's increment then passes: "a$<5>b" gives "ab". An unclosed
        // "$<" is copied as text.
        c = end;
        continue;
      }
    }
    text += *c;
  }
  return text;
}

int NumberCapability(const char* name) {
  const int value = tigetnum(name);
  // Folds tigetnum's -2 (not a numeric capability) into -1.
  return value < 0 ? -1 : value;
}

}  // namespace lumivant

#include "terminal/terminal_description.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace lumivant {

bool TerminalTypeKnown(int output_fd) {
  int status = 0;
  if (setupterm(nullptr, output_fd, &status) != OK) return false;
  del_curterm(cur_term);  // curses loads its own
  return true;
}

std::string Capability(const char* name) {
  const char* capability = tigetstr(name);
  if (capability == nullptr || capability == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* c = capability; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      const char* end = std::strchr(c, '>');
      if (end != nullptr) {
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
  return value < 0 ? -1 : value;
}

}  // namespace lumivant

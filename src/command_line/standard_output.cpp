/*
 * Writes text to the two standard streams and reports a failed write to standard output.
 */
#include "command_line/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumivant {

bool WriteStandardOutput(std::string_view text) {
  // Cleared so that the message cannot show an error left by an earlier call.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return true;
  }
  std::fprintf(stderr, "lumivant: standard output: %s\n", std::strerror(errno));
  return false;
}

void WriteStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace lumivant

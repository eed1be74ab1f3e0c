/*
 * Finds a stream for the terminal and writes to its descriptor directly; until Open has succeeded,
 * Write does nothing.
 */
#include "terminal/terminal_output.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace lumivant {

void TerminalOutput::Open() {
  if (file_ != nullptr) return;
  if (isatty(STDOUT_FILENO)) {
    // Borrowed: `owned_` stays false, so Close leaves standard output open.
    file_ = stdout;
    return;
  }
  const char* device = ttyname(STDIN_FILENO);
  file_ = device != nullptr ? std::fopen(device, "w") : nullptr;
  if (file_ == nullptr) throw std::runtime_error("lumivant: cannot write to the terminal");
  owned_ = true;
}

void TerminalOutput::Close() {
  if (owned_ && file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  owned_ = false;
}

void TerminalOutput::Write(std::string_view bytes) const {
  if (file_ == nullptr) return;
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // One write may take only part of the bytes, so the loop goes on with the rest; an error other
    // than an interruption drops it silently.
    const ssize_t written = write(fileno(file_), next, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace lumivant

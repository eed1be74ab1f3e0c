#pragma once

#include <cstdio>
#include <string_view>

namespace lumivant {

// The terminal the screen is written to: standard output, or, when that is redirected, the
// terminal device the keys come from, so that the screen still belongs where the user types.
//
// Invariant: `file_` is null while closed; `owned_` is true only for a device this object
// opened itself, which it closes again.
class TerminalOutput {
 public:
  TerminalOutput() = default;
  ~TerminalOutput() { Close(); }
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Throws std::runtime_error with a one-line message when the terminal cannot be written.
  void Open();
  void Close();

  FILE* file() const { return file_; }
  int fd() const { return file_ != nullptr ? fileno(file_) : -1; }

  // Straight to the terminal, past curses and the C library's buffer: for what curses has no
  // call for (cursor styles, pictures), written after the update curses has just flushed.
  void Write(std::string_view bytes) const;

 private:
  FILE* file_ = nullptr;
  bool owned_ = false;
};

}  // namespace lumivant

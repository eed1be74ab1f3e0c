#pragma once

#include <memory>

#include "console/terminal.h"

namespace lumivant {

// The real terminal, through ncursesw: raw keyboard input decoded into the program's keys, and
// the 80 x 25 screen drawn centred, with the cursor hidden except in the entry editor. The
// terminal is restored when this object goes, and on SIGTERM, SIGHUP and crash signals.
class CursesTerminal final : public Terminal {
 public:
  // Takes over the terminal on standard input and output. Throws std::runtime_error with a
  // one-line message when standard input is not a terminal.
  static std::unique_ptr<CursesTerminal> Start();
  ~CursesTerminal() override;

  // When the terminal hangs up (end of input) ReadKey throws ProgramExit.
  Key ReadKey(const Screen& screen, CursorShape cursor) override;
  void Show(const Screen& screen) override;
  void Beep() override;
  void DiscardTypeAhead() override;
  void Pause(std::chrono::milliseconds duration) override;

 private:
  CursesTerminal() = default;
};

}  // namespace lumivant

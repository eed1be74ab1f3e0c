#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/shown_cells.h"
#include "console/terminal.h"

namespace lumivant {

// The console in a web page: the page shows the screen model's cells (a row is handed over when
// it changed), the cursor and the picture of the graphics mode, and hands in the key presses it
// has kept, in the order they were typed. A wait for a key suspends the program until the page
// has one; between keys the page does nothing at all.
class BrowserTerminal final : public Terminal {
 public:
  // Tells the page how each cell code looks, the colours of the picture, the names of the keys
  // and the texts of the title picture.
  BrowserTerminal();

  Key ReadKey(const Screen& screen, CursorShape cursor) override;
  void Show(const Screen& screen) override;
  void Beep() override;
  void DiscardTypeAhead() override;
  void Pause(std::chrono::milliseconds duration) override;
  void BeginEntry(const Screen& screen, EntryKind kind, std::string_view prompt) override;
  bool EnterGraphicsMode() override;
  void LeaveGraphicsMode() override;

  // The program has ended with `status`; `reasons` say what was abandoned on the way.
  void End(int status, const std::vector<std::string>& reasons);

 private:
  void Present(const Screen& screen, CursorShape cursor);
  void PresentText(const Screen& screen, CursorShape cursor);

  std::vector<std::pair<std::string, Key>> key_names_;
  // The cells the page shows, so that only a changed row is handed over again.
  ShownCells shown_cells_;
  bool graphics_mode_ = false;
};

}  // namespace lumivant

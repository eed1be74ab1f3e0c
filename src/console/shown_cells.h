#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "console/screen.h"

namespace lumivant {

// The codes each cell of a terminal's window was last handed over with (to curses, or to the
// web page), so that a drawing hands over only what changed since. Handing over a cell costs
// far more than comparing a byte: at a key typed into an entry, the whole screen handed again
// would be nearly all of the work for a single changed cell.
class ShownCells {
 public:
  static constexpr int kColumns = Screen::kMaxColumns;
  using Row = std::array<std::uint8_t, kColumns>;

  // Columns [first, last) of a row, counted from 0; empty when first == last.
  struct Span {
    int first = 0;
    int last = 0;
    bool empty() const { return first == last; }
  };

  // Nothing is known of what the window holds (a new window): every row is handed in full.
  void Forget() { known_.reset(); }

  // The columns of window row `row` (from 0) that differ from what it was last handed, from
  // the first that differs to the last; `codes` is what the row holds from now on.
  Span Update(int row, const Row& codes);

 private:
  std::array<Row, Screen::kRows> rows_{};
  std::bitset<Screen::kRows> known_;
};

}  // namespace lumivant

#pragma once

#include <curses.h>

#include <array>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/shown_cells.h"
#include "modules/picture/picture_display.h"

namespace lumivant {

// The 80 x 25 screen on the terminal: a curses window centred in a terminal of any size at
// least as large, or, in a smaller one, a request to enlarge it in place of the screen.
//
// A terminal of 80 x 24 shows rows 1 to 24, as long as nothing stands on row 25: row 25 lies
// outside the scrolling window and no screen of the program writes it, so the common 24 rows
// lose nothing. Should row 25 ever be in use, the terminal needs all 25.
//
// Invariants: `window_` is placed for the terminal size `laid_out_lines_` x
// `laid_out_columns_` unless `stale_`; a stale window (none yet, a resize, a size request or a
// picture in between) is placed again, its surroundings cleared, before it is drawn on.
// `shown_cells_` is what `window_` holds, so that only the cells that changed go to curses.
// `glyphs_` is the cell that shows each code in the locale's character set.
class TerminalWindow {
 public:
  TerminalWindow() = default;
  ~TerminalWindow() { Close(); }
  TerminalWindow(const TerminalWindow&) = delete;
  TerminalWindow& operator=(const TerminalWindow&) = delete;

  // Once curses runs.
  void Start();
  void Close();

  static bool Fits(const Screen& screen);
  // The rows of the screen the terminal shows: 25, or 24 on a terminal of 24 rows.
  static int ShownRows();

  // Whether the window must be placed again before it is drawn on. The size is checked too: a
  // discarded type-ahead may have taken curses' resize notice with it.
  bool stale() const { return stale_ || LINES != laid_out_lines_ || COLS != laid_out_columns_; }
  // Places the window for the terminal's size, and clears what lies around it.
  void Layout();

  // Hands curses the cells of `screen` that changed and the cursor's place, for the next
  // update. The window must fit and be placed.
  void Stage(const Screen& screen);

  // The request to enlarge the terminal, drawn at once in place of the screen.
  void ShowSizeRequest(const Screen& screen);

  // The terminal changed its size, or its contents are unknown: everything is placed and
  // painted afresh.
  void Resized();
  // Something else went over the window's area (a picture): it is placed again.
  void MarkStale() { stale_ = true; }

  // Where curses reads keys: the window once placed (so that reading leaves it as it is).
  WINDOW* input_window() const { return stale_ || window_ == nullptr ? stdscr : window_; }

  // The area a picture covers: the window's.
  PictureArea Area() const;

 private:
  WINDOW* window_ = nullptr;
  bool stale_ = true;
  int laid_out_lines_ = 0;
  int laid_out_columns_ = 0;
  ShownCells shown_cells_;
  std::array<cchar_t, 256> glyphs_{};
};

// The request's lines for a terminal of `columns`, each at most that wide where its words
// allow.
std::vector<std::string> SizeRequestLines(int rows_needed, int lines, int columns);

}  // namespace lumivant

#pragma once

#include <string>
#include <vector>

#include "console/entry_editor.h"
#include "console/screen.h"

namespace lumivant {

// An entry as it stands on the screen: it begins where the cursor stood when the display was
// made (after the prompt) and runs on over the following lines, the screen scrolling as output
// would. Each character sits in the cell of its code; the terminal shows control codes as
// their symbols.
class EntryDisplay {
 public:
  explicit EntryDisplay(Screen& screen);

  // Redraws what changed since the last call, blanks the characters that moved out of the
  // entry, and puts the screen cursor at the entry cursor.
  void Show(const EntryState& state);

  // Puts the screen cursor at entry position `position` (0 to the length last shown). The end
  // of an entry that filled its last line up to the last column is the screen's pending wrap
  // on that line: the next character, or a line end, goes to the line below.
  void PlaceCursor(int position);

 private:
  // The screen row of entry line `line`, scrolling the screen when the entry needs a new row.
  int RowOfLine(int line);
  void Draw(int position, char c);

  Screen& screen_;
  // Characters already on the start row before the entry (the prompt), 0 to the width.
  int start_position_;
  // The rows the entry has taken so far, its first line first; kept up to date as it scrolls.
  std::vector<int> rows_;
  std::string shown_;
};

}  // namespace lumivant

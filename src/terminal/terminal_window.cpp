/*
 * Draws the text screen centred in a curses window, or a request for a larger terminal in its
 * place. Start builds the table of drawable cells that Stage looks codes up in, and Layout creates
 * the window Stage draws to, so both must come first. Stage passes on only the changed span of a
 * row and leaves the output to a later doupdate, whereas ShowSizeRequest updates the terminal at
 * once. Closing, a resize and the size request mark the layout stale; Layout clears the mark.
 */
#include "terminal/terminal_window.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <stdexcept>

#include "console/code_page.h"

namespace lumivant {
namespace {

constexpr int kRows = Screen::kRows;
constexpr int kColumns = Screen::kMaxColumns;

// The last row can be given up only while it is all spaces and the cursor is elsewhere; a terminal
// one row short is then enough.
bool UsesRow25(const Screen& screen) {
  return screen.row() == kRows ||
         std::ranges::any_of(screen.RowCells(kRows), [](std::uint8_t code) { return code != ' '; });
}

int RowsNeeded(const Screen& screen) {
  return UsesRow25(screen) ? kRows : kRows - 1;
}

// The cell that shows a code; a glyph the locale cannot write shows as a question mark.
cchar_t GlyphOf(std::uint8_t code) {
  wchar_t glyph = static_cast<wchar_t>(GlyphOfCode(code));
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  // The bytes are thrown away: the call only tests whether the locale can write the glyph.
  if (std::wcrtomb(bytes, glyph, &state) == static_cast<std::size_t>(-1)) glyph = L'?';
  const wchar_t text[2] = {glyph, L'\0'};
  cchar_t cell;
  setcchar(&cell, text, A_NORMAL, 0, nullptr);
  return cell;
}

// Fills each line with as many words as fit: at width 10, "Please enlarge it" gives "Please" and
// "enlarge it", which is exactly 10. A word wider than `width` is not split but gets its own line,
// and an empty paragraph gives an empty line.
std::vector<std::string> WrapWords(const std::vector<std::string>& paragraphs, int width) {
  std::vector<std::string> wrapped;
  for (const std::string& paragraph : paragraphs) {
    std::string line;
    std::size_t start = 0;
    while (start < paragraph.size()) {
      std::size_t end = paragraph.find(' ', start);
      if (end == std::string::npos) end = paragraph.size();
      const std::string word = paragraph.substr(start, end - start);
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
        wrapped.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      start = end + 1;
    }
    wrapped.push_back(line);
  }
  return wrapped;
}

}  // namespace

std::vector<std::string> SizeRequestLines(int rows_needed, int lines, int columns) {
  return WrapWords({"LUMIVANT needs a terminal of at least 80 columns and " +
                        std::to_string(rows_needed) + " rows.",
                    "This one has " + std::to_string(columns) + " columns and " +
                        std::to_string(lines) + " rows.",
                    "Please enlarge it, or press Ctrl+C to quit."},
                   columns);
}

void TerminalWindow::Start() {
  // GlyphOf asks the current locale, so the locale must be set before this runs.
  for (int code = 0; code < 256; ++code) glyphs_[code] = GlyphOf(static_cast<std::uint8_t>(code));
}

void TerminalWindow::Close() {
  if (window_ != nullptr) delwin(window_);
  window_ = nullptr;
  stale_ = true;
}

bool TerminalWindow::Fits(const Screen& screen) {
  return LINES >= RowsNeeded(screen) && COLS >= kColumns;
}

int TerminalWindow::ShownRows() {
  return LINES >= kRows ? kRows : kRows - 1;
}

void TerminalWindow::Layout() {
  if (window_ != nullptr) delwin(window_);
  // The margins are halved with rounding down: 80 columns on a terminal of 101 start at column 10.
  window_ = newwin(ShownRows(), kColumns, (LINES - ShownRows()) / 2, (COLS - kColumns) / 2);
  if (window_ == nullptr) throw std::runtime_error("lumivant: out of memory for the screen");
  keypad(window_, TRUE);
  // The new window is blank; without this, cells equal to those shown before would count as
  // unchanged and never be drawn.
  shown_cells_.Forget();
  // Wipes the margins around the window and any size request left there.
  werase(stdscr);
  wnoutrefresh(stdscr);
  stale_ = false;
  laid_out_lines_ = LINES;
  laid_out_columns_ = COLS;
}

void TerminalWindow::Stage(const Screen& screen) {
  const int left = (kColumns - screen.width()) / 2;  // 40 columns stand in the middle
  std::array<cchar_t, kColumns> line;
  for (int row = 1; row <= ShownRows(); ++row) {
    ShownCells::Row codes;
    // Spaces cover what a narrower screen leaves free: with 40 of 80 columns, `left` is 20 and the
    // cells fill indexes 20 to 59.
    codes.fill(' ');
    std::ranges::copy(screen.RowCells(row), codes.begin() + left);
    const ShownCells::Span changed = shown_cells_.Update(row - 1, codes);
    if (changed.empty()) continue;
    for (int column = changed.first; column < changed.last; ++column) {
      line[column] = glyphs_[codes[column]];
    }
    // This call neither wraps nor moves the cursor, so filling the bottom right cell cannot scroll
    // the window.
    mvwadd_wchnstr(window_, row - 1, changed.first, line.data() + changed.first,
                   changed.last - changed.first);
  }
  // Done even when no cell changed, since the cursor may have moved alone; the screen counts from
  // 1, curses from 0.
  wmove(window_, screen.row() - 1, left + screen.visible_column() - 1);
  wnoutrefresh(window_);
}

void TerminalWindow::ShowSizeRequest(const Screen& screen) {
  curs_set(0);
  werase(stdscr);
  const std::vector<std::string> message = SizeRequestLines(RowsNeeded(screen), LINES, COLS);
  // A message taller than the terminal starts at the top and loses its last lines.
  const int top = std::max(0, (LINES - static_cast<int>(message.size())) / 2);
  for (std::size_t i = 0; i < message.size(); ++i) {
    const int length = static_cast<int>(message[i].size());
    // The limit of COLS cuts a word wider than the terminal, which would otherwise run on into the
    // next row.
    mvwaddnstr(stdscr, top + static_cast<int>(i), std::max(0, (COLS - length) / 2),
               message[i].c_str(), COLS);
  }
  wnoutrefresh(stdscr);
  doupdate();
  // The request has overwritten the picture of the window, so Layout must run before the next
  // Stage.
  stale_ = true;
}

void TerminalWindow::Resized() {
  stale_ = true;
  clearok(curscr, TRUE);  // terminals rearrange their contents on a resize: paint it all
}

// The same centring as in Layout, so the area matches the window; the two must change together.
PictureArea TerminalWindow::Area() const {
  return {(LINES - ShownRows()) / 2, (COLS - kColumns) / 2, LINES, ShownRows()};
}

}  // namespace lumivant

/*
 * Carries the program's console calls to the page's script object and brings key presses back as
 * integers. The constructor hands over the page's tables once, and the order in which it lists the
 * key names fixes the numbers that ReadKey later looks up. Drawing passes through Present, which
 * sends either the picture of the graphics mode or the rows that differ from `shown_cells_`,
 * followed by the cursor. Waiting for a key and pausing suspend the program, so that the browser
 * can go on with its own work in between.
 */
#include "web/browser_terminal.h"

#include <emscripten.h>

#include <algorithm>
#include <span>

#include "console/code_page.h"
#include "modules/picture/picture_palette.h"
#include "shell/opening_screens.h"
#include "web/browser_keys.h"

namespace {

// The page's side: the object the page hands the program as Module.page (web/console.js).
// clang-format off
EM_JS(void, PageStart, (const std::int32_t* glyphs, const std::uint8_t* colours, const char* keys,
                        const char* title_texts), {
  Module.page.start(HEAP32.slice(glyphs >> 2, (glyphs >> 2) + 256), HEAPU8.slice(colours, colours + 12),
                    UTF8ToString(keys).split("\n"), UTF8ToString(title_texts).split("\n"));
});
EM_JS(void, PageBeginEntry, (int number, const char* prompt, int row, int column), {
  Module.page.beginEntry(number !== 0, UTF8ToString(prompt), row, column);
});
// subarray gives a view of the program's memory, not a copy, and PresentText passes a local array:
// what the page wants to keep it must copy before the call returns.
EM_JS(void, PageShowRow, (int row, const std::uint8_t* cells, int count), {
  Module.page.showRow(row, HEAPU8.subarray(cells, cells + count));
});
EM_JS(void, PageShowCursor, (int row, int column, int shape), {
  Module.page.showCursor(row, column, shape);
});
EM_JS(void, PageShowPicture, (const std::uint8_t* pixels, int count), {
  Module.page.showPicture(HEAPU8.subarray(pixels, pixels + count));
});
EM_JS(void, PageShowText, (), {
  Module.page.showText();
});
EM_JS(void, PageBeep, (), {
  Module.page.beep();
});
EM_JS(void, PageDiscardKeys, (), {
  Module.page.discardKeys();
});
EM_JS(int, PageKeyWaiting, (), {
  return Module.page.keyWaiting() ? 1 : 0;
});
// The result is a character's code point from 0 up, or a negative number for a named key: -1 for
// the first name PageStart was given, -2 for the second.
EM_ASYNC_JS(int, PageNextKey, (), {
  return await Module.page.nextKey();
});
EM_JS(void, PageEnded, (int status, const char* reasons), {
  Module.page.ended(status, UTF8ToString(reasons));
});
// clang-format on

// The cursor shapes as the page numbers them.
constexpr int kHiddenCursor = 0;
constexpr int kUnderlineCursor = 1;
constexpr int kBlockCursor = 2;

int PageCursorShape(lumivant::CursorShape shape) {
  switch (shape) {
    case lumivant::CursorShape::Hidden:
      return kHiddenCursor;
    case lumivant::CursorShape::Underline:
      return kUnderlineCursor;
    case lumivant::CursorShape::HalfBlock:
      return kBlockCursor;
  }
  return kHiddenCursor;
}

}  // namespace

namespace lumivant {

BrowserTerminal::BrowserTerminal() : key_names_(BrowserKeyNames()) {
  std::array<std::int32_t, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    glyphs[code] = static_cast<std::int32_t>(GlyphOfCode(static_cast<std::uint8_t>(code)));
  }
  // Three bytes a colour, so colour 1 fills bytes 3 to 5. PageStart copies exactly twelve bytes,
  // which leaves room for four colours at most.
  std::array<std::uint8_t, 12> colours{};
  for (std::size_t colour = 0; colour < kPictureColours.size(); ++colour) {
    colours[3 * colour] = kPictureColours[colour].red;
    colours[3 * colour + 1] = kPictureColours[colour].green;
    colours[3 * colour + 2] = kPictureColours[colour].blue;
  }
  std::string keys;
  for (const auto& [name, key] : key_names_) keys += (keys.empty() ? "" : "\n") + name;
  // The title picture's texts, for those who cannot see the picture.
  std::string title_texts;
  for (const TitleText& text : kTitleTexts) {
    title_texts += (title_texts.empty() ? "" : "\n") + std::string(text.text);
  }
  // The arrays and strings are locals: PageStart takes copies of them (slice and UTF8ToString), so
  // nothing on the page points here afterwards.
  PageStart(glyphs.data(), colours.data(), keys.c_str(), title_texts.c_str());
}

Key BrowserTerminal::ReadKey(const Screen& screen, CursorShape cursor) {
  for (;;) {
    // A key typed ahead is taken at once, as from a terminal's type-ahead: what it leaves
    // behind, the title picture included, need not be drawn.
    if (PageKeyWaiting() == 0) Present(screen, cursor);
    const int input = PageNextKey();
    if (input < 0) {
      // Adding 1 before the sign is turned maps -1 to index 0 and -27 to 26, and keeps even the
      // smallest int from overflowing. An index past the names is dropped without a beep.
      const auto index = static_cast<std::size_t>(-(input + 1));
      if (index < key_names_.size()) return key_names_[index].second;
      continue;
    }
    if (const auto code = CodeOfCharacter(static_cast<char32_t>(input))) {
      return Key::Character(*code);
    }
    // A character the program's character set does not have.
    Beep();
  }
}

void BrowserTerminal::Show(const Screen& screen) {
  Present(screen, CursorShape::Hidden);
}

void BrowserTerminal::Beep() {
  PageBeep();
}

void BrowserTerminal::DiscardTypeAhead() {
  PageDiscardKeys();
}

void BrowserTerminal::BeginEntry(const Screen& screen, EntryKind kind, std::string_view prompt) {
  // A string_view need not end in a NUL, which UTF8ToString looks for, hence the string; it lives
  // until the call is over.
  PageBeginEntry(kind == EntryKind::Number ? 1 : 0, std::string(prompt).c_str(), screen.row(),
                 screen.visible_column());
}

void BrowserTerminal::Pause(std::chrono::milliseconds duration) {
  emscripten_sleep(static_cast<unsigned>(duration.count()));
}

bool BrowserTerminal::EnterGraphicsMode() {
  graphics_mode_ = true;
  return true;
}

void BrowserTerminal::LeaveGraphicsMode() {
  if (!graphics_mode_) return;
  graphics_mode_ = false;
  // The picture has taken the text's place, so the record of shown rows no longer tells what is on
  // the page; kept, it would hold back rows that look unchanged.
  shown_cells_.Forget();
  PageShowText();
}

void BrowserTerminal::End(int status, const std::vector<std::string>& reasons) {
  std::string text;
  for (const std::string& line : reasons) text += line + "\n";
  PageEnded(status, text.c_str());
}

void BrowserTerminal::Present(const Screen& screen, CursorShape cursor) {
  // In graphics mode a screen without a picture is still shown as text. With a picture, neither
  // rows nor cursor are sent.
  if (graphics_mode_ && screen.picture() != nullptr) {
    PageShowPicture(screen.picture()->pixels(), PictureFrame::kPixelCount);
    return;
  }
  PresentText(screen, cursor);
}

void BrowserTerminal::PresentText(const Screen& screen, CursorShape cursor) {
  for (int row = 1; row <= Screen::kRows; ++row) {
    ShownCells::Row cells;
    cells.fill(' ');
    // A row with fewer cells than kMaxColumns keeps blanks after its last one, so nothing of a
    // longer row before it stays on the page.
    const std::span<const std::uint8_t> shown = screen.RowCells(row);
    std::copy(shown.begin(), shown.end(), cells.begin());
    // A changed row goes to the page whole: the page sets a row's text at once.
    if (shown_cells_.Update(row - 1, cells).empty()) continue;
    PageShowRow(row, cells.data(), Screen::kMaxColumns);
  }
  PageShowCursor(screen.row(), screen.visible_column(), PageCursorShape(cursor));
}

}  // namespace lumivant

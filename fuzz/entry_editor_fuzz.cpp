// The entry editor and the entry's display on any key sequence. After every key the entry
// keeps to 255 characters, its cursor stays within 0 to its length, and the screen model shows
// exactly the prompt and the entry: each character in its cell, the cells after it blank, and
// the screen cursor at the entry cursor. Where the entry stands is worked out here from where
// it began and how many lines it has taken (the screen scrolls under it at the bottom).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "console/entry_display.h"
#include "console/entry_editor.h"
#include "console/key.h"
#include "console/screen.h"
#include "fuzz/property.h"

namespace lumivant::fuzz {
namespace {

constexpr int kWidth = Screen::kMaxColumns;
constexpr char kPromptCharacter = '#';

Key NextKey(FuzzedDataProvider& data) {
  // Mostly characters (control codes among them), the rest extended keys.
  if (data.ConsumeIntegralInRange<int>(0, 3) > 0)
    return Key::Character(data.ConsumeIntegral<std::uint8_t>());
  const auto key = static_cast<ExtendedKey>(data.ConsumeIntegralInRange<int>(
      static_cast<int>(ExtendedKey::Up), static_cast<int>(ExtendedKey::Other)));
  return Key::Extended(key, key == ExtendedKey::AltLetter ? 'A' : 0);
}

// One prompt: where it left the cursor, and the lines its entry has taken so far.
struct Prompt {
  int start_row = 1;
  int start_position = 0;  // 0 to 80: the prompt's characters on its row
  int lines = 1;

  // The screen row of entry line `line` (below `lines`).
  int RowOfLine(int line) const {
    if (start_row == Screen::kRows) {
      // Row 25 does not scroll: the entry goes on in the window's last rows.
      return line == 0 ? Screen::kRows : Screen::kScrollRows - (lines - 1) + line;
    }
    const int overflow = std::max(0, start_row + lines - 1 - Screen::kScrollRows);
    return start_row - overflow + line;
  }

  // The highest and the lowest row the prompt and its entry stand on.
  int TopRow() const {
    int top = RowOfLine(0);
    for (int line = 1; line < lines; ++line) top = std::min(top, RowOfLine(line));
    return top;
  }
  int BottomRow() const {
    int bottom = RowOfLine(0);
    for (int line = 1; line < lines; ++line) bottom = std::max(bottom, RowOfLine(line));
    return bottom;
  }
};

std::string Describe(const Prompt& prompt, const EntryState& state) {
  return "prompt at row " + std::to_string(prompt.start_row) + " after " +
         std::to_string(prompt.start_position) + " characters, entry \"" + Escaped(state.text) +
         "\" cursor " + std::to_string(state.cursor);
}

// `whole`: every row of the screen; otherwise the rows the prompt and its entry stand on, which
// is all a key can change when the rest is right (checked before the next prompt comes).
void CheckScreen(const Screen& screen, const Prompt& prompt, const EntryState& state, bool whole) {
  // Spelt out only for a failure: most runs pass, and quickly.
  const auto shown = [&] { return Describe(prompt, state); };
  const int length = static_cast<int>(state.text.size());
  if (length > kMaxEntryLength) Fail("the entry keeps to 255 characters", shown());
  if (state.cursor < 0 || state.cursor > length) Fail("the cursor stays within the entry", shown());

  // Every cell: the prompt, the entry, or blank.
  std::array<std::array<char, kWidth>, Screen::kRows> expected;
  for (auto& row : expected) row.fill(' ');
  for (int i = 0; i < prompt.start_position; ++i) {
    expected[prompt.RowOfLine(0) - 1][i] = kPromptCharacter;
  }
  for (int i = 0; i < length; ++i) {
    const int offset = prompt.start_position + i;
    expected[prompt.RowOfLine(offset / kWidth) - 1][offset % kWidth] = state.text[i];
  }
  const int first_row = whole ? 1 : prompt.TopRow();
  const int last_row = whole ? Screen::kRows : prompt.BottomRow();
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = 1; column <= kWidth; ++column) {
      if (screen.Cell(row, column) == static_cast<std::uint8_t>(expected[row - 1][column - 1])) {
        continue;
      }
      Fail("the screen shows the entry as it is, the cells after it blank",
           shown() + "\nrow " + std::to_string(row) + " is \"" + Escaped(screen.RowText(row)) +
               "\"\n      expected \"" +
               Escaped(std::string(expected[row - 1].begin(), expected[row - 1].end())) + "\"");
    }
  }

  // The screen cursor at the entry cursor; at the end of a full line, the pending wrap there.
  const int offset = prompt.start_position + state.cursor;
  int row = prompt.RowOfLine(offset / kWidth);
  int column = offset % kWidth + 1;
  if (state.cursor == length && offset > 0 && offset % kWidth == 0) {
    row = prompt.RowOfLine(offset / kWidth - 1);
    column = kWidth + 1;
  }
  if (screen.row() != row || screen.column() != column) {
    Fail("the screen cursor stands at the entry cursor",
         shown() + ": cursor at " + std::to_string(screen.row()) + "," +
             std::to_string(screen.column()) + ", expected " + std::to_string(row) + "," +
             std::to_string(column));
  }
}

// A cleared screen with a prompt of `start_position` characters on `start_row`.
Prompt WritePrompt(Screen& screen, FuzzedDataProvider& data) {
  Prompt prompt;
  prompt.start_row = data.ConsumeIntegralInRange<int>(1, Screen::kRows);
  prompt.start_position = data.ConsumeIntegralInRange<int>(0, kWidth);
  screen.Clear();
  screen.PlaceCursor(prompt.start_row, 1);
  for (int i = 0; i < prompt.start_position; ++i) screen.PutCharacter(kPromptCharacter);
  return prompt;
}

}  // namespace
}  // namespace lumivant::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumivant;
  using namespace lumivant::fuzz;
  FuzzedDataProvider input(data, size);
  Screen screen;
  Prompt prompt = WritePrompt(screen, input);
  auto display = std::make_unique<EntryDisplay>(screen);
  EntryState state;
  display->Show(state);
  CheckScreen(screen, prompt, state, /*whole=*/true);
  // Enough keys to fill and refill an entry; longer inputs add little but time.
  for (int keys = 0; keys < 1000 && input.remaining_bytes() > 0; ++keys) {
    EditResult result = EditEntry(state, NextKey(input));
    state = std::move(result.state);
    if (result.outcome == EditOutcome::Break) break;
    if (result.outcome == EditOutcome::Entered) {
      CheckScreen(screen, prompt, state, /*whole=*/true);
      // The next prompt, somewhere else.
      prompt = WritePrompt(screen, input);
      display = std::make_unique<EntryDisplay>(screen);
      state = EntryState{};
    }
    display->Show(state);
    // Rows once taken stay the entry's, even when it grows shorter again.
    const int taken =
        (prompt.start_position + static_cast<int>(state.text.size()) + kWidth - 1) / kWidth;
    prompt.lines = std::max({prompt.lines, taken, 1});
    CheckScreen(screen, prompt, state, /*whole=*/false);
  }
  CheckScreen(screen, prompt, state, /*whole=*/true);
  return 0;
}

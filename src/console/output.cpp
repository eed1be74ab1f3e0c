/*
 * Turns a statement's items into characters and line ends on the screen or the printer. One set of
 * templates does the layout for both, asking a small device adapter for the position and width
 * before each move, so no column is tracked here. Each item is placed first and its ending applied
 * after. Screen output goes straight through, while printer output runs in a loop that can repeat
 * the whole statement.
 */
#include "console/output.h"

#include "console/format_number.h"

namespace lumivant {

namespace {

constexpr int kZoneWidth = 14;

// The two devices seen alike: a line position p, a width W, characters and new lines.
struct ScreenDevice {
  Screen& screen;
  int position() const { return screen.line_position(); }
  int width() const { return screen.width(); }
  void Put(std::uint8_t code) { screen.PutCharacter(code); }
  void NewLine() { screen.NewLine(); }
};

struct PrinterDevice {
  PrinterStream& printer;
  int position() const { return printer.column(); }
  int width() const { return PrinterStream::kWidth; }
  void Put(std::uint8_t code) { printer.PutCharacter(code); }
  void NewLine() { printer.NewLine(); }
};

template <typename Device>
void PutText(Device& device, std::string_view text) {
  // The fit rule: an item that would not fit in the rest of a started line begins a new one.
  const int length = static_cast<int>(text.size());
  const int position = device.position();
  // At position 75 of 80, six characters start a new line and five do not. The test for a started
  // line keeps an overlong item from leaving an empty line before it.
  if (device.width() - position < length && position > 0) device.NewLine();
  for (char c : text) device.Put(static_cast<std::uint8_t>(c));
}

template <typename Device>
void PutBlanks(Device& device, int count) {
  for (int i = 0; i < count; ++i) device.Put(' ');
}

template <typename Device>
void MoveTo(Device& device, int column) {
  // Columns count from 1 and positions from 0; a column past the width wraps, so 85 on an 80-wide
  // line gives position 4.
  const int target = ((column < 1 ? 1 : column) - 1) % device.width();
  const int position = device.position();
  if (target < position) {
    device.NewLine();
    PutBlanks(device, target);
  } else {
    PutBlanks(device, target - position);
  }
}

template <typename Device>
void ApplyEnding(Device& device, ItemEnding ending) {
  switch (ending) {
    case ItemEnding::SameLine:
      return;
    case ItemEnding::EndLine:
      device.NewLine();
      return;
    case ItemEnding::NextZone: {
      // A zone with fewer than 14 columns left on the line is never started.
      const int position = device.position();
      // From 1 to 14 blanks: at position 50 of 80, 6 lead to 56; at 60, 10 would leave only 10
      // columns, so a new line starts.
      const int blanks = kZoneWidth - position % kZoneWidth;
      if (device.width() - position < blanks + kZoneWidth) {
        if (position > 0) device.NewLine();
      } else {
        PutBlanks(device, blanks);
      }
      return;
    }
  }
}

template <typename Device>
void WriteStatement(Device& device, const Statement& statement) {
  for (const Item& item : statement) {
    switch (item.kind()) {
      case Item::Kind::Text:
        PutText(device, item.text());
        break;
      case Item::Kind::Number:
        // The trailing blank counts towards the fit.
        PutText(device, FormatNumber(item.number()) + ' ');
        break;
      case Item::Kind::Column:
        MoveTo(device, item.column());
        break;
    }
    ApplyEnding(device, item.ending());
  }
}

bool IsRetried(const Error& error) {
  return error.code() == kDeviceFault || error.code() == kOutOfPaper;
}

}  // namespace

void Output::Write(const Statement& statement) {
  ScreenDevice device{screen_};
  WriteStatement(device, statement);
}

void Output::Print(const Statement& statement) {
  PrinterDevice device{printer_};
  for (;;) {
    try {
      printer_.BeginStatement();
      WriteStatement(device, statement);
      // Kept inside the try so that an error raised while flushing also reaches the fault handler.
      printer_.Flush();
      return;
    } catch (const Error& error) {
      if (!fault_handler_ || !IsRetried(error)) throw;
      // Returning repeats the loop with no limit on attempts; an exception from the handler leaves
      // Print.
      fault_handler_(error);
    }
  }
}

}  // namespace lumivant

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/error.h"
#include "console/printer.h"
#include "console/screen.h"

namespace lumivant {

// What follows a text or number item.
enum class ItemEnding {
  NextZone,  // advance to the next print zone
  SameLine,  // stay where the item ended
  EndLine,   // start a new line
};
inline constexpr ItemEnding NextZone = ItemEnding::NextZone;
inline constexpr ItemEnding SameLine = ItemEnding::SameLine;
inline constexpr ItemEnding EndLine = ItemEnding::EndLine;

// The item that moves the output to a column of the current line (or of the next line when
// the current one is already past it).
struct MoveToColumn {
  int column;
};

// One item of an output statement: a text, a number (written as FormatNumber gives it and one
// blank) or a move to a column, each with its ending.
class Item {
 public:
  enum class Kind { Text, Number, Column };

  Item(std::string_view text, ItemEnding ending)
      : kind_(Kind::Text), text_(text), ending_(ending) {}
  Item(const char* text, ItemEnding ending) : Item(std::string_view(text), ending) {}
  Item(const std::string& text, ItemEnding ending) : Item(std::string_view(text), ending) {}
  Item(float number, ItemEnding ending) : kind_(Kind::Number), number_(number), ending_(ending) {}
  Item(MoveToColumn move, ItemEnding ending = SameLine)
      : kind_(Kind::Column), column_(move.column), ending_(ending) {}

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  float number() const { return number_; }
  int column() const { return column_; }
  ItemEnding ending() const { return ending_; }

 private:
  Kind kind_;
  std::string text_;
  float number_ = 0;
  int column_ = 0;
  ItemEnding ending_;
};

// An output statement is a value: its items in order. It ends with its last item; when that
// item does not end with EndLine the statement is closed as by EndOutput (no line end).
using Statement = std::vector<Item>;

// The output operations. Screen statements are applied at once; a printer statement is kept
// until it has been sent whole, so that after a device fault or an out-of-paper report it can
// be sent again from its first item.
class Output {
 public:
  // Called when a printer statement fails with 25 or 27. Returning sends the statement again;
  // throwing abandons it. Without a handler the error goes on to the caller.
  using PrinterFaultHandler = std::function<void(const Error&)>;

  Output(Screen& screen, PrinterStream& printer) : screen_(screen), printer_(printer) {}

  void ClearScreen() { screen_.Clear(); }
  void PlaceCursor(std::optional<int> row, std::optional<int> column) {
    screen_.PlaceCursor(row, column);
  }

  // A screen statement.
  void Write(const Statement& statement);
  // A printer statement (ToPrinter in front), retried through the fault handler.
  void Print(const Statement& statement);

  void SetPrinterFaultHandler(PrinterFaultHandler handler) { fault_handler_ = std::move(handler); }

  Screen& screen() { return screen_; }
  PrinterStream& printer() { return printer_; }

 private:
  PrinterFaultHandler fault_handler_;
  Screen& screen_;
  PrinterStream& printer_;
};

}  // namespace lumivant

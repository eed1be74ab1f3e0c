#include "flash/flash_light_values.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "console/keyboard.h"
#include "flash/flash_table.h"
#include "flash/light_value.h"

namespace lumivant {

namespace {

// Menu texts begin at column 29.
void WriteMenu(Output& out, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) out.Write({{"", NextZone}, {"", NextZone}, {line, EndLine}});
}

// Asks for one unit on a cleared screen, stores it in `unit` with its light value, and shows
// the light value with the unit-entry menu.
void EnterUnit(Context& context, FlashUnit& unit) {
  Output& out = context.out;
  out.ClearScreen();
  out.PlaceCursor(10, 10);
  unit.description = PromptText(context, "Enter a verbal description of your flash: ");
  out.PlaceCursor(std::nullopt, 10);
  unit.guide_number = PromptNumber(context, "Enter a guide number for your flash: ");
  out.PlaceCursor(std::nullopt, 10);
  unit.film_speed = PromptNumber(context, "Enter a corresponding A.S.A value: ");
  unit.light_value = LightValue(unit.guide_number, unit.film_speed);
  out.PlaceCursor(std::nullopt, 10);
  out.Write({{"The ABSOLUTE LIGHT VALUE for your ", SameLine},
             {unit.description, SameLine},
             {" flash is ", SameLine},
             {unit.light_value, EndLine}});
  out.Write({{"", EndLine}});
  WriteMenu(out, {"(E)nter info for another flash unit", "(C)alculate guide numbers for flashes",
                  "(R)eturn to main menu"});
}

// The unit-entry menu's key. Once every slot is filled there is no room for another unit:
// E is refused with a beep and the menu waits on for C or R.
char ChooseUnitEntryKey(Context& context, bool table_full) {
  for (;;) {
    const char key = ChooseKey(context, "ECR");
    if (key != 'E' || !table_full) return key;
    context.terminal.Beep();
  }
}

float EnterTableFilmSpeed(Context& context) {
  return PromptNumberOnClearedScreen(context, 10, 10, "Enter a film speed (A.S.A.): ");
}

void DrawTable(Context& context, const FlashTable& table, float table_film_speed,
               bool print_request) {
  Output& out = context.out;
  out.ClearScreen();
  out.PlaceCursor(2, std::nullopt);
  const FlashTableValues shown = ComputeFlashTable(table, table_film_speed, FlashRows::Shown);
  for (const Statement& line : FlashTableLines(shown)) out.Write(line);
  if (print_request) {
    const FlashTableValues printed = ComputeFlashTable(table, table_film_speed, FlashRows::Printed);
    for (const Statement& statement : FlashTablePrinterCopy(printed)) out.Print(statement);
  }
  out.Write({{"", EndLine}});
  WriteMenu(out,
            {"(P)rint above results", "(E)nter another A.S.A. value", "(R)eturn to main menu"});
}

}  // namespace

void FlashLightValues(Context& context) {
  // Lives for this visit only: an error that abandons the feature unwinds through it.
  FlashTable table{};
  std::size_t current_slot = 0;
  for (;;) {
    ++current_slot;
    EnterUnit(context, table[current_slot - 1]);
    const char key = ChooseUnitEntryKey(context, current_slot == table.size());
    context.out.ClearScreen();
    if (key == 'R') return;
    if (key == 'C') break;
  }

  for (;;) {
    const float table_film_speed = EnterTableFilmSpeed(context);
    // A new film speed is never printed before the user asks.
    bool print_request = false;
    for (;;) {
      DrawTable(context, table, table_film_speed, print_request);
      const char key = ChooseKey(context, "PER");
      context.out.ClearScreen();
      if (key == 'R') return;
      if (key == 'E') break;
      print_request = true;
    }
  }
}

}  // namespace lumivant

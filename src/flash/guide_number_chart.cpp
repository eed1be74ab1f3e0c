#include "flash/guide_number_chart.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "flash/guide_number_entries.h"

namespace lumivant {

namespace {

constexpr std::array<std::string_view, 5> kExplanation = {
    "You must enter any one correct guide #/A.S.A combination",
    "for this segment to work.  It will then chart a large",
    "number of correct guide #/A.S.A. combinations for you",
    "and allow you to use your printer to output the complete",
    "chart as shown on the screen.",
};

// The unit being charted, as typed.
struct ChartedUnit {
  std::string description;
  float guide_number = 0;
  float film_speed = 0;
};

ChartedUnit EnterUnit(Context& context) {
  Output& out = context.out;
  out.ClearScreen();
  out.PlaceCursor(7, std::nullopt);
  for (std::string_view line : kExplanation) out.Write({{"", NextZone}, {line, EndLine}});
  out.Write({{"", EndLine}});
  ChartedUnit unit;
  out.PlaceCursor(std::nullopt, 10);
  unit.description = PromptText(context, "Enter a verbal description of your flash: ");
  out.PlaceCursor(std::nullopt, 10);
  unit.guide_number = PromptNumber(context, "Enter a guide number for your flash: ");
  out.PlaceCursor(std::nullopt, 10);
  unit.film_speed = PromptNumber(context, "Enter a corresponding A.S.A value: ");
  return unit;
}

// Draws the chart on a cleared screen and, when asked, sends its printer copy; then the menu.
void DrawChart(Context& context, const ChartedUnit& unit, bool print_request) {
  Output& out = context.out;
  const GuideNumberChartValues values = ComputeGuideNumberChart(
      unit.description, unit.guide_number, unit.film_speed, context.film_speed_cursor);
  out.ClearScreen();
  for (const Statement& line : GuideNumberChartLines(values)) out.Write(line);
  // The copy is made from the entries already computed: a printer fault that sets the film
  // speeds back cannot make the rest of the paper chart start the list again.
  if (print_request) {
    for (const Statement& statement : GuideNumberChartPrinterCopy(values)) out.Print(statement);
  }
  out.Write({{"", EndLine}});
  for (std::string_view line :
       {"(P)rint above results", "(E)nter values for another flash", "(R)eturn to main menu"}) {
    out.Write({{"", NextZone}, {"", NextZone}, {line, EndLine}});
  }
}

}  // namespace

void GuideNumberChart(Context& context) {
  for (;;) {
    const ChartedUnit unit = EnterUnit(context);
    bool print_request = false;
    for (;;) {
      DrawChart(context, unit, print_request);
      print_request = false;
      const char key = ChooseKey(context, "PER");
      context.out.ClearScreen();
      if (key == 'R') return;
      if (key == 'E') break;
      print_request = true;
    }
  }
}

}  // namespace lumivant

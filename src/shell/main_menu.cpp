/*
 * Runs the menu loop: draw the menu, wait for one of its keys, clear the screen, title the
 * printer's jobs and call the chosen feature. When a feature returns, the menu is drawn afresh.
 * The chosen key is kept in the shared context rather than in a local variable.
 */
#include "shell/main_menu.h"

#include <array>
#include <string_view>

#include "console/keyboard.h"
#include "depth_of_field/depth_of_field_chart.h"
#include "flash/flash_light_values.h"
#include "flash/guide_number_chart.h"
#include "required_aperture/required_aperture_focus.h"

namespace lumivant {

namespace {

// From row 10; an empty text is an empty line.
constexpr std::array<std::string_view, 8> kMenuLines = {
    "Main Menu",
    "",
    "(D)epth of field charting",
    "(R)equired f/stop & focus point",
    "(G)uide # calculations",
    "(C)hart of flash guide numbers",
    "(Q)uit",
    "",
};

// What a feature's printouts are called where a printer names its jobs.
std::string_view PrintoutTitle(char key) {
  switch (key) {
    case 'D':
      return kDepthOfFieldPrintoutTitle;
    case 'R':
      return kRequiredAperturePrintoutTitle;
    case 'G':
      return kFlashPrintoutTitle;
    case 'C':
      return kGuideNumberChartPrintoutTitle;
    // Q comes here too, because MainMenu sets the title before the switch that leaves.
    default:
      return "LUMIVANT";
  }
}

void DrawMenu(Output& out) {
  out.ClearScreen();
  out.PlaceCursor(10, std::nullopt);
  for (std::string_view line : kMenuLines) {
    if (line.empty()) {
      out.Write({{"", EndLine}});
    } else {
      out.Write({{"", NextZone}, {"", NextZone}, {line, EndLine}});
    }
  }
  out.Write({{"", NextZone}, {"", NextZone}, {"Select: ", SameLine}});
}

}  // namespace

void MainMenu(Context& context) {
  for (;;) {
    DrawMenu(context.out);
    context.chosen_key = ChooseKey(context, "DRGCQ");
    context.out.ClearScreen();
    context.printer.SetTitle(PrintoutTitle(context.chosen_key));
    switch (context.chosen_key) {
      case 'D':
        DepthOfFieldChart(context);
        break;
      case 'R':
        RequiredApertureFocus(context);
        break;
      case 'G':
        FlashLightValues(context);
        break;
      case 'C':
        GuideNumberChart(context);
        break;
      // Only Q is left of the keys asked for. A key added to ChooseKey's list without a case here
      // would leave the menu as Q does.
      default:
        return;
    }
  }
}

}  // namespace lumivant

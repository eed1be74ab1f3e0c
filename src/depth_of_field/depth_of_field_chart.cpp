/*
 * Runs the chart as a loop: typed values fill one DepthOfFieldValues, the chart and its sub-menu
 * are drawn, and the chosen key changes those values before the next drawing. E, C and P each
 * clear the screen first, because DrawChart writes from the cursor on.
 */
#include "depth_of_field/depth_of_field_chart.h"

#include <string_view>

#include "console/keyboard.h"
#include "depth_of_field/depth_of_field_drawing.h"

namespace lumivant {

namespace {

constexpr std::string_view kDistancePrompt = "Enter Focused Distance In Inches: ";

// Every value is asked for on a screen of its own, from row 10, column 16.
float AskNumber(Context& context, std::string_view prompt) {
  return PromptNumberOnClearedScreen(context, 10, 16, prompt);
}

}  // namespace

void DepthOfFieldChart(Context& context) {
  Output& out = context.out;
  DepthOfFieldValues values;
  values.FocalLengthMm = AskNumber(context, "Enter Focal Length of Lens in Milimeters: ");
  values.WidestAperture = AskNumber(context, "Enter Maximum (widest) Aperture of Lens: ");
  values.SmallestAperture = AskNumber(context, "Enter Minimum (smallest) Aperture of Lens: ");
  values.FocusDistance = AskNumber(context, kDistancePrompt);
  values.FeetMode = false;
  values.PrintPass = false;
  out.ClearScreen();

  for (;;) {
    DrawChart(out, values);
    // A print pass covers exactly one drawing.
    values.PrintPass = false;
    DrawSubMenu(out);
    switch (ChooseKey(context, "ECPR")) {
      case 'E':
        // The new distance is typed in inches, so the chart goes back to inches with it.
        values.FeetMode = false;
        values.FocusDistance = AskNumber(context, kDistancePrompt);
        out.ClearScreen();
        break;
      case 'C':
        out.ClearScreen();
        // Only the flag changes: the stored distance stays in inches, so choosing C twice does not
        // divide by 12 twice.
        values.FeetMode = true;
        break;
      case 'P':
        values.PrintPass = true;
        out.ClearScreen();
        out.Print({{"", EndLine}});
        break;
      case 'R':
        return;
    }
  }
}

}  // namespace lumivant

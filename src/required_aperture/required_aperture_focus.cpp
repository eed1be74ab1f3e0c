#include "required_aperture/required_aperture_focus.h"

#include <string_view>

#include "console/keyboard.h"
#include "required_aperture/required_aperture.h"

namespace lumivant {

namespace {

// Every value is asked for on a screen of its own, from row 10, column 10.
float AskNumber(Context& context, std::string_view prompt) {
  return PromptNumberOnClearedScreen(context, 10, 10, prompt);
}

}  // namespace

void RequiredApertureFocus(Context& context) {
  for (;;) {
    const float FocalLengthMm = AskNumber(context, "Enter focal length of lens in millimeters: ");
    const float DesiredNearLimit =
        AskNumber(context, "Enter desired near depth of field limit in inches: ");
    const float DesiredFarLimit =
        AskNumber(context, "Enter desired far depth of field limit in inches: ");
    const RequiredApertureValues values =
        ComputeRequiredAperture(FocalLengthMm, DesiredNearLimit, DesiredFarLimit);

    char key = 0;
    do {
      DrawResultScreen(context.out, values);
      key = ChooseKey(context, "PSR");
      if (key == 'P') {
        // The screen stays as it is while the copy goes out; a printer message lands after
        // "Select:".
        for (const Statement& statement : RequiredAperturePrinterCopy(values)) {
          context.out.Print(statement);
        }
      }
    } while (key == 'P');
    if (key == 'R') return;
  }
}

}  // namespace lumivant

#include "required_aperture/required_aperture_focus.h"

namespace lumivant {

// Not built yet: the menu key comes straight back to the main menu.
void RequiredApertureFocus(Context&) {}

}  // namespace lumivant

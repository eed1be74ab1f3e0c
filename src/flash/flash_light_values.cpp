#include "flash/flash_light_values.h"

namespace lumivant {

// Not built yet: the menu key comes straight back to the main menu.
void FlashLightValues(Context&) {}

}  // namespace lumivant

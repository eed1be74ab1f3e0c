#include "flash/guide_number_chart.h"

namespace lumivant {

// Not built yet: the menu key comes straight back to the main menu.
void GuideNumberChart(Context&) {}

}  // namespace lumivant

#include "depth_of_field/depth_of_field_chart.h"

namespace lumivant {

// Not built yet: the menu key comes straight back to the main menu.
void DepthOfFieldChart(Context&) {}

}  // namespace lumivant

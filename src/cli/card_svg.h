#pragma once

#include <string>
#include <vector>

#include "depth_of_field/depth_of_field_drawing.h"

namespace lumivant {

// The sheets a card is laid out for, landscape.
enum class Paper { A4, Letter };

// A lens card as one printable page of plain SVG 1.1, its size on the root element in
// millimetres (297 x 210 for A4, 279.4 x 215.9 for letter) so that a renderer gives the page at
// 100%: a grid of the charts' focused distances down and their apertures across, each cell the
// near and far limit to 3 significant digits, a last row of the hyperfocal distances, the lens,
// circle of confusion and model in a heading. Each cell is a <g class="cell"> with its exact
// values in its <title> and its box as its <rect>. All charts share the lens, the apertures and
// the options; each has its own focused distance. Raises what the charts' rows raise.
std::string LensCardSvg(const std::vector<DepthOfFieldValues>& charts, Paper paper);

}  // namespace lumivant

#pragma once

#include <string>

#include "depth_of_field/depth_of_field_drawing.h"

namespace lumivant {

// The depth-of-field chart as a picture in plain SVG 1.1, for a browser or an image viewer: a
// heading with the lens, the focused distance and the circle of confusion; one horizontal band
// per row from its near to its far limit on a labelled distance axis in the written unit, open
// to the right edge where the far limit is INFINITY; the f-number at its left, the hyperfocal
// distance marked on it and written at its right; a line at the focused distance. Each band's
// <title> is its row as the chart writes it ("f/2.828427: 109.0601 to 133.3793 inches"). No
// script, no external files. Raises what the chart's rows raise.
std::string DepthOfFieldSvg(const DepthOfFieldValues& values);

}  // namespace lumivant

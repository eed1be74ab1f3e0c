#pragma once

#include <string>

#include "depth_of_field/depth_of_field_drawing.h"
#include "depth_of_field/focus_stack.h"

namespace lumivant {

// The depth-of-field chart as a picture in plain SVG 1.1, for a browser or an image viewer: a
// heading with the lens, the focused distance and the circle of confusion; one horizontal band
// per row from its near to its far limit on a labelled distance axis in the written unit, open
// to the right edge where the far limit is INFINITY; the f-number at its left, the hyperfocal
// distance marked on it and written at its right to 3 significant digits with its unit ("H 47.7
// m", the exact value in its <title>); a line at the focused distance. Each band's <title> is
// its row as the chart writes it ("f/2.828427: 109.0601 to 133.3793 inches"). Axis labels and
// the circle read with a 0 before the point. No script, no external files. Raises what the
// chart's rows raise.
std::string DepthOfFieldSvg(const DepthOfFieldValues& values);

// A focus stack as the same kind of picture: one band per frame, nearest first, from its near to
// its far limit (open to the right for infinity), its focus marked on it and written at its
// right; each band's <title> is the frame as the text writes it ("frame 1: focus at 84.59022,
// 70.49184 to 105.7378 inches").
std::string FocusStackSvg(const FocusStackValues& stack);

}  // namespace lumivant

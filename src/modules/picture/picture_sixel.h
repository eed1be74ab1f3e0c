#pragma once

#include <string>

#include "console/picture_frame.h"

namespace lumivant {

// The frame as one sixel image of `width` x `height` pixels, from the device control string to
// its end: four colour registers, one for each of the picture's colours, and every pixel in the
// register of the frame's pixel it falls on (scaled by nearest pixel, never blended).
std::string SixelImage(const PictureFrame& frame, int width, int height);

}  // namespace lumivant

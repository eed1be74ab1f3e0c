#pragma once

#include <string>

#include "console/picture_frame.h"

namespace lumivant {

// Writes the frame to `path` as a 320 x 200 PNG in the program's display colours, replacing
// the file. Throws std::runtime_error with a one-line message when the file cannot be written.
void WritePicturePng(const PictureFrame& frame, const std::string& path);

// The same PNG as bytes. Throws std::runtime_error with a one-line message when it cannot be
// made (no memory).
std::string PicturePng(const PictureFrame& frame);

}  // namespace lumivant

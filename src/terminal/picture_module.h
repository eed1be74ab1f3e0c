#pragma once

#include <string>

#include "console/picture_frame.h"
#include "console/screen.h"
#include "modules/picture/picture_display.h"

namespace lumivant {

struct PictureCalls;

// The picture module (the title picture on a terminal and as a PNG file), loaded at its first
// use and kept for the rest of the program.
class PictureModule {
 public:
  // The module, loaded on the first call; null when it cannot be, with the reason (naming the
  // module's file and the loader's words) in `failure`.
  static const PictureModule* Load(std::string& failure);

  // As PictureBytes and PictureRemovalBytes; empty when the module could not make them.
  std::string Bytes(const Screen& screen, const PictureSetting& setting,
                    const PictureArea& area) const;
  std::string RemovalBytes(const PictureSetting& setting) const;
  // As WritePicturePng: throws std::runtime_error with a one-line message.
  void WritePng(const PictureFrame& frame, const std::string& path) const;

 private:
  explicit PictureModule(const PictureCalls& calls) : calls_(calls) {}

  const PictureCalls& calls_;
};

}  // namespace lumivant

#pragma once

// What passes between the program and the picture module: plain C types and functions only, so
// that no C++ object, standard library type or exception crosses from one to the other.

#include <stddef.h>
#include <stdint.h>

namespace lumivant {

// Raised whenever a table's layout or the meaning of a call changes.
constexpr int kPictureInterfaceVersion = 1;
constexpr const char* kPictureModuleFile = "picture.so";
constexpr const char* kPictureModuleEntry = "LumivantPictureModule";

extern "C" {

// Takes bytes the module makes, in one or more pieces.
typedef void (*PictureByteSink)(void* context, const char* bytes, size_t count);

// The screen in the graphics mode: the frame's pixels, colours 0 to 3 row by row
// (PictureFrame::kWidth x kHeight), and the codes of its text cells row by row
// (Screen::kRows x Screen::kGraphicsColumns).
struct PictureScreenData {
  const uint8_t* pixels;
  const uint8_t* cells;
};

// PictureSetting and PictureArea in plain numbers; the enumerations by their values.
struct PictureSettingData {
  int protocol;
  int colours;
  int cell_width;
  int cell_height;
  int utf8;
};

struct PictureAreaData {
  int top;
  int left;
  int terminal_rows;
  int rows;
};

// Every call gives 0 when it did its work; otherwise what went wrong went to the sink, in words.
struct PictureCalls {
  int version;  // kPictureInterfaceVersion
  // The bytes that show the screen's picture over the area (PictureBytes).
  int (*picture_bytes)(const PictureScreenData* screen, const PictureSettingData* setting,
                       const PictureAreaData* area, PictureByteSink sink, void* context);
  // The bytes that take the picture off the terminal (PictureRemovalBytes).
  int (*removal_bytes)(const PictureSettingData* setting, PictureByteSink sink, void* context);
  // Writes the frame's pixels to the file as a PNG (WritePicturePng); the failure's message
  // goes to the sink.
  int (*write_png)(const uint8_t* pixels, const char* path, PictureByteSink sink, void* context);
};

const PictureCalls* LumivantPictureModule(void);

}  // extern "C"

}  // namespace lumivant

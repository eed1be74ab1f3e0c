// The picture module's entry: plain data from the program turned into the screen, setting and
// frame the picture code takes, and its results handed back as bytes.

#include <exception>
#include <string>

#include "console/picture_frame.h"
#include "console/screen.h"
#include "modules/picture/picture_display.h"
#include "modules/picture/picture_interface.h"
#include "modules/picture/picture_png.h"

namespace lumivant {

namespace {

// The texts go in first: writing a character draws its glyph in the frame, and the frame must
// end up as the program's, pixel for pixel.
Screen ScreenOf(const PictureScreenData& data) {
  Screen screen;
  screen.EnterGraphicsMode();
  // The cells start blank, and the pixels are filled in after: only the texts need writing.
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kGraphicsColumns; ++column) {
      const std::uint8_t code = data.cells[(row - 1) * Screen::kGraphicsColumns + column - 1];
      if (code == ' ') continue;
      screen.PlaceCursor(row, column);
      screen.PutCharacter(code);
    }
  }
  screen.picture()->SetPixels(data.pixels);
  return screen;
}

PictureSetting SettingOf(const PictureSettingData& data) {
  return {.protocol = static_cast<PictureProtocol>(data.protocol),
          .colours = static_cast<CellColours>(data.colours),
          .cell_width = data.cell_width,
          .cell_height = data.cell_height,
          .utf8 = data.utf8 != 0};
}

int Give(const std::string& bytes, PictureByteSink sink, void* context) {
  sink(context, bytes.data(), bytes.size());
  return 0;
}

// Nothing may leave the module as an exception: what went wrong goes to the sink instead.
template <typename Work>
int Guarded(PictureByteSink sink, void* context, Work work) {
  try {
    return work();
  } catch (const std::exception& error) {
    Give(error.what(), sink, context);
  } catch (...) {
    Give("the picture module failed", sink, context);
  }
  return 1;
}

int PictureBytesCall(const PictureScreenData* screen, const PictureSettingData* setting,
                     const PictureAreaData* area, PictureByteSink sink, void* context) {
  return Guarded(sink, context, [&] {
    const PictureArea where{area->top, area->left, area->terminal_rows, area->rows};
    return Give(PictureBytes(ScreenOf(*screen), SettingOf(*setting), where), sink, context);
  });
}

int RemovalBytesCall(const PictureSettingData* setting, PictureByteSink sink, void* context) {
  return Guarded(sink, context,
                 [&] { return Give(PictureRemovalBytes(SettingOf(*setting)), sink, context); });
}

int WritePngCall(const uint8_t* pixels, const char* path, PictureByteSink sink, void* context) {
  return Guarded(sink, context, [&] {
    PictureFrame frame;
    frame.SetPixels(pixels);
    WritePicturePng(frame, path);
    return 0;
  });
}

constexpr PictureCalls kCalls = {
    .version = kPictureInterfaceVersion,
    .picture_bytes = PictureBytesCall,
    .removal_bytes = RemovalBytesCall,
    .write_png = WritePngCall,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PictureCalls* LumivantPictureModule() {
  return &kCalls;
}

}  // namespace lumivant

// Measures the title picture: the time from start to the drawn picture beside the time to the
// notice screen with --no-title, through a pseudo-terminal read back by the emulator of the
// end-to-end tests (one run each), and the bytes the picture sends to a terminal in character
// cells and in pixels. Prints the figures; it asserts nothing. Run by tools/measure_terminal.sh.

#include <chrono>
#include <cstdio>
#include <string>

#include "e2e/pty_session.h"
#include "modules/picture/picture_display.h"
#include "shell/opening_screens.h"

namespace {

using lumivant::e2e::PtySession;
using lumivant::e2e::SessionOptions;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

const std::string kProgram = LUMIVANT_BINARY;

struct Run {
  double milliseconds_to_text = 0;
  std::size_t bytes = 0;
};

// From the start of the program until `text` is on the screen, and the bytes that came until
// the screen was still.
Run TimeUntil(SessionOptions options, const std::string& text) {
  const auto start = Clock::now();
  PtySession session(kProgram, std::move(options));
  session.WaitForText(text, milliseconds(10000), milliseconds(0));
  Run run;
  run.milliseconds_to_text =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  session.WaitUntilStill(milliseconds(200));
  run.bytes = session.bytes_received();
  return run;
}

std::size_t PictureSize(lumivant::PictureProtocol protocol, lumivant::CellColours colours,
                        int cell_width, int cell_height) {
  lumivant::Screen screen;
  screen.EnterGraphicsMode();
  *screen.picture() = lumivant::TitlePicture();
  lumivant::PictureSetting setting;
  setting.protocol = protocol;
  setting.colours = colours;
  setting.cell_width = cell_width;
  setting.cell_height = cell_height;
  return lumivant::PictureBytes(screen, setting, {0, 0, 30}).size();
}

}  // namespace

int main() {
  // The last text the picture writes is the key line; the notice's last line is its own.
  const Run title = TimeUntil({}, "**press any key**");
  const Run notice = TimeUntil(lumivant::e2e::WithoutTitle(), "press any key");
  std::printf("start to drawn title picture:          %.1f ms (%zu bytes to the terminal)\n",
              title.milliseconds_to_text, title.bytes);
  std::printf("start to notice screen with --no-title: %.1f ms (%zu bytes)\n",
              notice.milliseconds_to_text, notice.bytes);
  std::printf("ratio title / notice:                   %.2f\n",
              title.milliseconds_to_text / notice.milliseconds_to_text);
  using lumivant::CellColours;
  using lumivant::PictureProtocol;
  std::printf("picture in character cells, 256 colours: %zu bytes\n",
              PictureSize(PictureProtocol::CharacterCells, CellColours::Palette256, 10, 20));
  std::printf("picture in character cells, direct colour: %zu bytes\n",
              PictureSize(PictureProtocol::CharacterCells, CellColours::Direct, 10, 20));
  std::printf("picture in character cells, 16 colours: %zu bytes\n",
              PictureSize(PictureProtocol::CharacterCells, CellColours::Palette16, 10, 20));
  std::printf("picture in sixel, cells of 6 x 13 (xterm's default font): %zu bytes\n",
              PictureSize(PictureProtocol::Sixel, CellColours::Palette256, 6, 13));
  std::printf("picture in sixel, cells of 10 x 20: %zu bytes\n",
              PictureSize(PictureProtocol::Sixel, CellColours::Palette256, 10, 20));
  std::printf("picture in the kitty protocol, cells of 10 x 20: %zu bytes\n",
              PictureSize(PictureProtocol::Kitty, CellColours::Palette256, 10, 20));
  return 0;
}

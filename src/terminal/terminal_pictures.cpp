#include "terminal/terminal_pictures.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "terminal/graphics_probe.h"
#include "terminal/terminal_description.h"

extern char** environ;

namespace lumivant {
namespace {

// Terminals answer their queries within a millisecond or two, even over a network link of some
// distance; one that has not answered by then is taken to have no answer.
constexpr std::chrono::milliseconds kProbeTimeout{150};

// The colours the terminal takes for the graphics mode; nothing when it has none to show it in.
std::optional<PictureSetting> PictureColours() {
  const int colours = NumberCapability("colors");
  if (!has_colors() || colours < 8) return std::nullopt;
  PictureSetting setting;
  const char* colour_term = std::getenv("COLORTERM");
  if (colour_term != nullptr &&
      (std::strcmp(colour_term, "truecolor") == 0 || std::strcmp(colour_term, "24bit") == 0)) {
    setting.colours = CellColours::Direct;
  } else if (colours >= 256) {
    setting.colours = CellColours::Palette256;
  } else if (colours >= 16) {
    setting.colours = CellColours::Palette16;
  } else {
    setting.colours = CellColours::Palette8;
  }
  setting.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return setting;
}

// What pictures the terminal can show, found by asking it; false when it can show none.
// Keys typed while it was asked are added to `typed`.
bool AskForPictures(int output_fd, PictureSetting& setting, std::string& typed) {
  // The answers must not be echoed onto the screen, nor wait for a line end.
  termios modes{};
  const bool have_modes = tcgetattr(STDIN_FILENO, &modes) == 0;
  if (have_modes) {
    termios quiet = modes;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ICANON));
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  const ProbeAnswer answer =
      ProbeTerminal(STDIN_FILENO, output_fd, EnvironmentNamesKittyTerminal(environ), kProbeTimeout);
  if (have_modes) tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  typed += answer.other_bytes;

  if (answer.sixel) {
    setting.protocol = PictureProtocol::Sixel;
  } else if (answer.kitty) {
    setting.protocol = PictureProtocol::Kitty;
  } else if (EnvironmentForbidsColour(environ)) {
    // Character cells are coloured text, which NO_COLOR forbids; pixels are a picture.
    return false;
  }
  winsize size{};
  if (ioctl(output_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
      IsCellSize(size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row)) {
    setting.cell_width = size.ws_xpixel / size.ws_col;
    setting.cell_height = size.ws_ypixel / size.ws_row;
  } else if (answer.cell_width > 0 && answer.cell_height > 0) {
    setting.cell_width = answer.cell_width;
    setting.cell_height = answer.cell_height;
  }
  return true;
}

}  // namespace

void TerminalPictures::Start(bool wanted) {
  if (wanted) setting_ = PictureColours();
}

std::string TerminalPictures::Prepare(const TerminalOutput& output) {
  if (prepared_ || !setting_) return {};
  prepared_ = true;
  std::string failure;
  module_ = PictureModule::Load(failure);
  if (module_ == nullptr) return {};  // no picture, as on a terminal without colours
  std::string typed;
  // A terminal that can show none is as one without the module.
  if (!AskForPictures(output.fd(), *setting_, typed)) module_ = nullptr;
  return typed;
}

bool TerminalPictures::SetShown(bool shown) {
  if (shown == shown_) return false;
  shown_ = shown;
  return true;
}

std::string TerminalPictures::Bytes(const Screen& screen, const PictureArea& area) const {
  return module_ != nullptr ? module_->Bytes(screen, *setting_, area) : std::string();
}

std::string TerminalPictures::RemovalBytes() const {
  return shown_ && module_ != nullptr ? module_->RemovalBytes(*setting_) : std::string();
}

}  // namespace lumivant

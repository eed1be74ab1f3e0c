#pragma once

#include <optional>
#include <string>

#include "console/screen.h"
#include "modules/picture/picture_display.h"
#include "terminal/picture_module.h"
#include "terminal/terminal_output.h"

namespace lumivant {

// The graphics mode's picture on the terminal: in pixels where the terminal says it can show
// them (sixel, or the kitty protocol where the environment names a terminal that speaks it),
// otherwise in coloured character cells with the texts written over them. A terminal without
// colours cannot show it, nor can one without pixels while NO_COLOR is set.
//
// Invariants: `setting_` is empty when no picture can be shown at all (none asked for, or a
// terminal without colours); `module_` is null until `prepared_`, and after that null exactly
// when the module did not load or the terminal can show no picture. `shown_` is true only
// while a picture is on the terminal, which only the graphics mode puts there.
class TerminalPictures {
 public:
  // Once curses runs: whether pictures are wanted, and the colours the terminal has for them.
  void Start(bool wanted);

  // Whether the graphics mode can be entered: pictures wanted, colours to show them in, and,
  // once prepared, the module loaded and the terminal able.
  bool possible() const { return setting_.has_value() && (!prepared_ || module_ != nullptr); }
  bool prepared() const { return prepared_; }
  bool loaded() const { return module_ != nullptr; }

  // Loads the module and asks the terminal what it can show, once; gives the keys typed while
  // the terminal was asked, which go before the picture.
  std::string Prepare(const TerminalOutput& output);

  bool graphics_mode() const { return graphics_mode_; }
  void EnterGraphicsMode() { graphics_mode_ = true; }
  void LeaveGraphicsMode() { graphics_mode_ = false; }

  bool shown() const { return shown_; }
  // Whether the picture is on the terminal from now on; true when that changed.
  bool SetShown(bool shown);

  // The bytes of the picture of `screen` over `area`. Prepared and loaded only.
  std::string Bytes(const Screen& screen, const PictureArea& area) const;
  // The bytes that take the shown picture off the terminal where clearing the screen does not;
  // empty when none is shown.
  std::string RemovalBytes() const;

 private:
  std::optional<PictureSetting> setting_;
  bool prepared_ = false;
  const PictureModule* module_ = nullptr;
  bool graphics_mode_ = false;
  bool shown_ = false;
};

}  // namespace lumivant

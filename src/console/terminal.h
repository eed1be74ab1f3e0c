#pragma once

#include <chrono>
#include <string_view>

#include "console/key.h"
#include "console/screen.h"

namespace lumivant {

// How the cursor shows while the program waits for a key: hidden, except in the entry editor.
enum class CursorShape {
  Hidden,
  Underline,  // entry editor, overtype mode
  HalfBlock,  // entry editor, insert mode
};

// What a prompt takes: a number (digits, signs, a decimal point, an exponent, &H or &O) or a
// text of any characters.
enum class EntryKind {
  Number,
  Text,
};

// The keyboard and display as the model sees them. The real terminal implements it; tests use
// a scripted one. The screen is shown whenever the program waits for a key, so the display is
// always current while the user reads it.
class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the screen and the cursor, then takes the next key from the type-ahead buffer,
  // blocking until there is one.
  virtual Key ReadKey(const Screen& screen, CursorShape cursor) = 0;
  // Shows the screen without waiting (the last picture before the program ends).
  virtual void Show(const Screen& screen) = 0;
  virtual void Beep() = 0;
  // Empties the type-ahead buffer.
  virtual void DiscardTypeAhead() = 0;
  virtual void Pause(std::chrono::milliseconds duration) = 0;
  // `prompt` has been written and its entry begins at the screen's cursor. A display with a
  // keyboard of its own (a phone's, on the web page) offers the keys such an entry needs and
  // names the entry by its prompt; a terminal has nothing to do.
  virtual void BeginEntry(const Screen& /*screen*/, EntryKind /*kind*/,
                          std::string_view /*prompt*/) {}

  // Switches the display to the picture of the graphics mode. False, with the display left as
  // it was, when it cannot show it; a display without a graphics mode never can. While it is
  // on, ReadKey and Show present the screen's picture.
  virtual bool EnterGraphicsMode() { return false; }
  // Back to the text display, with nothing of the picture left on it.
  virtual void LeaveGraphicsMode() {}
};

}  // namespace lumivant

// A test program for the real terminal. It runs CursesTerminal the way the program does and
// makes what arrives visible on the screen:
//
//   terminal_probe [keys]  logs every key as "#n Name code" (ordinary keys add their
//                          character); F5 hides the cursor, F6 shows the underline, F7 the half
//                          block, F8 pauses and discards the keys typed meanwhile, F10 ends.
//   terminal_probe echo    a prompt that echoes typed characters, with the underline cursor;
//                          F10 ends.
//   terminal_probe glyphs  all 256 codes in rows of 32, and row 25 filled to its last cell;
//                          any key ends.
//   terminal_probe forty   the 40-column screen of the graphics mode, with text on its first
//                          and last row; any key ends.
//
// Exit status: 0 after F10, the ProgramExit status when the terminal ends the program, 1 with
// a message on standard error when the terminal cannot be used.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "console/error.h"
#include "console/screen.h"
#include "terminal/curses_terminal.h"

namespace lumivant {
namespace {

constexpr std::string_view kHelp =
    "probe: F5 hide cursor, F6 underline, F7 half block, F8 discard, F10 end";

const char* NameOf(ExtendedKey key) {
  static constexpr const char* kNames[] = {
      "None",      "Up",        "Down",     "Left",      "Right",    "Home",    "End",
      "Insert",    "Delete",    "PageUp",   "PageDown",  "F1",       "F2",      "F3",
      "F4",        "F5",        "F6",       "F7",        "F8",       "F9",      "F10",
      "F11",       "F12",       "CtrlLeft", "CtrlRight", "CtrlHome", "CtrlEnd", "ShiftTab",
      "AltLetter", "CtrlBreak", "Other",
  };
  return kNames[static_cast<int>(key)];
}

void Write(Screen& screen, std::string_view text) {
  for (char c : text) screen.PutCharacter(static_cast<std::uint8_t>(c));
}

void WriteStatusLine(Screen& screen, std::string_view text) {
  const int row = screen.row();
  const int column = screen.column();
  screen.PlaceCursor(Screen::kRows, 1);
  Write(screen, text);
  screen.PlaceCursor(row, column > Screen::kMaxColumns ? Screen::kMaxColumns : column);
}

int LogKeys(Terminal& terminal) {
  Screen screen;
  WriteStatusLine(screen, kHelp);
  CursorShape cursor = CursorShape::Hidden;
  for (int count = 1;; ++count) {
    const Key key = terminal.ReadKey(screen, cursor);
    // Logged after the pause, so that the line shows that the discard has happened.
    if (key.extended == ExtendedKey::F8) {
      terminal.Pause(std::chrono::milliseconds(500));
      terminal.DiscardTypeAhead();
    }
    Write(screen, "#" + std::to_string(count) + " " + NameOf(key.extended) + " " +
                      std::to_string(key.code));
    if (!key.is_extended()) {
      Write(screen, " ");
      screen.PutCharacter(key.code);
    }
    screen.NewLine();
    if (key.extended == ExtendedKey::F5) cursor = CursorShape::Hidden;
    if (key.extended == ExtendedKey::F6) cursor = CursorShape::Underline;
    if (key.extended == ExtendedKey::F7) cursor = CursorShape::HalfBlock;
    if (key.extended == ExtendedKey::F10) {
      terminal.Show(screen);
      return 0;
    }
  }
}

int Echo(Terminal& terminal) {
  Screen screen;
  screen.PlaceCursor(10, 1);
  Write(screen, "Type: ");
  for (;;) {
    const Key key = terminal.ReadKey(screen, CursorShape::Underline);
    if (key.extended == ExtendedKey::F10) return 0;
    if (key.is_extended() || key.code < 32) {
      terminal.Beep();
      continue;
    }
    screen.PutCharacter(key.code);
  }
}

int Glyphs(Terminal& terminal) {
  Screen screen;
  for (int code = 0; code < 256; ++code) {
    if (code % 32 == 0) screen.PlaceCursor(code / 32 + 1, 1);
    screen.PutCharacter(static_cast<std::uint8_t>(code));
  }
  screen.PlaceCursor(Screen::kRows, 1);
  for (int column = 1; column <= Screen::kMaxColumns; ++column) screen.PutCharacter(0xDB);
  terminal.ReadKey(screen, CursorShape::Hidden);
  return 0;
}

int Forty(Terminal& terminal) {
  Screen screen;
  screen.SetWidth(40);
  Write(screen, "forty columns");
  screen.PlaceCursor(Screen::kRows, 1);
  for (int column = 1; column <= 40; ++column) screen.PutCharacter('#');
  screen.PlaceCursor(1, 14);
  terminal.ReadKey(screen, CursorShape::Underline);
  return 0;
}

}  // namespace
}  // namespace lumivant

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "keys";
  try {
    auto terminal = lumivant::CursesTerminal::Start();
    if (mode == "echo") return lumivant::Echo(*terminal);
    if (mode == "glyphs") return lumivant::Glyphs(*terminal);
    if (mode == "forty") return lumivant::Forty(*terminal);
    return lumivant::LogKeys(*terminal);
  } catch (const lumivant::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

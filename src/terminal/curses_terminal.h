#pragma once

#include <memory>

#include "console/terminal.h"

namespace lumivant {

// The real terminal, through ncursesw: raw keyboard input decoded into the program's keys, and
// the 80 x 25 screen drawn centred, with the cursor hidden except in the entry editor. The
// terminal is restored when this object goes, and on SIGTERM, SIGINT, SIGQUIT and crash
// signals, which then take their usual course. A stop of job control (SIGTSTP) gives the
// terminal back before the program stops, and the screen is drawn again once it continues.
//
// A terminal of 80 x 24 shows rows 1 to 24, as long as nothing stands on row 25. A smaller
// terminal (or one of 24 rows while row 25 is in use) shows a request to enlarge it instead of
// the screen; keys
// typed meanwhile are refused with a beep (they would act on a screen the user cannot see),
// except Ctrl+C, which ends the program with status 0, as Ctrl+C does elsewhere.
//
// The graphics mode is shown as a picture over the 80 x 25 area: in pixels where the terminal
// says it can show them (sixel, or the kitty protocol where the environment names a terminal
// that speaks it), otherwise in coloured character cells with the texts written over them. A
// terminal without colours cannot show it, nor can one without pixels while NO_COLOR is set.
class CursesTerminal final : public Terminal {
 public:
  struct Options {
    // Whether the graphics mode may be shown at all; without it the terminal is not asked what
    // it can show.
    bool pictures = false;
  };

  // Takes over the terminal on standard input (and standard output, or the terminal device
  // when that is redirected). Throws std::runtime_error with a one-line message when standard
  // input is not a terminal or the terminal type is unknown.
  static std::unique_ptr<CursesTerminal> Start(Options options);
  static std::unique_ptr<CursesTerminal> Start() { return Start(Options{}); }
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // When the terminal hangs up (SIGHUP, or the end of input) ReadKey restores the terminal and
  // throws ProgramExit with status 1.
  Key ReadKey(const Screen& screen, CursorShape cursor) override;
  void Show(const Screen& screen) override;
  void Beep() override;
  void DiscardTypeAhead() override;
  void Pause(std::chrono::milliseconds duration) override;
  bool EnterGraphicsMode() override;
  void LeaveGraphicsMode() override;

 private:
  // The parts of the terminal (curses_terminal.cpp), each owning its own state.
  struct Parts;
  CursesTerminal();
  void TakeOver(Options options);

  void Present(const Screen& screen, CursorShape cursor);
  void Draw(const Screen& screen, CursorShape cursor);
  void DrawPicture(const Screen& screen);
  // Reads the next input, or waits for it (drawing a picture first where one is due).
  void TakeInput(const Screen& screen, bool picture);
  void PreparePictures();
  void SetPictureShown(bool shown);
  // Tells the restoring signal handlers what now undoes the program's terminal state.
  void ArmRestore();
  // Gives the terminal back for a stop of job control, and takes it over again, repainted,
  // once the program continues.
  void Suspend();
  // The one way out: gives the terminal back as it was found, whatever part of the start was
  // done. Called at the end, at a failure (of the start too) and on the user's wish.
  void End();
  [[noreturn]] void EndWithStatus(int status);

  std::unique_ptr<Parts> parts_;
};

}  // namespace lumivant

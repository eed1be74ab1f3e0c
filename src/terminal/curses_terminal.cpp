#include "terminal/curses_terminal.h"

#include <curses.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "console/error.h"
#include "console/key.h"
#include "console/locale_characters.h"
#include "terminal/curses_session.h"
#include "terminal/cursor_style.h"
#include "terminal/key_input.h"
#include "terminal/terminal_description.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_pictures.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_window.h"

namespace lumivant {

// Declared in the order they are taken into use, so that they go in the reverse one.
struct CursesTerminal::Parts {
  TerminalModes modes;
  TerminalOutput output;
  CursesSession session;
  TerminalWindow window;
  KeyInput input;
  CursorStyle cursor_style;
  TerminalPictures pictures;
};

std::unique_ptr<CursesTerminal> CursesTerminal::Start(Options options) {
  if (!isatty(STDIN_FILENO)) {
    throw std::runtime_error("lumivant: standard input is not a terminal");
  }
  CursesSession::CheckNoneRunning();
  std::unique_ptr<CursesTerminal> terminal(new CursesTerminal());
  // A start that fails midway leaves through the destructor, which undoes what was done.
  terminal->TakeOver(options);
  return terminal;
}

CursesTerminal::CursesTerminal() : parts_(std::make_unique<Parts>()) {}

CursesTerminal::~CursesTerminal() {
  End();
}

void CursesTerminal::TakeOver(Options options) {
  Parts& p = *parts_;
  // The locale's character set, as the screen and the keys use it.
  TakeCharacterLocale();
  p.modes.Save();
  p.output.Open();
  const TerminalType type = ChooseTerminalType(std::getenv("TERM"), p.output.fd());
  p.modes.InstallHandlers();
  p.session.Start(p.output, type);
  p.input.Start(p.modes.before());
  p.pictures.Start(options.pictures);
  p.window.Start();
  p.cursor_style.Start();
  ArmRestore();
  p.modes.HoldWakingSignals();
}

void CursesTerminal::End() {
  Parts& p = *parts_;
  p.modes.Disarm();
  if (p.session.running()) {
    p.output.Write(p.pictures.RemovalBytes());
    p.pictures.SetShown(false);
    p.cursor_style.Reset(p.output);
  }
  p.window.Close();
  p.session.End();
  p.output.Close();
  p.modes.Release();
}

void CursesTerminal::EndWithStatus(int status) {
  End();
  throw ProgramExit{status};
}

// A signal that ends the program takes a picture away as quitting does, then puts the terminal
// back.
void CursesTerminal::ArmRestore() {
  Parts& p = *parts_;
  p.modes.Arm(p.output.fd(), p.pictures.RemovalBytes() + Capability("sgr0") + Capability("cnorm") +
                                 p.cursor_style.ResetBytes() + Capability("rmkx") +
                                 Capability("rmcup"));
}

void CursesTerminal::SetPictureShown(bool shown) {
  if (parts_->pictures.SetShown(shown)) ArmRestore();
}

void CursesTerminal::PreparePictures() {
  Parts& p = *parts_;
  if (p.pictures.prepared()) return;
  p.input.GiveBack(p.pictures.Prepare(p.output));
}

void CursesTerminal::Suspend() {
  Parts& p = *parts_;
  if (!p.session.running()) return;
  // Given back as at the end, so that the shell finds its terminal as it left it.
  p.modes.Disarm();
  p.output.Write(p.pictures.RemovalBytes());
  p.pictures.SetShown(false);
  p.cursor_style.Reset(p.output);
  p.session.Suspend();
  p.modes.StopUntilContinued();
  // Continued. Keys typed to the shell meanwhile were not meant for the screens; the modes the
  // shell handed back are the ones to give back at the end.
  def_shell_mode();
  flushinp();
  p.input.QueueChanged();  // and a resize meanwhile puts its notice there
  p.window.Resized();
  doupdate();  // takes the terminal over again and paints what it showed
  ArmRestore();
}

void CursesTerminal::Draw(const Screen& screen, CursorShape cursor) {
  Parts& p = *parts_;
  if (!p.session.running()) return;
  if (!TerminalWindow::Fits(screen)) {
    p.window.ShowSizeRequest(screen);
    return;
  }
  if (p.window.stale()) p.window.Layout();
  p.window.Stage(screen);
  // Hidden before the update and shown after it, so that the cursor never flickers across.
  if (cursor == CursorShape::Hidden) curs_set(0);
  doupdate();
  if (cursor == CursorShape::Hidden) return;
  // A change of style (only Insert makes one) changes what a restore must write too.
  const std::string style = p.cursor_style.Change(cursor);
  if (!style.empty()) {
    ArmRestore();
    p.output.Write(style);
  }
  curs_set(1);
}

// The picture goes to the terminal directly, past curses: curses first clears the terminal, so
// that what it believes is there stays true, and repaints everything at its next update.
void CursesTerminal::DrawPicture(const Screen& screen) {
  Parts& p = *parts_;
  if (!p.session.running()) return;
  PreparePictures();
  if (!p.pictures.loaded()) {  // the module did not load after all: the texts alone
    Draw(screen, CursorShape::Hidden);
    return;
  }
  if (!TerminalWindow::Fits(screen)) {
    p.window.ShowSizeRequest(screen);
    SetPictureShown(false);
    return;
  }
  if (p.pictures.shown() && !p.window.stale()) return;
  p.window.Layout();
  curs_set(0);
  clearok(curscr, TRUE);
  doupdate();
  p.output.Write(p.pictures.Bytes(screen, p.window.Area()));
  clearok(curscr, TRUE);
  SetPictureShown(true);
}

void CursesTerminal::Present(const Screen& screen, CursorShape cursor) {
  if (parts_->pictures.graphics_mode() && screen.picture() != nullptr) {
    DrawPicture(screen);
  } else {
    Draw(screen, cursor);
  }
}

Key CursesTerminal::ReadKey(const Screen& screen, CursorShape cursor) {
  Parts& p = *parts_;
  if (!p.session.running()) throw ProgramExit{1};
  for (;;) {
    while (const std::optional<DecodedInput> input = p.input.Next()) {
      switch (input->kind) {
        case DecodedInput::Kind::Resize:
          p.window.Resized();
          break;
        case DecodedInput::Kind::Refused:
          beep();
          break;
        case DecodedInput::Kind::Key:
          if (TerminalWindow::Fits(screen)) return input->key;
          // The screen cannot be shown: a key would act on what the user cannot see. Ctrl+C is
          // the user's way out, as anywhere else.
          if (input->key == Key::Character(kCtrlC)) EndWithStatus(0);
          beep();
          break;
      }
    }
    // A picture is sent only when no key is waiting: a key typed ahead leaves it at once, and
    // nothing of it need reach the terminal.
    const bool picture = p.pictures.graphics_mode() && screen.picture() != nullptr;
    if (!picture) Draw(screen, cursor);
    TakeInput(screen, picture);
  }
}

void CursesTerminal::TakeInput(const Screen& screen, bool picture) {
  Parts& p = *parts_;
  KeyInput::Read read = KeyInput::Read::Nothing;
  if (p.input.open()) {
    read = p.input.ReadOpen(p.window.input_window());
  } else {
    // Curses is asked first: what its own queue holds, a wait on the terminal cannot see. When
    // that queue is surely empty, the wait sees everything, and a typed key costs no look more.
    if (picture || p.input.may_hold_input()) read = p.input.ReadWaiting(p.window.input_window());
    if (read == KeyInput::Read::Nothing) {
      if (picture && !p.pictures.prepared()) {
        PreparePictures();  // keys typed while the terminal was asked go before the picture
        return;
      }
      if (picture) DrawPicture(screen);
      // A stop asked for while the program was busy is taken before the wait, not after the
      // next key.
      if (TakeStopRequest()) {
        Suspend();
        return;
      }
      read = p.input.Wait(p.window.input_window());
      if (read == KeyInput::Read::Nothing && TakeStopRequest()) Suspend();
    }
  }
  if (read == KeyInput::Read::Ended) EndWithStatus(1);  // a hang-up, or the end of input
}

void CursesTerminal::Show(const Screen& screen) {
  Present(screen, CursorShape::Hidden);
}

bool CursesTerminal::EnterGraphicsMode() {
  Parts& p = *parts_;
  if (!p.session.running() || !p.pictures.possible()) return false;
  // A key waiting ends the picture before it is drawn: nothing is loaded or asked for it then.
  const bool key_waiting = p.input.TakeTypedBeforeStart() || p.input.KeyWaiting();
  if (!key_waiting) PreparePictures();
  if (!p.pictures.possible()) return false;
  p.pictures.EnterGraphicsMode();
  SetPictureShown(false);
  return true;
}

void CursesTerminal::LeaveGraphicsMode() {
  Parts& p = *parts_;
  if (!p.pictures.graphics_mode()) return;
  p.pictures.LeaveGraphicsMode();
  if (!p.session.running()) return;
  p.output.Write(p.pictures.RemovalBytes());
  SetPictureShown(false);
  // Cleared at once: nothing of the picture stays on the terminal until the next screen.
  clearok(curscr, TRUE);
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  p.window.MarkStale();
}

void CursesTerminal::Beep() {
  if (parts_->session.running()) beep();
}

void CursesTerminal::DiscardTypeAhead() {
  if (parts_->session.running()) parts_->input.Discard();
}

void CursesTerminal::Pause(std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  while (!SleepUnlessWoken(until - std::chrono::steady_clock::now()) && !HangUpReceived()) {
    if (TakeStopRequest()) Suspend();
  }
}

}  // namespace lumivant

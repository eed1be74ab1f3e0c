#include "terminal/curses_session.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "console/locale_characters.h"

namespace lumivant {
namespace {

bool g_running = false;

}  // namespace

void CursesSession::CheckNoneRunning() {
  if (g_running) throw std::logic_error("lumivant: the terminal is already in use");
}

void CursesSession::Start(const TerminalOutput& output, const TerminalType& type) {
  CheckNoneRunning();
  screen_ = newterm(type.description.c_str(), output.file(), stdin);
  if (screen_ == nullptr) throw std::runtime_error("lumivant: cannot start the terminal");
  set_term(screen_);
  g_running = true;
  type_ = type;
  if (Capability("cup").empty()) {
    // A printing or dumb terminal: the screen cannot be drawn on it.
    throw std::runtime_error("lumivant: the terminal type " + Quoted(termname()) +
                             " cannot place the cursor");
  }
  raw();  // every key reaches the program: no signals from Ctrl+C or Ctrl+\, no flow control
  noecho();
  nonl();  // Enter is 13 and Ctrl+J is 10
  keypad(stdscr, TRUE);
  typeahead(-1);  // always finish a picture, even with keys waiting
  curs_set(0);
}

void CursesSession::Suspend() {
  if (running()) endwin();
}

void CursesSession::End() {
  if (!running()) return;
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  g_running = false;
  const std::string note = StandInNote(type_);
  if (!note.empty()) std::fputs(note.c_str(), stderr);
}

}  // namespace lumivant

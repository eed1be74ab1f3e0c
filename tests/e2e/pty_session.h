#pragma once

#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/scratch_files.h"

namespace lumivant::e2e {

using std::chrono::milliseconds;

struct SessionOptions {
  // After the program name.
  std::vector<std::string> arguments;
  int rows = 25;
  int columns = 80;
  // LUMIVANT_PRINTER for the program; empty: a spool file of the session's own, in a directory
  // it removes when it ends, so that no test prints to a system path unless it asks to.
  std::string printer_path;
  // Changes to the environment: "NAME=value" sets, a bare "NAME" removes.
  std::vector<std::string> environment;
  // The program runs as a shell runs a job: in a process group of its own, the terminal's
  // foreground group, under a parent that stays in the terminal's session (and ends as the
  // program does), so that job control's stop and continue reach it as they would from a shell.
  bool as_job = false;
  // Signals the program starts with ignored, and blocked, as a shell or a parent may hand them
  // on (`trap '' TSTP`, a mask left by a launcher).
  std::vector<int> ignored_signals;
  std::vector<int> blocked_signals;
  // Whether the emulator's answers to the program's queries go back to it; without them the
  // program waits out its questions, as with a terminal that never answers.
  bool answers = true;
};

// The options of a program run that opens at the notice screen, without its title picture, as
// the tests that do not look at the title start the program.
SessionOptions WithoutTitle(SessionOptions options = {});

struct CursorState {
  int row = 0;  // counted from 0, as the emulator does
  int column = 0;
  bool visible = true;
  int shape = VTERM_PROP_CURSORSHAPE_BLOCK;
};

// A program running in a pseudo-terminal whose output is read by an independent terminal
// emulator (libvterm, TERM=xterm-256color): what the tests read back is what a user would see.
// The emulator's answers to the program's queries go back to the program.
class PtySession {
 public:
  explicit PtySession(const std::string& program, SessionOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Input as a terminal sends it: typed text (UTF-8), raw bytes, or a named key for which the
  // emulator produces the bytes in its current keypad mode.
  void Type(std::string_view text) { SendBytes(text); }
  void SendBytes(std::string_view bytes);
  void PressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);
  void PressCharacter(std::uint32_t character, VTermModifier modifiers = VTERM_MOD_NONE);

  // Reads output until none has come for `quiet`, or until `deadline`; false at the deadline.
  bool WaitUntilStill(milliseconds quiet = milliseconds(120),
                      milliseconds deadline = milliseconds(5000));
  // Reads output until `condition` (of what has been read) holds; false at the deadline.
  bool WaitUntil(const std::function<bool()>& condition,
                 milliseconds deadline = milliseconds(5000));
  // Reads output until `text` is on the screen, then until the output has been still for
  // `settle` (the rest of the picture that brought the text).
  bool WaitForText(std::string_view text, milliseconds deadline = milliseconds(5000),
                   milliseconds settle = milliseconds(30));

  // The wait status (as waitpid gives it) once the program has ended, read to its last byte.
  std::optional<int> WaitForExit(milliseconds deadline = milliseconds(5000));
  void Signal(int signal_number);
  // A signal to the terminal's foreground process group, as job control sends it.
  void SignalForeground(int signal_number);
  // Whether the foreground process group's leader is stopped.
  bool ForegroundStopped() const;
  // Whether the program run as a job has been made the terminal's foreground group.
  bool JobInForeground() const;
  // The terminal goes away, as when its window is closed.
  void HangUp();
  // The terminal window changes its size.
  void Resize(int rows, int columns);

  // Called each time output has reached the emulator, to check what it shows as it goes.
  void SetOutputObserver(std::function<void()> observer) { observer_ = std::move(observer); }
  // Bytes sent to the program that it has not read yet.
  int UnreadInput();

  // The screen, one UTF-8 string per row, trailing blanks removed.
  std::vector<std::string> Rows() const;
  // Whether the cell (counted from 0) shows nothing.
  bool CellIsBlank(int row, int column) const;
  std::string Row(int row) const;
  bool ScreenContains(std::string_view text) const;
  CursorState Cursor() const;
  bool alt_screen() const { return alt_screen_; }
  int bells() const { return bells_; }
  // Every byte the program has written to the terminal so far.
  std::size_t bytes_received() const { return output_.size(); }
  // Those bytes themselves.
  const std::string& output() const { return output_; }
  // The cursor styles (DECSCUSR, ESC [ n SP q) among them, as their parameters in order.
  std::vector<std::string> CursorStyles() const;
  pid_t pid() const { return pid_; }
  // The terminal modes (echo, canonical input ...) the program has left set.
  termios Modes() const;

 private:
  // Ends the program a test has left running, as a user can, so that it exits normally.
  void EndAtTeardown();
  // Reads what is there within `timeout`; false if nothing came.
  bool Pump(milliseconds timeout);
  void WriteToProgram(const char* bytes, std::size_t length);

  static void OnOutput(const char* bytes, std::size_t length, void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static int OnBell(void* user);

  int rows_;
  int columns_;
  TemporaryDirectory directory_;  // the session's own, for its printer and what it keeps aside
  int master_ = -1;
  int slave_ = -1;  // opened by the first UnreadInput, to look at the program's input queue
  bool output_ended_ = false;  // every process holding the terminal has closed it
  pid_t pid_ = -1;
  std::optional<int> wait_status_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool alt_screen_ = false;
  int bells_ = 0;
  bool answers_ = true;
  bool typing_ = false;  // the emulator's output is a key pressed, not an answer
  std::string output_;
  std::function<void()> observer_;
};

// Waits for the program to end and checks that it exited with status 0 and handed the terminal
// back as it found it: the main screen, a visible cursor, echo and line input.
void ExpectEndedCleanly(PtySession& session);

// Runs `program` with standard input from /dev/null and collects what it writes.
struct CapturedRun {
  int wait_status = -1;
  std::string standard_output;
  std::string standard_error;
  bool timed_out = false;  // killed, still running at the deadline
};
// With `standard_output_path`, standard output is that file (/dev/full) instead of a pipe.
CapturedRun RunWithoutTerminal(const std::string& program, std::vector<std::string> arguments,
                               const std::string& standard_output_path = "",
                               milliseconds deadline = milliseconds(30000));

}  // namespace lumivant::e2e

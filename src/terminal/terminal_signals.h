#pragma once

#include <termios.h>

#include <chrono>
#include <string_view>

namespace lumivant {

// The signals around the terminal.
//
// Putting the terminal back when a signal ends the program: curses cannot be called from a
// signal handler (endwin is not async-signal-safe), so the bytes that leave the program's
// terminal state, and the terminal modes from before the start, are kept ready and written
// directly; the signal then takes its former course (the default action, or a sanitizer's
// report). SIGTERM, SIGINT, SIGQUIT and the crash signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) restore and end the program. SIGHUP only notes the hang-up and ends the wait for a
// key, so that the program can end in order. SIGTSTP (job control's stop) likewise only notes
// the request, so that the terminal is given back in order before the program stops.
//
// Curses, which would otherwise catch SIGTSTP itself, leaves it alone once it has a handler: so
// curses need not hold it back around every update it writes.

// Before curses starts, so that curses leaves SIGINT and SIGTERM to these. A signal already
// ignored (nohup, a background job) stays ignored.
void InstallRestoringSignalHandlers();
void RemoveRestoringSignalHandlers();

// What the handlers write to `output_fd`, and the modes they set on `input_fd`; from now on a
// signal restores the terminal. Called again when the bytes change.
void ArmTerminalRestore(int output_fd, int input_fd, const termios& modes, std::string_view bytes);
// The terminal has been restored in order: a later signal leaves it alone.
void DisarmTerminalRestore();

bool HangUpReceived();

// Whether a stop was asked for since the last call.
bool TakeStopRequest();
// Stops the program as SIGTSTP does by default, and returns once it is continued (at once where
// the stop cannot take place: a program that no shell controls).
void StopUntilContinued();

// SIGHUP, SIGWINCH (curses' notice of a resize) and SIGTSTP are held back except while
// WaitForInput or SleepUnlessWoken waits, so that none can arrive between the last look at the
// input and the wait, and go unnoticed until the next key, nor stop the program in the middle
// of an update.
void HoldWakingSignals();
void ReleaseWakingSignals();
// Waits until `fd` has input or has hung up, and returns its poll events; 0 when a held signal
// ended the wait.
short WaitForInput(int fd);
// Sleeps for `duration`; false when a hang-up or a stop request ended the sleep early.
bool SleepUnlessWoken(std::chrono::nanoseconds duration);

}  // namespace lumivant

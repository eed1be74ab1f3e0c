#include "terminal/key_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "console/locale_characters.h"
#include "terminal/key_sequences.h"
#include "terminal/terminal_signals.h"

namespace lumivant {
namespace {

// Long enough for the bytes of one key sequence to arrive together, short enough that a lone
// Esc does not feel slow. The ESCDELAY environment variable, honoured by curses, overrides it.
constexpr int kEscapeDelayMs = 25;

constexpr std::size_t kMostKeptBytes = 100;  // curses' queue holds a limited number

// How the terminal sends typed characters: as the locale says. A locale with a multibyte set
// other than UTF-8 has its single-byte characters only.
InputEncoding InputEncodingOfLocale() {
  const LocaleCharacters set = LocaleCharacters::OfLocale();
  return set.utf8() ? InputEncoding::Utf8() : InputEncoding::SingleByte(set.characters());
}

// Keys typed before the terminal was taken over went through the line discipline's own modes:
// with input translation on, Enter arrived as a line feed, which an entry ignores. They are
// taken back as they were typed, so that typing ahead works from the very start.
std::string KeysTypedBeforeStart(const termios& modes_before) {
  int pending = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &pending) != 0 || pending <= 0) return {};
  unsigned char bytes[kMostKeptBytes];
  const ssize_t got =
      read(STDIN_FILENO, bytes, std::min(static_cast<std::size_t>(pending), kMostKeptBytes));
  if (got <= 0) return {};
  const bool enter_was_translated =
      (modes_before.c_iflag & ICRNL) != 0 && (modes_before.c_iflag & IGNCR) == 0;
  std::string typed;
  for (ssize_t i = 0; i < got; ++i) {
    typed += static_cast<char>(enter_was_translated && bytes[i] == '\n' ? '\r' : bytes[i]);
  }
  return typed;
}

}  // namespace

void KeyInput::Start(const termios& modes_before) {
  const std::string typed = KeysTypedBeforeStart(modes_before);
  typed_before_start_ = !typed.empty();
  GiveBack(typed);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  escape_delay_ms_ = get_escdelay();
  decoder_ = KeyDecoder(DefineKeySequences(), InputEncodingOfLocale());
}

void KeyInput::GiveBack(std::string_view typed) {
  const std::size_t kept = std::min(typed.size(), kMostKeptBytes);
  for (std::size_t i = kept; i-- > 0;) ungetch(static_cast<unsigned char>(typed[i]));
  if (kept > 0) drained_ = false;
}

std::optional<DecodedInput> KeyInput::Next() {
  if (decoded_.empty()) return std::nullopt;
  const DecodedInput input = decoded_.front();
  decoded_.pop_front();
  return input;
}

KeyInput::Read KeyInput::ReadOpen(WINDOW* window) {
  // An Esc comes from curses once it has waited the escape delay itself: whatever belongs to
  // it is there at once.
  CursesInput input;
  const Read read = ReadCurses(window, decoder_.escape_open() ? 0 : escape_delay_ms_, input);
  if (read == Read::Input) {
    Take(input);
  } else if (read == Read::Nothing) {
    drained_ = true;
    const std::vector<DecodedInput> results = decoder_.Flush();
    decoded_.insert(decoded_.end(), results.begin(), results.end());
  }
  return read;
}

KeyInput::Read KeyInput::ReadWaiting(WINDOW* window) {
  CursesInput input;
  const Read read = ReadCurses(window, 0, input);
  if (read == Read::Input) Take(input);
  if (read == Read::Nothing) drained_ = true;
  return read;
}

// The wait is the program's own, blocked, with no timeout and no polling: curses has no way to
// wait for a key or a signal at once, so curses reads afterwards. After a resize or a hang-up
// the caller goes round again: the next drawing takes the new size (and curses' resize
// notice), the next read the hang-up.
KeyInput::Read KeyInput::Wait(WINDOW* window) {
  // A hang-up that came while the program was busy elsewhere (drawing, or the pause after
  // "*Break*") has already been taken by its handler: the wait would sleep through it.
  if (HangUpReceived()) return Read::Ended;
  const short events = WaitForInput(STDIN_FILENO);
  if (events & (POLLHUP | POLLERR | POLLNVAL)) return Read::Ended;
  if ((events & POLLIN) == 0) {
    drained_ = false;  // a resize puts its notice into curses' queue
    return Read::Nothing;
  }
  // Input waits: the read returns at once, or finds the end of input.
  CursesInput input;
  const Read read = ReadCurses(window, -1, input);
  if (read == Read::Input) Take(input);
  return read;
}

bool KeyInput::KeyWaiting() const {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return !decoded_.empty() || poll(&input, 1, 0) > 0;
}

void KeyInput::Discard() {
  flushinp();
  decoder_.Reset();
  std::erase_if(decoded_,
                [](const DecodedInput& input) { return input.kind != DecodedInput::Kind::Resize; });
  drained_ = true;  // flushinp empties curses' queue and the terminal's
}

// Bytes, not characters: curses' own character reading gives up on a byte that is no character
// and keeps every key after it, so the key decoder puts the characters together itself.
KeyInput::Read KeyInput::ReadCurses(WINDOW* window, int timeout_ms, CursesInput& input) const {
  wtimeout(window, timeout_ms);
  for (;;) {
    if (HangUpReceived()) return Read::Ended;  // the last wait for a key ended on it
    errno = 0;
    const int result = wgetch(window);
    if (result >= KEY_MIN) {
      input = CursesInput::KeyCode(result);
      return Read::Input;
    }
    if (result >= 0 && result <= UCHAR_MAX) {
      input = CursesInput::Byte(static_cast<std::uint8_t>(result));
      return Read::Input;
    }
    if (timeout_ms >= 0) return Read::Nothing;
    if (errno != EINTR) return Read::Ended;  // the end of input: the terminal has gone
  }
}

void KeyInput::Take(CursesInput input) {
  drained_ = drained_ && !MayLeaveBytes(input);
  const std::vector<DecodedInput> results = decoder_.Feed(input);
  decoded_.insert(decoded_.end(), results.begin(), results.end());
}

bool KeyInput::MayLeaveBytes(CursesInput input) {
  // Curses takes a key sequence whole the moment it is complete; it keeps bytes behind only
  // when a sequence it began matching went wrong, and then hands over its first byte alone.
  if (input.is_key_code) return false;
  const std::uint8_t byte = static_cast<std::uint8_t>(input.value);
  if (byte == 0) return true;  // no key sequence can be looked up for it
  if (begins_sequence_[byte] == 0) {
    const char sequence[] = {static_cast<char>(byte), '\0'};
    begins_sequence_[byte] = key_defined(sequence) != 0 ? 1 : -1;
  }
  return begins_sequence_[byte] > 0;
}

}  // namespace lumivant

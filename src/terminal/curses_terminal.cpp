#include "terminal/curses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/code_page.h"
#include "console/error.h"
#include "terminal/graphics_probe.h"
#include "terminal/key_decoder.h"
#include "terminal/picture_module.h"
#include "terminal/shown_cells.h"
#include "terminal/terminal_description.h"
#include "terminal/terminal_signals.h"

extern char** environ;

namespace lumivant {
namespace {

constexpr int kRows = Screen::kRows;
constexpr int kColumns = Screen::kMaxColumns;

// Long enough for the bytes of one key sequence to arrive together, short enough that a lone
// Esc does not feel slow. The ESCDELAY environment variable, honoured by curses, overrides it.
constexpr int kEscapeDelayMs = 25;

// Cursor styles (DECSCUSR): a steady underline in overtype mode, a steady block in insert mode.
// Style 0 is the terminal's own, whatever the user has set it to; the terminal description's
// reset (Se) forces a steady block instead.
constexpr int kUnderlineStyle = 4;
constexpr int kBlockStyle = 2;
constexpr int kTerminalsOwnStyle = 0;

// Terminals answer their queries within a millisecond or two, even over a network link of some
// distance; one that has not answered by then is taken to have no answer.
constexpr std::chrono::milliseconds kProbeTimeout{150};

// Only one terminal is taken over at a time.
bool g_active = false;

// What puts the terminal back when a signal ends the program.
// `cursor_style_reset` is empty while the program has left the cursor style alone.
std::string RestoreSequence(const std::string& cursor_style_reset) {
  return Capability("sgr0") + Capability("cnorm") + cursor_style_reset + Capability("rmkx") +
         Capability("rmcup");
}

// ---------------------------------------------------------------------------------------------
// Start-up helpers.

void SetCharacterLocale() {
  std::setlocale(LC_CTYPE, "");
  // No locale configured at all (the C locale): nearly every terminal today speaks UTF-8, and
  // without it the screen's symbols and accented letters could not be shown or typed.
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

// Key sequences that common terminals send but many terminal descriptions leave out: Home and
// End as tmux, screen and rxvt send them, cursor keys in either cursor mode, and the function
// keys of the VT220 and the Linux console.
struct KnownSequence {
  const char* bytes;
  int code;
};
const KnownSequence kKnownSequences[] = {
    {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},
    {"\033[8~", KEY_END},    {"\033[H", KEY_HOME},    {"\033[F", KEY_END},
    {"\033OH", KEY_HOME},    {"\033OF", KEY_END},     {"\033[2~", KEY_IC},
    {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
    {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},
    {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},
    {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},    {"\033[Z", KEY_BTAB},
    {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},    {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},
    {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},
    {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)},  {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)},
    {"\033[24~", KEY_F(12)}, {"\033[[A", KEY_F(1)},   {"\033[[B", KEY_F(2)},
    {"\033[[C", KEY_F(3)},   {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},
};

// The Ctrl keys the entry editor uses, as xterm, older xterms and rxvt send them. Curses has no
// fixed codes for them; those it lacks get codes of their own here.
struct CtrlSequence {
  const char* bytes;
  ExtendedKey key;
};
const CtrlSequence kCtrlSequences[] = {
    {"\033[1;5D", ExtendedKey::CtrlLeft}, {"\033[1;5C", ExtendedKey::CtrlRight},
    {"\033[1;5H", ExtendedKey::CtrlHome}, {"\033[1;5F", ExtendedKey::CtrlEnd},
    {"\033[5D", ExtendedKey::CtrlLeft},   {"\033[5C", ExtendedKey::CtrlRight},
    {"\033Od", ExtendedKey::CtrlLeft},    {"\033Oc", ExtendedKey::CtrlRight},
    {"\033[7^", ExtendedKey::CtrlHome},   {"\033[8^", ExtendedKey::CtrlEnd},
};

int UnusedKeyCode() {
  for (int code = KEY_MAX + 1; code < KEY_MAX + 4096; ++code) {
    if (char* bound = keybound(code, 0)) {
      std::free(bound);
      continue;
    }
    if (keyname(code) != nullptr) continue;
    return code;
  }
  return 0;
}

// The numeric keypad in application mode sends ESC O and a letter. Some terminal descriptions
// name those keys with codes of their own (kpADD, kc2 ...); undefined, they reach the key
// decoder as the sequence itself, which types what is printed on the key.
void UndefineKeypadSequences() {
  for (const char final_byte : std::string_view("jklmnopqrstuvwxyX")) {
    const char sequence[] = {'\033', 'O', final_byte, '\0'};
    if (key_defined(sequence) > 0) define_key(sequence, 0);
  }
}

// A terminal whose mouse reporting an earlier program left on sends a report for every click.
// Curses would name the report's start as the mouse key and leave the rest to be typed; without
// it the key decoder takes the whole report as one key.
void UndefineMouseSequence() {
  const char* sequence = tigetstr("kmous");
  if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1) || *sequence == '\0') return;
  if (key_defined(sequence) > 0) define_key(sequence, 0);
}

// How the terminal sends typed characters: as the locale says. A locale with a multibyte set
// other than UTF-8 has its single-byte characters only.
InputEncoding InputEncodingOfLocale() {
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return InputEncoding::Utf8();
  std::array<char32_t, 256> characters{};
  for (int byte = 0; byte < 256; ++byte) {
    const wint_t character = std::btowc(byte);
    characters[byte] = character == WEOF ? 0 : static_cast<char32_t>(character);
  }
  return InputEncoding::SingleByte(characters);
}

RuntimeKeyCodes DefineKeySequences() {
  UndefineKeypadSequences();
  UndefineMouseSequence();
  for (const KnownSequence& sequence : kKnownSequences) {
    if (key_defined(sequence.bytes) == 0) define_key(sequence.bytes, sequence.code);
  }
  RuntimeKeyCodes codes = RuntimeKeyCodes::FromTerminfo();
  for (const CtrlSequence& sequence : kCtrlSequences) {
    int code = key_defined(sequence.bytes);
    if (code == 0) {
      code = UnusedKeyCode();
      if (code == 0 || define_key(sequence.bytes, code) != OK) continue;
    }
    codes.Add(code, sequence.key);
  }
  return codes;
}

// Keys typed before the terminal was taken over went through the line discipline's own modes:
// with input translation on, Enter arrived as a line feed, which an entry ignores. They are
// taken back as they were typed, so that typing ahead works from the very start.
constexpr std::size_t kMostKeptBytes = 100;  // curses' queue holds a limited number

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

// Queues the keys typed ahead in front of everything else curses reads; the rest of a long
// type-ahead is left out.
void KeepKeys(std::string_view typed) {
  const std::size_t kept = std::min(typed.size(), kMostKeptBytes);
  for (std::size_t i = kept; i-- > 0;) ungetch(static_cast<unsigned char>(typed[i]));
}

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
  if (ioctl(output_fd, TIOCGWINSZ, &size) == 0 && size.ws_xpixel > 0 && size.ws_ypixel > 0 &&
      size.ws_col > 0 && size.ws_row > 0) {
    setting.cell_width = std::max(1, size.ws_xpixel / size.ws_col);
    setting.cell_height = std::max(1, size.ws_ypixel / size.ws_row);
  } else if (answer.cell_width > 0 && answer.cell_height > 0) {
    setting.cell_width = answer.cell_width;
    setting.cell_height = answer.cell_height;
  }
  return true;
}

// The cell that shows a code; a glyph the locale cannot write shows as a question mark.
cchar_t CellOf(std::uint8_t code) {
  wchar_t glyph = static_cast<wchar_t>(GlyphOfCode(code));
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  if (std::wcrtomb(bytes, glyph, &state) == static_cast<std::size_t>(-1)) glyph = L'?';
  const wchar_t text[2] = {glyph, L'\0'};
  cchar_t cell;
  setcchar(&cell, text, A_NORMAL, 0, nullptr);
  return cell;
}

std::vector<std::string> WrapWords(const std::vector<std::string>& paragraphs, int width) {
  std::vector<std::string> wrapped;
  for (const std::string& paragraph : paragraphs) {
    std::string line;
    std::size_t start = 0;
    while (start < paragraph.size()) {
      std::size_t end = paragraph.find(' ', start);
      if (end == std::string::npos) end = paragraph.size();
      const std::string word = paragraph.substr(start, end - start);
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
        wrapped.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
      start = end + 1;
    }
    wrapped.push_back(line);
  }
  return wrapped;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct CursesTerminal::Curses {
  SCREEN* screen = nullptr;
  FILE* output = nullptr;
  bool owns_output = false;
  WINDOW* window = nullptr;  // the 25 x 80 screen, centred in the terminal
  bool layout_stale = true;  // the window must be placed (again) and its surroundings cleared
  int laid_out_lines = 0;    // the terminal size the window was placed for
  int laid_out_columns = 0;
  ShownCells shown_cells;  // what the window holds, so that only changed cells go to curses
  KeyDecoder decoder;
  std::deque<DecodedInput> decoded;
  std::array<cchar_t, 256> cells{};
  int escape_delay_ms = kEscapeDelayMs;
  std::string cursor_style_capability;            // Ss, empty when the terminal has none
  int cursor_style = kTerminalsOwnStyle;          // the style last set
  termios saved_modes{};                          // the terminal modes from before the start
  std::optional<PictureSetting> picture_setting;  // none: the graphics mode cannot be shown
  // The module that makes the picture, loaded (and the terminal asked) once a picture is about
  // to be drawn; null after that when it did not load.
  bool pictures_prepared = false;
  const PictureModule* pictures = nullptr;
  bool keys_typed_ahead = false;  // before the start: the first picture will not be drawn
  bool graphics_mode = false;
  bool picture_shown = false;  // the picture of the graphics mode is on the terminal
  std::string armed_cursor_style_reset;  // what a signal's restore sets the cursor style with
  bool ended = false;

  ~Curses() { Restore(); }

  void PreparePictures() {
    if (pictures_prepared) return;
    pictures_prepared = true;
    std::string failure;
    pictures = PictureModule::Load(failure);
    if (pictures == nullptr) return;  // no picture, as on a terminal without colours
    std::string typed;
    // A terminal that can show none is as one without the module.
    if (!AskForPictures(fileno(output), *picture_setting, typed)) pictures = nullptr;
    KeepKeys(typed);
  }

  // Input the program has not taken yet: keys decoded, or bytes waiting on the terminal.
  bool KeyWaiting() const {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return !decoded.empty() || poll(&input, 1, 0) > 0;
  }

  // Row 25 lies outside the scrolling window and no screen of the program writes it, so a
  // terminal of the common 24 rows shows rows 1 to 24 and loses nothing. Should row 25 ever be
  // in use, the terminal needs all 25.
  static bool UsesRow25(const Screen& screen_model) {
    return screen_model.row() == kRows ||
           std::ranges::any_of(screen_model.RowCells(kRows),
                               [](std::uint8_t code) { return code != ' '; });
  }
  static int RowsNeeded(const Screen& screen_model) {
    return UsesRow25(screen_model) ? kRows : kRows - 1;
  }
  static bool Fits(const Screen& screen_model) {
    return LINES >= RowsNeeded(screen_model) && COLS >= kColumns;
  }
  // The rows of the screen the terminal shows: 25, or 24 on a terminal of 24 rows.
  static int ShownRows() { return LINES >= kRows ? kRows : kRows - 1; }

  WINDOW* InputWindow() const { return layout_stale || window == nullptr ? stdscr : window; }

  void Layout() {
    if (window != nullptr) delwin(window);
    window = newwin(ShownRows(), kColumns, (LINES - ShownRows()) / 2, (COLS - kColumns) / 2);
    if (window == nullptr) throw std::runtime_error("lumivant: out of memory for the screen");
    keypad(window, TRUE);
    shown_cells.Forget();
    werase(stdscr);
    wnoutrefresh(stdscr);
    layout_stale = false;
    laid_out_lines = LINES;
    laid_out_columns = COLS;
  }

  void Draw(const Screen& screen_model, CursorShape shape) {
    if (ended) return;
    if (!Fits(screen_model)) {
      ShowSizeRequest(screen_model);
      return;
    }
    // The size is checked here too: a discarded type-ahead may have taken curses' resize
    // notice with it.
    if (layout_stale || LINES != laid_out_lines || COLS != laid_out_columns) Layout();
    const int left = (kColumns - screen_model.width()) / 2;  // 40 columns stand in the middle
    std::array<cchar_t, kColumns> line;
    for (int row = 1; row <= ShownRows(); ++row) {
      ShownCells::Row codes;
      codes.fill(' ');
      std::ranges::copy(screen_model.RowCells(row), codes.begin() + left);
      const ShownCells::Span changed = shown_cells.Update(row - 1, codes);
      if (changed.empty()) continue;
      for (int column = changed.first; column < changed.last; ++column) {
        line[column] = cells[codes[column]];
      }
      mvwadd_wchnstr(window, row - 1, changed.first, line.data() + changed.first,
                     changed.last - changed.first);
    }
    wmove(window, screen_model.row() - 1, left + screen_model.visible_column() - 1);
    // Hidden before the update and shown after it, so that the cursor never flickers across.
    if (shape == CursorShape::Hidden) curs_set(0);
    wnoutrefresh(window);
    doupdate();
    if (shape != CursorShape::Hidden) {
      SetCursorStyle(shape == CursorShape::Underline ? kUnderlineStyle : kBlockStyle);
      curs_set(1);
    }
  }

  // The picture goes to the terminal directly, past curses: curses first clears the terminal,
  // so that what it believes is there stays true, and repaints everything at its next update.
  void DrawPicture(const Screen& screen_model) {
    if (ended) return;
    PreparePictures();
    if (pictures == nullptr) {  // the module did not load after all: the texts alone
      Draw(screen_model, CursorShape::Hidden);
      return;
    }
    if (!Fits(screen_model)) {
      ShowSizeRequest(screen_model);
      SetPictureShown(false);
      return;
    }
    if (picture_shown && !layout_stale && LINES == laid_out_lines && COLS == laid_out_columns) {
      return;
    }
    Layout();
    curs_set(0);
    clearok(curscr, TRUE);
    doupdate();
    WriteToTerminal(
        pictures->Bytes(screen_model, *picture_setting,
                        {(LINES - ShownRows()) / 2, (COLS - kColumns) / 2, LINES, ShownRows()}));
    clearok(curscr, TRUE);
    SetPictureShown(true);
  }

  void Present(const Screen& screen_model, CursorShape shape) {
    if (graphics_mode && screen_model.picture() != nullptr) {
      DrawPicture(screen_model);
    } else {
      Draw(screen_model, shape);
    }
  }

  void LeaveGraphicsMode() {
    if (!graphics_mode) return;
    graphics_mode = false;
    if (ended) return;
    if (picture_shown) WriteToTerminal(pictures->RemovalBytes(*picture_setting));
    SetPictureShown(false);
    // Cleared at once: nothing of the picture stays on the terminal until the next screen.
    clearok(curscr, TRUE);
    werase(stdscr);
    wnoutrefresh(stdscr);
    doupdate();
    layout_stale = true;
  }

  // Curses has no call for the cursor style, and its putp writes through the C library's
  // buffer rather than its own: the style goes straight to the terminal, after the update
  // that curses has just flushed.
  void WriteToTerminal(const std::string& bytes) const {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const ssize_t written = write(fileno(output), next, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      next += written;
      left -= static_cast<std::size_t>(written);
    }
  }

  // The bytes that set cursor style `style`; empty when the terminal has no styles.
  std::string CursorStyleSequence(int style) const {
    if (cursor_style_capability.empty()) return {};
    const char* sequence = tiparm(cursor_style_capability.c_str(), style);
    return sequence != nullptr ? sequence : "";
  }

  void SetCursorStyle(int style) {
    if (style == cursor_style) return;
    const std::string sequence = CursorStyleSequence(style);
    if (sequence.empty()) return;
    if (cursor_style == kTerminalsOwnStyle) {
      ArmRestore(CursorStyleSequence(kTerminalsOwnStyle));
    }
    WriteToTerminal(sequence);
    cursor_style = style;
  }

  // A signal that ends the program takes a picture away as quitting does, then puts the
  // terminal back.
  void ArmRestore(const std::string& cursor_style_reset) {
    armed_cursor_style_reset = cursor_style_reset;
    const std::string removal =
        picture_shown && pictures != nullptr ? pictures->RemovalBytes(*picture_setting) : "";
    ArmTerminalRestore(fileno(output), STDIN_FILENO, saved_modes,
                       removal + RestoreSequence(cursor_style_reset));
  }

  void SetPictureShown(bool shown) {
    if (shown == picture_shown) return;
    picture_shown = shown;
    ArmRestore(armed_cursor_style_reset);
  }

  void ShowSizeRequest(const Screen& screen_model) {
    curs_set(0);
    werase(stdscr);
    const std::vector<std::string> message =
        WrapWords({"LUMIVANT needs a terminal of at least 80 columns and " +
                       std::to_string(RowsNeeded(screen_model)) + " rows.",
                   "This one has " + std::to_string(COLS) + " columns and " +
                       std::to_string(LINES) + " rows.",
                   "Please enlarge it, or press Ctrl+C to quit."},
                  COLS);
    const int top = std::max(0, (LINES - static_cast<int>(message.size())) / 2);
    for (std::size_t i = 0; i < message.size(); ++i) {
      const int length = static_cast<int>(message[i].size());
      mvwaddnstr(stdscr, top + static_cast<int>(i), std::max(0, (COLS - length) / 2),
                 message[i].c_str(), COLS);
    }
    wnoutrefresh(stdscr);
    doupdate();
    layout_stale = true;
  }

  void Resized() {
    layout_stale = true;
    clearok(curscr, TRUE);  // terminals rearrange their contents on a resize: paint it all
  }

  // A hang-up, or the end of input.
  [[noreturn]] void EndWithFailure() {
    Restore();
    throw ProgramExit{1};
  }

  // Ctrl+C while the screen cannot be shown: the user's way out, as anywhere else.
  [[noreturn]] void EndAtUsersWish() {
    Restore();
    throw ProgramExit{0};
  }

  // The next input; nothing when `timeout_ms` (not -1) passed without one. Bytes, not
  // characters: curses' own character reading gives up on a byte that is no character and
  // keeps every key after it, so the key decoder puts the characters together itself.
  std::optional<CursesInput> Read(int timeout_ms) {
    WINDOW* input = InputWindow();
    wtimeout(input, timeout_ms);
    for (;;) {
      if (HangUpReceived()) EndWithFailure();  // the last wait for a key ended on it
      errno = 0;
      const int result = wgetch(input);
      if (result >= KEY_MIN) return CursesInput::KeyCode(result);
      if (result >= 0 && result <= UCHAR_MAX) {
        return CursesInput::Byte(static_cast<std::uint8_t>(result));
      }
      if (timeout_ms >= 0) return std::nullopt;
      if (errno != EINTR) EndWithFailure();  // the end of input: the terminal has gone
    }
  }

  void Decode(const std::vector<DecodedInput>& inputs) {
    decoded.insert(decoded.end(), inputs.begin(), inputs.end());
  }

  Key ReadKey(const Screen& screen_model, CursorShape shape) {
    if (ended) throw ProgramExit{1};
    for (;;) {
      while (!decoded.empty()) {
        const DecodedInput input = decoded.front();
        decoded.pop_front();
        switch (input.kind) {
          case DecodedInput::Kind::Resize:
            Resized();
            break;
          case DecodedInput::Kind::Refused:
            beep();
            break;
          case DecodedInput::Kind::Key:
            if (Fits(screen_model)) return input.key;
            // The screen cannot be shown: a key would act on what the user cannot see.
            if (input.key == Key::Character(kCtrlC)) EndAtUsersWish();
            beep();
            break;
        }
      }
      // A picture is sent only when no key is waiting: a key typed ahead leaves it at once, and
      // nothing of it need reach the terminal.
      const bool picture = graphics_mode && screen_model.picture() != nullptr;
      if (!picture) Draw(screen_model, shape);
      if (decoder.escape_open() || decoder.sequence_open()) {
        const auto input = Read(decoder.escape_open() ? 0 : escape_delay_ms);
        Decode(input ? decoder.Feed(*input) : decoder.Flush());
      } else if (const auto input = Read(0)) {
        Decode(decoder.Feed(*input));
      } else if (picture && !pictures_prepared) {
        PreparePictures();  // keys typed while the terminal was asked go before the picture
      } else {
        if (picture) DrawPicture(screen_model);
        WaitForKey();
      }
    }
  }

  // Waits for the terminal, blocked: no timeout and no polling. Curses has no way to wait for a
  // key or a signal at once, so the wait is the program's own and curses reads afterwards.
  // After a resize or a hang-up the loop goes round again: the next drawing takes the new size
  // (and curses' resize notice), the next read the hang-up.
  void WaitForKey() {
    const short events = WaitForInput(STDIN_FILENO);
    if (events & (POLLHUP | POLLERR | POLLNVAL)) EndWithFailure();
    // Input waits: the read returns at once, or finds the end of input.
    if (events & POLLIN) Decode(decoder.Feed(*Read(-1)));
  }

  void Restore() {
    if (ended || screen == nullptr) return;
    ended = true;
    DisarmTerminalRestore();
    if (picture_shown) WriteToTerminal(pictures->RemovalBytes(*picture_setting));
    if (cursor_style != kTerminalsOwnStyle) {
      WriteToTerminal(CursorStyleSequence(kTerminalsOwnStyle));
    }
    curs_set(1);
    endwin();
    if (window != nullptr) delwin(window);
    window = nullptr;
    delscreen(screen);
    screen = nullptr;
    if (owns_output) std::fclose(output);
    output = nullptr;
    // Released while the handlers are still in place: a hang-up held back meanwhile only
    // notes itself.
    ReleaseWakingSignals();
    RemoveRestoringSignalHandlers();
    g_active = false;
  }
};

std::unique_ptr<CursesTerminal> CursesTerminal::Start(Options options) {
  if (!isatty(STDIN_FILENO)) {
    throw std::runtime_error("lumivant: standard input is not a terminal");
  }
  if (g_active) throw std::logic_error("lumivant: the terminal is already in use");
  SetCharacterLocale();

  auto curses = std::make_unique<Curses>();
  tcgetattr(STDIN_FILENO, &curses->saved_modes);
  if (isatty(STDOUT_FILENO)) {
    curses->output = stdout;
  } else {
    // Output redirected: the screen still belongs on the terminal the keys come from.
    const char* device = ttyname(STDIN_FILENO);
    curses->output = device != nullptr ? std::fopen(device, "w") : nullptr;
    if (curses->output == nullptr) {
      throw std::runtime_error("lumivant: cannot write to the terminal");
    }
    curses->owns_output = true;
  }

  const char* type = std::getenv("TERM");
  if (!TerminalTypeKnown(fileno(curses->output))) {
    if (curses->owns_output) std::fclose(curses->output);
    throw std::runtime_error(std::string("lumivant: cannot use the terminal type \"") +
                             (type != nullptr ? type : "") + "\"");
  }
  InstallRestoringSignalHandlers();
  curses->screen = newterm(nullptr, curses->output, stdin);
  if (curses->screen == nullptr) {
    RemoveRestoringSignalHandlers();
    if (curses->owns_output) std::fclose(curses->output);
    throw std::runtime_error("lumivant: cannot start the terminal");
  }
  set_term(curses->screen);
  if (Capability("cup").empty()) {
    // A printing or dumb terminal: the screen cannot be drawn on it.
    throw std::runtime_error(std::string("lumivant: the terminal type \"") + termname() +
                             "\" cannot place the cursor");
  }
  raw();  // every key reaches the program: no signals from Ctrl+C or Ctrl+\, no flow control
  noecho();
  nonl();  // Enter is 13 and Ctrl+J is 10
  std::string typed = KeysTypedBeforeStart(curses->saved_modes);
  if (options.pictures) curses->picture_setting = PictureColours();
  curses->keys_typed_ahead = !typed.empty();
  KeepKeys(typed);
  keypad(stdscr, TRUE);
  typeahead(-1);  // always finish a picture, even with keys waiting
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  curses->escape_delay_ms = get_escdelay();
  curses->decoder = KeyDecoder(DefineKeySequences(), InputEncodingOfLocale());
  for (int code = 0; code < 256; ++code) {
    curses->cells[code] = CellOf(static_cast<std::uint8_t>(code));
  }
  curses->cursor_style_capability = Capability("Ss");
  curs_set(0);

  curses->ArmRestore(/*cursor_style_reset=*/"");
  HoldWakingSignals();
  g_active = true;
  return std::unique_ptr<CursesTerminal>(new CursesTerminal(std::move(curses)));
}

CursesTerminal::CursesTerminal(std::unique_ptr<Curses> curses) : curses_(std::move(curses)) {}

CursesTerminal::~CursesTerminal() = default;

Key CursesTerminal::ReadKey(const Screen& screen, CursorShape cursor) {
  return curses_->ReadKey(screen, cursor);
}

void CursesTerminal::Show(const Screen& screen) {
  curses_->Present(screen, CursorShape::Hidden);
}

bool CursesTerminal::EnterGraphicsMode() {
  if (curses_->ended || !curses_->picture_setting) return false;
  // A key waiting ends the picture before it is drawn: nothing is loaded or asked for it then.
  const bool key_waiting = std::exchange(curses_->keys_typed_ahead, false) || curses_->KeyWaiting();
  if (!key_waiting) curses_->PreparePictures();
  if (curses_->pictures_prepared && curses_->pictures == nullptr) return false;
  curses_->graphics_mode = true;
  curses_->SetPictureShown(false);
  return true;
}

void CursesTerminal::LeaveGraphicsMode() {
  curses_->LeaveGraphicsMode();
}

void CursesTerminal::Beep() {
  if (!curses_->ended) beep();
}

void CursesTerminal::DiscardTypeAhead() {
  if (curses_->ended) return;
  flushinp();
  curses_->decoder.Reset();
  std::erase_if(curses_->decoded,
                [](const DecodedInput& input) { return input.kind != DecodedInput::Kind::Resize; });
}

void CursesTerminal::Pause(std::chrono::milliseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  timespec remaining{
      static_cast<std::time_t>(seconds.count()),
      static_cast<long>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds).count())};
  while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR && !HangUpReceived()) {
  }
}

}  // namespace lumivant

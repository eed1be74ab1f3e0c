#include "terminal/key_sequences.h"

#include <curses.h>

#include <cstdlib>
#include <string_view>

namespace lumivant {
namespace {

struct KnownSequence {
  const char* bytes;
  int code;
};

// clang-format off
const KnownSequence kKnownSequences[] = {
    // Home and End as tmux, screen and rxvt send them, and as xterm does in either cursor mode;
    // many descriptions name only one of the forms.
    {"\033[1~", KEY_HOME},
    {"\033[4~", KEY_END},
    {"\033[7~", KEY_HOME},
    {"\033[8~", KEY_END},
    {"\033[H", KEY_HOME},
    {"\033[F", KEY_END},
    {"\033OH", KEY_HOME},
    {"\033OF", KEY_END},
    // The editing keys of the VT220.
    {"\033[2~", KEY_IC},
    {"\033[3~", KEY_DC},
    {"\033[5~", KEY_PPAGE},
    {"\033[6~", KEY_NPAGE},
    // The cursor keys in normal cursor mode, which a description for application mode leaves
    // out, and in application mode.
    {"\033[A", KEY_UP},
    {"\033[B", KEY_DOWN},
    {"\033[C", KEY_RIGHT},
    {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},
    {"\033OB", KEY_DOWN},
    {"\033OC", KEY_RIGHT},
    {"\033OD", KEY_LEFT},
    {"\033[Z", KEY_BTAB},
    // The function keys of the VT100 (F1 to F4) and the VT220 (F1 to F12).
    {"\033OP", KEY_F(1)},
    {"\033OQ", KEY_F(2)},
    {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)},
    {"\033[12~", KEY_F(2)},
    {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)},
    {"\033[15~", KEY_F(5)},
    {"\033[17~", KEY_F(6)},
    {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)},
    {"\033[20~", KEY_F(9)},
    {"\033[21~", KEY_F(10)},
    {"\033[23~", KEY_F(11)},
    {"\033[24~", KEY_F(12)},
    // F1 to F5 of the Linux console.
    {"\033[[A", KEY_F(1)},
    {"\033[[B", KEY_F(2)},
    {"\033[[C", KEY_F(3)},
    {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)},
};
// clang-format on

// The Ctrl keys the entry editor uses. Curses has no fixed codes for them; those it lacks get
// codes of their own here.
struct CtrlSequence {
  const char* bytes;
  ExtendedKey key;
};

// clang-format off
const CtrlSequence kCtrlSequences[] = {
    // xterm and its kin: the modifier as a parameter (5 is Ctrl).
    {"\033[1;5D", ExtendedKey::CtrlLeft},
    {"\033[1;5C", ExtendedKey::CtrlRight},
    {"\033[1;5H", ExtendedKey::CtrlHome},
    {"\033[1;5F", ExtendedKey::CtrlEnd},
    // Older xterms.
    {"\033[5D", ExtendedKey::CtrlLeft},
    {"\033[5C", ExtendedKey::CtrlRight},
    // rxvt.
    {"\033Od", ExtendedKey::CtrlLeft},
    {"\033Oc", ExtendedKey::CtrlRight},
    {"\033[7^", ExtendedKey::CtrlHome},
    {"\033[8^", ExtendedKey::CtrlEnd},
};
// clang-format on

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

}  // namespace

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

}  // namespace lumivant

/*
 * Feeds the key decoder curses key codes and raw bytes, one input at a time, and compares the
 * keys, refusals and resizes that come out with the expected list. Most tests are tables handed to
 * Check, which gives each case a fresh UTF-8 decoder, calls Flush where the escape delay is meant
 * to pass, and requires that nothing is left open. The single-byte locale and Reset are tested
 * with decoders of their own, since the first needs another encoding and the second looks at the
 * state between inputs.
 */
#include "terminal/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lumivant {
namespace {

// Codes as the terminal description of xterm-256color assigns them when the program runs.
constexpr int kCtrlLeftCode = 550;
constexpr int kCtrlRightCode = 565;
constexpr int kCtrlHomeCode = 540;
constexpr int kCtrlEndCode = 535;

// These keys have no fixed curses constant, so their codes are registered by number. A code that
// is not registered and has no other meaning, such as 600 in the table below, comes out as Other.
RuntimeKeyCodes XtermCodes() {
  RuntimeKeyCodes codes;
  codes.Add(kCtrlLeftCode, ExtendedKey::CtrlLeft);
  codes.Add(kCtrlRightCode, ExtendedKey::CtrlRight);
  codes.Add(kCtrlHomeCode, ExtendedKey::CtrlHome);
  codes.Add(kCtrlEndCode, ExtendedKey::CtrlEnd);
  return codes;
}

CursesInput Code(int code) {
  return CursesInput::KeyCode(code);
}
// The cast goes through an unsigned byte because char may be signed: '\xc3' would otherwise be -61
// instead of 195.
CursesInput Char(char c) {
  return CursesInput::Byte(static_cast<std::uint8_t>(c));
}
// Each byte of `text` as its input.
std::vector<CursesInput> Bytes(std::string_view text) {
  std::vector<CursesInput> inputs;
  for (char c : text) inputs.push_back(Char(c));
  return inputs;
}

DecodedInput Pressed(Key key) {
  return DecodedInput{DecodedInput::Kind::Key, key};
}
// `code` is a position in the PC character set, not a Unicode value: e acute is U+00E9 (233) but
// is expected as 130. For ASCII letters and digits the two agree.
DecodedInput Typed(std::uint8_t code) {
  return Pressed(Key::Character(code));
}
DecodedInput Extended(ExtendedKey key) {
  return Pressed(Key::Extended(key));
}
// `letter` must be a capital: the decoder reports Alt+x and Alt+Shift+x alike as 'X'.
DecodedInput Alt(char letter) {
  return Pressed(Key::Extended(ExtendedKey::AltLetter, static_cast<std::uint8_t>(letter)));
}
// Neither result carries a key. The member stays at its default and Describe leaves it out, so it
// plays no part in the comparisons.
const DecodedInput kRefused{DecodedInput::Kind::Refused, {}};
const DecodedInput kResize{DecodedInput::Kind::Resize, {}};

// Only a key prints its fields, as two numbers: the extended kind, then the code. Typed('a')
// therefore ends in 97.
std::string Describe(const DecodedInput& input) {
  switch (input.kind) {
    case DecodedInput::Kind::Resize:
      return "resize";
    case DecodedInput::Kind::Refused:
      return "refused";
    case DecodedInput::Kind::Key:
      break;
  }
  return "key(" + std::to_string(static_cast<int>(input.key.extended)) + ", " +
         std::to_string(input.key.code) + ")";
}

// Keeps the order and the number of results, so a key reported twice or out of turn makes the
// texts differ. An empty list gives empty text, which is what the late answers below must match.
std::string Describe(const std::vector<DecodedInput>& inputs) {
  std::string text;
  for (const DecodedInput& input : inputs) text += Describe(input) + " ";
  return text;
}

struct Case {
  const char* what;
  std::vector<CursesInput> inputs;
  bool then_nothing_more;  // the escape delay passes after the inputs
  std::vector<DecodedInput> expected;
};

// The decoder is built anew for each case, so a sequence left open by one case can't swallow the
// first input of the next.
void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyDecoder decoder(XtermCodes());
    std::vector<DecodedInput> results;
    for (const CursesInput& input : c.inputs) {
      for (const DecodedInput& result : decoder.Feed(input)) results.push_back(result);
    }
    // Without this step the keys must come from Feed alone, as soon as the last input arrives.
    // Cases that end in a prefix, such as a lone Esc or a cut-off sequence, need the delay to
    // release what is held back.
    if (c.then_nothing_more) {
      for (const DecodedInput& result : decoder.Flush()) results.push_back(result);
    }
    EXPECT_EQ(Describe(results), Describe(c.expected));
    // Getting the right keys is not enough: a decoder still waiting here would join the user's
    // next key to this one.
    EXPECT_FALSE(decoder.escape_open() || decoder.sequence_open());
  }
}

// Several codes may lead to one key: Find acts as Home and Select as End. The keypad's corner and
// centre codes type their digits, and codes without a key of their own, such as F13 or Shift+Left,
// still give one Other instead of vanishing.
TEST(KeyDecoderTest, KeyCodesBecomeTheProgramsExtendedKeys) {
  Check({
      {"up", {Code(KEY_UP)}, false, {Extended(ExtendedKey::Up)}},
      {"down", {Code(KEY_DOWN)}, false, {Extended(ExtendedKey::Down)}},
      {"left", {Code(KEY_LEFT)}, false, {Extended(ExtendedKey::Left)}},
      {"right", {Code(KEY_RIGHT)}, false, {Extended(ExtendedKey::Right)}},
      {"home", {Code(KEY_HOME)}, false, {Extended(ExtendedKey::Home)}},
      {"end", {Code(KEY_END)}, false, {Extended(ExtendedKey::End)}},
      {"keypad 7 in application mode", {Code(KEY_A1)}, false, {Typed('7')}},
      {"keypad 5 in application mode", {Code(KEY_B2)}, false, {Typed('5')}},
      {"keypad 3 in application mode", {Code(KEY_C3)}, false, {Typed('3')}},
      {"find key is home", {Code(KEY_FIND)}, false, {Extended(ExtendedKey::Home)}},
      {"select key is end", {Code(KEY_SELECT)}, false, {Extended(ExtendedKey::End)}},
      {"insert", {Code(KEY_IC)}, false, {Extended(ExtendedKey::Insert)}},
      {"delete", {Code(KEY_DC)}, false, {Extended(ExtendedKey::Delete)}},
      {"page up", {Code(KEY_PPAGE)}, false, {Extended(ExtendedKey::PageUp)}},
      {"page down", {Code(KEY_NPAGE)}, false, {Extended(ExtendedKey::PageDown)}},
      {"F1", {Code(KEY_F(1))}, false, {Extended(ExtendedKey::F1)}},
      {"F7", {Code(KEY_F(7))}, false, {Extended(ExtendedKey::F7)}},
      {"F12", {Code(KEY_F(12))}, false, {Extended(ExtendedKey::F12)}},
      {"Shift+F1 (F13)", {Code(KEY_F(13))}, false, {Extended(ExtendedKey::Other)}},
      {"shift tab", {Code(KEY_BTAB)}, false, {Extended(ExtendedKey::ShiftTab)}},
      {"break", {Code(KEY_BREAK)}, false, {Extended(ExtendedKey::CtrlBreak)}},
      {"backspace key code", {Code(KEY_BACKSPACE)}, false, {Typed(kBackspace)}},
      {"keypad enter", {Code(KEY_ENTER)}, false, {Typed(kEnter)}},
      {"ctrl left", {Code(kCtrlLeftCode)}, false, {Extended(ExtendedKey::CtrlLeft)}},
      {"ctrl right", {Code(kCtrlRightCode)}, false, {Extended(ExtendedKey::CtrlRight)}},
      {"ctrl home", {Code(kCtrlHomeCode)}, false, {Extended(ExtendedKey::CtrlHome)}},
      {"ctrl end", {Code(kCtrlEndCode)}, false, {Extended(ExtendedKey::CtrlEnd)}},
      {"unknown code", {Code(600)}, false, {Extended(ExtendedKey::Other)}},
      {"shift left", {Code(KEY_SLEFT)}, false, {Extended(ExtendedKey::Other)}},
      {"resize", {Code(KEY_RESIZE)}, false, {kResize}},
  });
}

// A character of several bytes gives one result when its last byte arrives. The euro sign is E2 82
// AC: well formed but not in the PC set, so it is refused once, not three times. Both Ctrl+H and
// DEL become backspace, and byte 0 becomes Other because it types no character.
TEST(KeyDecoderTest, CharactersBecomeCodes) {
  Check({
      {"letter", {Char('a')}, false, {Typed('a')}},
      {"digit", {Char('7')}, false, {Typed('7')}},
      {"enter", {Char('\r')}, false, {Typed(kEnter)}},
      {"ctrl j", {Char('\n')}, false, {Typed(10)}},
      {"tab", {Char('\t')}, false, {Typed(kTab)}},
      {"ctrl c", {Char('\x03')}, false, {Typed(kCtrlC)}},
      {"ctrl s", {Char('\x13')}, false, {Typed(19)}},
      {"ctrl q", {Char('\x11')}, false, {Typed(17)}},
      {"ctrl v", {Char('\x16')}, false, {Typed(22)}},
      {"ctrl backslash", {Char('\x1C')}, false, {Typed(28)}},
      {"ctrl h", {Char('\b')}, false, {Typed(kBackspace)}},
      {"DEL from the backspace key", {Char('\x7F')}, false, {Typed(kBackspace)}},
      {"ctrl space has no character", {Char('\0')}, false, {Extended(ExtendedKey::Other)}},
      {"e acute in UTF-8", Bytes("\u00E9"), false, {Typed(130)}},
      {"sharp s in UTF-8", Bytes("\u00DF"), false, {Typed(225)}},
      {"house in UTF-8", Bytes("\u2302"), false, {Typed(127)}},
      {"euro: refused", Bytes("\u20AC"), false, {kRefused}},
      {"C1 control: refused", Bytes("\u0085"), false, {kRefused}},
      {"four bytes, not in the set: refused once", Bytes("\U0001F600"), false, {kRefused}},
  });
}

// Esc can't be reported at once, as the next input may make it an Alt key. In Esc Esc a, the
// second Esc releases the first as a plain Escape and then pairs with the letter to give Alt+A. A
// resize is no key, so it never pairs: the Escape comes out before it.
TEST(KeyDecoderTest, EscapePairsWithWhatFollowsItAtOnce) {
  Check({
      {"lone escape", {Char(27)}, true, {Typed(kEscape)}},
      {"alt+x", {Char(27), Char('x')}, false, {Alt('X')}},
      {"alt+shift+x", {Char(27), Char('X')}, false, {Alt('X')}},
      {"alt+digit", {Char(27), Char('1')}, false, {Extended(ExtendedKey::Other)}},
      {"alt+arrow", {Char(27), Code(KEY_LEFT)}, false, {Extended(ExtendedKey::Other)}},
      {"alt+e acute", Bytes("\x1b\u00E9"), false, {Extended(ExtendedKey::Other)}},
      {"two lone escapes", {Char(27), Char(27)}, true, {Typed(kEscape), Typed(kEscape)}},
      {"escape then alt+a", {Char(27), Char(27), Char('a')}, false, {Typed(kEscape), Alt('A')}},
      {"escape during a resize", {Char(27), Code(KEY_RESIZE)}, false, {Typed(kEscape), kResize}},
      {"alt+[ alone", {Char(27), Char('[')}, true, {Extended(ExtendedKey::Other)}},
      {"alt+O alone", {Char(27), Char('O')}, true, {Alt('O')}},
  });
}

// A Latin-1 terminal sends é as the one byte 0xE9, and a stray byte can come from anywhere: it
// is refused like a character outside the set, and the keys after it are keys again.
TEST(KeyDecoderTest, BytesThatAreNoCharacterAreRefusedAndTheNextKeyStandsOnItsOwn) {
  // A curses key code can't be written inside a byte string, so it is appended to the list
  // separately.
  std::vector<CursesInput> then_left = Bytes("\xc3");
  then_left.push_back(Code(KEY_LEFT));
  // The number of refusals depends on where the bytes stop being a possible character. E2 82 is a
  // valid beginning, so cutting it short costs one refusal. In E0 80 AF the 80 is not allowed
  // after E0, so the first byte is refused on its own and the other two follow as stray bytes:
  // three refusals. The input that breaks a character off is never lost with it.
  Check({
      {"a Latin-1 e acute, then a letter",
       Bytes("\xe9"
             "a"),
       false,
       {kRefused, Typed('a')}},
      {"a Latin-1 e acute alone", Bytes("\xe9"), true, {kRefused}},
      {"a continuation byte alone",
       Bytes("\x80"
             "a"),
       false,
       {kRefused, Typed('a')}},
      {"a byte UTF-8 never uses",
       Bytes("\xff"
             "a"),
       false,
       {kRefused, Typed('a')}},
      {"a first byte alone", Bytes("\xc3"), true, {kRefused}},
      {"a first byte, then a digit",
       Bytes("\xc3"
             "5"),
       false,
       {kRefused, Typed('5')}},
      {"a first byte, then an arrow", then_left, false, {kRefused, Extended(ExtendedKey::Left)}},
      {"a first byte, then escape", Bytes("\xc3\x1b"), true, {kRefused, Typed(kEscape)}},
      {"a first byte, then a character", Bytes("\xc3\u00e9"), false, {kRefused, Typed(130)}},
      {"three bytes cut after two",
       Bytes("\xe2\x82"
             "a"),
       false,
       {kRefused, Typed('a')}},
      {"an overlong slash", Bytes("\xc0\xaf"), false, {kRefused, kRefused}},
      {"an overlong three-byte form", Bytes("\xe0\x80\xaf"), false, {kRefused, kRefused, kRefused}},
      {"a surrogate", Bytes("\xed\xa0\x80"), false, {kRefused, kRefused, kRefused}},
      {"beyond U+10FFFF",
       Bytes("\xf4\x90\x80\x80"),
       false,
       {kRefused, kRefused, kRefused, kRefused}},
  });
}

// Here no byte waits for another: E9 is looked up in the table, gives U+00E9 and is typed as 130.
// Refusal has two causes: A4 has a zero entry, meaning no character, while A9 has a character that
// the PC set lacks.
TEST(KeyDecoderTest, SingleByteLocaleTypesEachByteAsItsCharacter) {
  std::array<char32_t, 256> latin1{};
  for (int byte = 0; byte < 256; ++byte) latin1[byte] = static_cast<char32_t>(byte);
  latin1[0xA4] = 0;  // a byte the set leaves out
  const struct {
    const char* what;
    std::string bytes;
    std::vector<DecodedInput> expected;
  } cases[] = {
      {"e acute", "\xe9", {Typed(130)}},
      {"sharp s", "\xdf", {Typed(225)}},
      {"no character", "\xa4", {kRefused}},
      {"not in the PC set", "\xa9", {kRefused}},
      {"alt+e acute", "\x1b\xe9", {Extended(ExtendedKey::Other)}},
      {"a letter", "a", {Typed('a')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Check can't be used because its decoder reads UTF-8, where E9 would open a three-byte
    // character. Flush is not called either, so each result must come straight from Feed.
    KeyDecoder decoder({}, InputEncoding::SingleByte(latin1));
    std::vector<DecodedInput> results;
    for (const CursesInput& input : Bytes(c.bytes)) {
      for (const DecodedInput& result : decoder.Feed(input)) results.push_back(result);
    }
    EXPECT_EQ(Describe(results), Describe(c.expected));
    EXPECT_FALSE(decoder.escape_open() || decoder.sequence_open());
  }
}

// A sequence is taken whole up to its final byte, so none of its digits or letters reach the
// program as typing. The keypad forms are the exception that types something: in these cases the
// character is the final byte less 0x40, as 'p' (0x70) gives '0' (0x30) and 'M' (0x4D) gives Enter
// (0x0D). With a modifier digit, as in O5p, the result is Other.
TEST(KeyDecoderTest, UnknownEscapeSequencesAreOneKeyNotTypedCharacters) {
  auto bytes = Bytes;
  // The key code arrives while the sequence still lacks its final byte. The unfinished part must
  // give one Other, and the arrow must then count as a key of its own.
  std::vector<CursesInput> broken = bytes("\x1b[1;");
  broken.push_back(Code(KEY_LEFT));
  Check({
      {"ctrl+delete", bytes("\x1b[3;5~"), false, {Extended(ExtendedKey::Other)}},
      {"unknown function key, then a letter",
       bytes("\x1b[99~a"),
       false,
       {Extended(ExtendedKey::Other), Typed('a')}},
      {"application keypad star", bytes("\x1bOj"), false, {Typed('*')}},
      {"application keypad 0", bytes("\x1bOp"), false, {Typed('0')}},
      {"application keypad 8", bytes("\x1bOx"), false, {Typed('8')}},
      {"application keypad 9", bytes("\x1bOy"), false, {Typed('9')}},
      {"application keypad point", bytes("\x1bOn"), false, {Typed('.')}},
      {"application keypad minus", bytes("\x1bOm"), false, {Typed('-')}},
      {"application keypad enter", bytes("\x1bOM"), false, {Typed(kEnter)}},
      {"modified keypad key", bytes("\x1bO5p"), false, {Extended(ExtendedKey::Other)}},
      {"SS3 F1 is no keypad key", bytes("\x1bOP"), false, {Extended(ExtendedKey::Other)}},
      {"modified SS3 key", bytes("\x1bO5P"), false, {Extended(ExtendedKey::Other)}},
      {"cut off by the delay", bytes("\x1b[1;5"), true, {Extended(ExtendedKey::Other)}},
      {"broken by a key",
       broken,
       false,
       {Extended(ExtendedKey::Other), Extended(ExtendedKey::Left)}},
      {"broken by escape",
       bytes("\x1b[2\x1b"),
       true,
       {Extended(ExtendedKey::Other), Typed(kEscape)}},
      {"private parameters", bytes("\x1b[?25;<1h"), false, {Extended(ExtendedKey::Other)}},
      {"an intermediate byte", bytes("\x1b[1 q"), false, {Extended(ExtendedKey::Other)}},
  });
}

// Mouse reporting that an earlier program left on: each report is one key, whatever its form.
TEST(KeyDecoderTest, MouseReportsAreOneKeyEach) {
  // The oldest form carries three raw bytes after ESC [ M, which may have any value. They have to
  // be counted, not decoded: FF and C3 would otherwise be refused or open a UTF-8 character, and
  // "!!" would be typed. The 7 after the third byte is an ordinary key again.
  Check({
      {"a click", Bytes("\x1b[<0;12;5M"), false, {Extended(ExtendedKey::Other)}},
      {"its release, then a digit",
       Bytes("\x1b[<0;12;5m"
             "7"),
       false,
       {Extended(ExtendedKey::Other), Typed('7')}},
      {"the oldest form",
       Bytes("\x1b[M !!"
             "7"),
       false,
       {Extended(ExtendedKey::Other), Typed('7')}},
      {"the oldest form far right",
       Bytes("\x1b[M \xff\xc3"),
       false,
       {Extended(ExtendedKey::Other)}},
      {"the oldest form cut off", Bytes("\x1b[M "), true, {Extended(ExtendedKey::Other)}},
      {"the oldest form as a key ends it",
       [] {
         std::vector<CursesInput> inputs = Bytes("\x1b[M ");
         inputs.push_back(Code(KEY_UP));
         return inputs;
       }(),
       false,
       {Extended(ExtendedKey::Other), Extended(ExtendedKey::Up)}},
  });
}

TEST(KeyDecoderTest, LateAnswersOfTheTerminalAreNoKeys) {
  auto bytes = [](std::string_view text) {
    std::vector<CursesInput> inputs;
    for (char c : text) inputs.push_back(Char(static_cast<unsigned char>(c)));
    return inputs;
  };
  // An answer gives an empty list, not even Other. It is told from a key by its form: a final t,
  // or a final c with '?' directly after the bracket. With the '?' missing or later in the
  // sequence, a final c is an unknown key.
  Check({
      {"device attributes", bytes("\x1b[?1;2c"), false, {}},
      {"device attributes, then a key", bytes("\x1b[?63;1;4cx"), false, {Typed('x')}},
      {"cell size", bytes("\x1b[6;20;10t"), false, {}},
      // Found by the fuzzer: any sequence that ends in t is such an answer, as no key sends one.
      {"ending in t, with intermediates", bytes("\x1b[40?!/t"), false, {}},
      {"a sequence ending in c without the '?' is a key",
       bytes("\x1b[2c"),
       false,
       {Extended(ExtendedKey::Other)}},
      {"'?' later in the sequence", bytes("\x1b[1?c"), false, {Extended(ExtendedKey::Other)}},
  });
}

TEST(KeyDecoderTest, ResetForgetsAnOpenSequence) {
  KeyDecoder decoder;
  // An empty result means the Esc is being held, not dropped; escape_open is how a caller can
  // tell.
  EXPECT_TRUE(decoder.Feed(Char(27)).empty());
  EXPECT_TRUE(decoder.escape_open());
  decoder.Reset();
  EXPECT_FALSE(decoder.escape_open());
  // Had the Esc survived the reset, this would be Alt+X.
  EXPECT_EQ(Describe(decoder.Feed(Char('x'))), Describe(std::vector<DecodedInput>{Typed('x')}));
  // So does it an unfinished character.
  EXPECT_TRUE(decoder.Feed(Char('\xc3')).empty());
  // A partly read character counts as an open sequence too, so it is also held until more input, a
  // Flush or a Reset.
  EXPECT_TRUE(decoder.sequence_open());
  decoder.Reset();
  // C3 A9 together would be e acute, code 130. After the reset A9 is a continuation byte with
  // nothing before it, so it is refused.
  EXPECT_EQ(Describe(decoder.Feed(Char('\xa9'))), Describe(std::vector<DecodedInput>{kRefused}));
}

}  // namespace
}  // namespace lumivant

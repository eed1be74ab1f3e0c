#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumivant {

// The character set of the locale: how the command line reads its arguments and writes
// standard output. UTF-8, or a set of one byte per character (ISO-8859-1 ...); a multibyte set
// other than UTF-8 is taken with its single-byte characters only, as the screens take it.
class LocaleCharacters {
 public:
  static LocaleCharacters Utf8() { return LocaleCharacters(); }
  // The character of each byte; 0 for a byte that is no character (and for byte 0).
  static LocaleCharacters SingleByte(const std::array<char32_t, 256>& characters, std::string name);
  // The set the environment's locale names (LC_ALL, LC_CTYPE, LANG; the C locale taken as
  // C.UTF-8, as on the screens).
  static LocaleCharacters OfLocale();
  // The set that reads or writes `bytes`: ASCII is the same in every set the program takes, so
  // the locale is only looked up for a text beyond it.
  static LocaleCharacters For(std::string_view bytes);

  bool utf8() const { return utf8_; }
  // "UTF-8", "ISO-8859-1" ...
  const std::string& name() const { return name_; }
  // The character of each byte of a single-byte set; 0 for a byte that is no character.
  const std::array<char32_t, 256>& characters() const { return characters_; }
  // The characters of `bytes`; nothing where a byte is no character of the set.
  std::optional<std::u32string> Decode(std::string_view bytes) const;
  // The bytes of `character`, or "?" where the set has none.
  std::string Encode(char32_t character) const;

 private:
  LocaleCharacters() = default;

  bool utf8_ = true;
  std::string name_ = "UTF-8";
  std::array<char32_t, 256> characters_{};
};

// A text of the command line in the program's character set, one code per character, as the
// text prompt takes typed characters; or why it cannot be.
enum class TextProblem {
  None,
  NotInLocale,    // a byte that is no character of the locale's set
  Control,        // a control character (an escape sequence would act on the terminal)
  NotInCodePage,  // a character the program's character set does not have
  TooLong,        // more characters than an entry holds
};
struct ProgramText {
  TextProblem problem = TextProblem::None;
  std::string codes;
  char32_t character = 0;  // the character refused, for NotInCodePage and Control
};
inline constexpr std::size_t kLongestEntry = 255;
ProgramText ProgramTextOf(std::string_view bytes, const LocaleCharacters& characters);

// Codes of the program's character set as the locale writes them; a character the locale lacks
// is "?". Bytes below 32 (the line ends of a printout) stay as they are.
std::string LocaleTextOf(std::string_view codes, const LocaleCharacters& characters);

// The locale of the environment (LC_ALL, LC_CTYPE, LANG) for characters, the C locale taken as
// C.UTF-8: nearly every terminal today speaks UTF-8, and without it the screens' symbols and
// accented letters could not be shown or typed. Taken once, by the first that needs it (the
// terminal at its start, a subcommand at its first text beyond ASCII): reading the locale's
// files is most of what a subcommand's start would otherwise spend on characters.
void TakeCharacterLocale();

// A word of the user's in a message, in double quotes, in the locale's character set, a control
// character (C0 or C1) or a byte that is no character written as \xNN, so that the message
// cannot act on the terminal.
std::string Quoted(std::string_view text);
// The same without the quotes, for a text that stands on its own in a message.
std::string WithControlsAsHex(std::string_view text);

}  // namespace lumivant

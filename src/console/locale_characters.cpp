/*
 * Carries text between the locale's bytes, Unicode characters and the program's own one-byte
 * codes, and makes user text printable in messages. Input is decoded to characters and then looked
 * up in the code page; output takes the way back, from code to glyph to locale bytes. The
 * process-wide LC_CTYPE setting is the shared state behind this: it must be set before the table
 * of a single-byte set is built, and pure ASCII text never touches it.
 */
#include "console/locale_characters.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <utility>

#include "console/code_page.h"
#include "console/utf8.h"

namespace lumivant {

namespace {

bool IsAscii(std::string_view bytes) {
  for (const char byte : bytes) {
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  }
  return true;
}

// Keeps the low eight bits, which is enough for its callers: they pass a single byte or a control
// character below 0xA0.
std::string Hex(unsigned value) {
  const char* digits = "0123456789abcdef";
  return std::string("\\x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

bool IsControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

}  // namespace

void TakeCharacterLocale() {
  // The initialiser of a static local runs once, even when threads arrive together, so later calls
  // cost next to nothing.
  static const bool taken = [] {
    std::setlocale(LC_CTYPE, "");
    // No locale configured at all: nearly every terminal today speaks UTF-8.
    if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) {
      std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    return true;
  }();
  static_cast<void>(taken);
}

std::string WithControlsAsHex(std::string_view text) {
  const LocaleCharacters characters = LocaleCharacters::For(text);
  const std::optional<std::u32string> decoded = characters.Decode(text);
  std::string written;
  // One bad byte sends the whole text this way: in UTF-8, a valid é beside a stray 0xFF comes out
  // as \xc3\xa9.
  if (!decoded) {
    // Bytes that are no text: each that is not printable ASCII as its value.
    for (const char byte : text) {
      const auto value = static_cast<unsigned char>(byte);
      written += value >= 0x20 && value < 0x7F ? std::string(1, byte) : Hex(value);
    }
    return written;
  }
  for (const char32_t character : *decoded) {
    // The hex is the character's number, not its bytes: U+0085, stored in UTF-8 as C2 85, becomes
    // \x85.
    written +=
        IsControl(character) ? Hex(static_cast<unsigned>(character)) : characters.Encode(character);
  }
  return written;
}

std::string Quoted(std::string_view text) {
  return "\"" + WithControlsAsHex(text) + "\"";
}

LocaleCharacters LocaleCharacters::SingleByte(const std::array<char32_t, 256>& characters,
                                              std::string name) {
  LocaleCharacters set;
  set.utf8_ = false;
  set.name_ = std::move(name);
  set.characters_ = characters;
  return set;
}

LocaleCharacters LocaleCharacters::For(std::string_view bytes) {
  return IsAscii(bytes) ? Utf8() : OfLocale();
}

LocaleCharacters LocaleCharacters::OfLocale() {
  TakeCharacterLocale();
  // The C locale, as the program takes it, is C.UTF-8.
  const char* set = nl_langinfo(CODESET);
  // The ASCII name can still turn up here when C.UTF-8 could not be set, since a failed setlocale
  // leaves the locale as it was.
  if (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "ANSI_X3.4-1968") == 0) return Utf8();
  std::array<char32_t, 256> characters{};
  // Byte 0 is left out so that its entry stays 0, the mark by which Decode refuses a byte.
  for (int byte = 1; byte < 256; ++byte) {
    const wint_t character = std::btowc(byte);
    characters[byte] = character == WEOF ? 0 : static_cast<char32_t>(character);
  }
  return SingleByte(characters, set);
}

std::optional<std::u32string> LocaleCharacters::Decode(std::string_view bytes) const {
  if (utf8_) return DecodeUtf8(bytes);
  std::u32string characters;
  for (const char byte : bytes) {
    const char32_t character = characters_[static_cast<unsigned char>(byte)];
    if (character == 0) return std::nullopt;
    characters += character;
  }
  return characters;
}

std::string LocaleCharacters::Encode(char32_t character) const {
  std::string bytes;
  if (utf8_) {
    AppendUtf8(bytes, character);
    return bytes;
  }
  // Searches upwards, so the lowest byte wins if two stand for the same character.
  for (int byte = 1; byte < 256; ++byte) {
    if (characters_[byte] == character) return std::string(1, static_cast<char>(byte));
  }
  return "?";
}

ProgramText ProgramTextOf(std::string_view bytes, const LocaleCharacters& characters) {
  ProgramText text;
  const std::optional<std::u32string> decoded = characters.Decode(bytes);
  if (!decoded) {
    text.problem = TextProblem::NotInLocale;
    return text;
  }
  for (const char32_t character : *decoded) {
    const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
    const std::optional<std::uint8_t> code = control ? std::nullopt : CodeOfCharacter(character);
    if (!code) {
      text.problem = control ? TextProblem::Control : TextProblem::NotInCodePage;
      text.character = character;
      return text;
    }
    text.codes += static_cast<char>(*code);
  }
  // Counts codes, not bytes: 255 two-byte characters still fit, a 256th is too long.
  if (text.codes.size() > kLongestEntry) text.problem = TextProblem::TooLong;
  return text;
}

std::string LocaleTextOf(std::string_view codes, const LocaleCharacters& characters) {
  std::string text;
  text.reserve(codes.size());
  for (const char byte : codes) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (code < 32) {
      text += byte;
    } else if (code < 127) {
      text += byte;  // printable ASCII is itself in every set the program reads
    } else {
      text += characters.Encode(GlyphOfCode(code));
    }
  }
  return text;
}

}  // namespace lumivant

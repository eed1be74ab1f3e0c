/*
 * Turns single code points into UTF-8 bytes and whole UTF-8 texts back into code points, keeping
 * no state between calls. The decoder is all or nothing: the first bad sequence discards the
 * characters already read.
 */
#include "console/utf8.h"

namespace lumivant {

void AppendUtf8(std::string& bytes, char32_t character) {
  const auto byte = [&bytes](char32_t value) { bytes += static_cast<char>(value); };
  if (character < 0x80) {
    byte(character);
  } else if (character < 0x800) {
    // U+00E9 becomes 0xC3 0xA9: its upper bits, 3, go into the lead byte and its low six, 0x29,
    // into the continuation byte.
    byte(0xC0 | (character >> 6));
    byte(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    byte(0xE0 | (character >> 12));
    byte(0x80 | ((character >> 6) & 0x3F));
    byte(0x80 | (character & 0x3F));
  } else {
    byte(0xF0 | (character >> 18));
    byte(0x80 | ((character >> 12) & 0x3F));
    byte(0x80 | ((character >> 6) & 0x3F));
    byte(0x80 | (character & 0x3F));
  }
}

std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
  std::u32string characters;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t character = 0;
    char32_t least = 0;  // below it, the form is overlong
    if (lead < 0x80) {
      length = 1;
      character = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      character = lead & 0x1F;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      character = lead & 0x0F;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      character = lead & 0x07;
      least = 0x10000;
    } else {
      return std::nullopt;
    }
    // Must come before the loop below, which would otherwise read past the end of a text cut off
    // inside a sequence.
    if (i + length > bytes.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      character = (character << 6) | (next & 0x3F);
    }
    // 0xC0 0x80 decodes to 0, below its least of 0x80, and is refused. Four-byte leads can carry
    // values above 0x10FFFF, hence the upper bound.
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
      return std::nullopt;
    }
    characters += character;
    i += length;
  }
  return characters;
}

}  // namespace lumivant

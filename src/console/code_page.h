#pragma once

#include <cstdint>
#include <optional>

namespace lumivant {

// The program's 8-bit character set is the classic PC one: below 32 and at 127 its codes show
// as symbols (smiley, card suits, arrows ...), above 127 as accented letters, box drawing and
// Greek letters. These map between a cell code and the Unicode character a terminal shows.

// The character that shows the cell code. Codes 0 and 32 are blank; 255 is a no-break space.
char32_t GlyphOfCode(std::uint8_t code);

// The code of a typed printable character. Printable ASCII is itself; other characters are
// found by their glyph. The symbols of the codes below 32 are refused, so that a typed or pasted
// symbol can never act as a control key; so are the ASCII control characters (they are keys,
// not characters) and every character the set does not have.
std::optional<std::uint8_t> CodeOfCharacter(char32_t character);

}  // namespace lumivant

/*
 * Checks both directions between the 256 character codes and Unicode: GlyphOfCode gives a glyph
 * for a code, and CodeOfCharacter gives the code for a typed character or nothing. The directions
 * are not mirror images, since codes below 32 have glyphs that cannot be typed back. Chosen codes
 * are held against a table, and the upper half also against iconv.
 */
#include "console/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>

namespace lumivant {
namespace {

struct GlyphCase {
  int code;
  char32_t glyph;
  const char* what;
};

TEST(CodePageTest, CodesShowAsThePcGlyphs) {
  const GlyphCase cases[] = {
      {0, U' ', "NUL is blank"},
      {1, U'\u263A', "smiley"},
      {2, U'\u263B', "black smiley"},
      {3, U'\u2665', "heart"},
      {8, U'\u25D8', "inverse bullet"},
      {13, U'\u266A', "note"},
      {27, U'\u2190', "left arrow"},
      {31, U'\u25BC', "down triangle"},
      {32, U' ', "blank"},
      {65, U'A', "ASCII as itself"},
      {126, U'~', "last printable ASCII"},
      {127, U'\u2302', "house"},
      {128, U'\u00C7', "C cedilla"},
      {130, U'\u00E9', "e acute"},
      {179, U'\u2502', "box drawing"},
      {219, U'\u2588', "full block"},
      {225, U'\u00DF', "sharp s"},
      {230, U'\u00B5', "micro"},
      {248, U'\u00B0', "degree"},
      {254, U'\u25A0', "square"},
      {255, U'\u00A0', "no-break space"},
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GlyphOfCode(static_cast<std::uint8_t>(c.code)), c.glyph) << "code " << c.code;
  }
}

TEST(CodePageTest, EveryPrintableCodeComesBackFromItsGlyph) {
  // Starts at 32 because the glyphs of lower codes are refused as input. Code 0 shows as a blank
  // too, but a blank must come back as 32.
  for (int code = 32; code <= 255; ++code) {
    SCOPED_TRACE(code);
    const auto back = CodeOfCharacter(GlyphOfCode(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, code);
  }
}

struct CharacterCase {
  char32_t character;
  // Empty when the character is to be refused.
  std::optional<int> code;
  const char* what;
};

TEST(CodePageTest, TypedCharactersBecomeCodesOrAreRefused) {
  const CharacterCase cases[] = {
      {U'a', 'a', "ASCII letter"},
      {U' ', ' ', "blank"},
      {U'\u00E9', 130, "e acute"},
      {U'\u00C9', 144, "capital E acute"},
      {U'\u00F1', 164, "n tilde"},
      {U'\u00B0', 248, "degree"},
      {U'\u03B2', 225, "Greek beta as the sharp s it looks like"},
      {U'\u03BC', 230, "Greek mu as the micro sign"},
      {U'\u20AC', std::nullopt, "euro sign: not in the set"},
      {U'\u00C0', std::nullopt, "A grave: not in the set"},
      {U'\u4E2D', std::nullopt, "CJK"},
      {U'\u263A', std::nullopt, "smiley symbol must not become Ctrl+A"},
      {U'\u266A', std::nullopt, "note symbol must not become Enter"},
      {U'\r', std::nullopt, "control characters are keys, not characters"},
      {U'\x7F', std::nullopt, "DEL is the Backspace key"},
  };
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Two characters may share a code: Greek beta gives 225, whose own glyph is the sharp s.
    const auto code = CodeOfCharacter(c.character);
    if (c.code) {
      ASSERT_TRUE(code.has_value());
      EXPECT_EQ(*code, *c.code);
    } else {
      EXPECT_FALSE(code.has_value());
    }
  }
}

// The upper half against the system's own converter, where it has the IBM437 table.
TEST(CodePageTest, UpperHalfMatchesTheSystemConverter) {
  // Naming the byte order keeps iconv from writing a byte order mark, so the four bytes can be
  // read directly as a char32_t on a little-endian machine.
  iconv_t converter = iconv_open("UTF-32LE", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM437 converter";
  for (int code = 128; code <= 255; ++code) {
    SCOPED_TRACE(code);
    char in = static_cast<char>(code);
    char* in_pointer = &in;
    // iconv moves the pointers and lowers the counts as it converts, so they are set anew for each
    // code.
    std::size_t in_left = 1;
    char32_t out = 0;
    char* out_pointer = reinterpret_cast<char*>(&out);
    std::size_t out_left = sizeof out;
    ASSERT_NE(iconv(converter, &in_pointer, &in_left, &out_pointer, &out_left),
              static_cast<std::size_t>(-1));
    EXPECT_EQ(GlyphOfCode(static_cast<std::uint8_t>(code)), out);
  }
  iconv_close(converter);
}

}  // namespace
}  // namespace lumivant

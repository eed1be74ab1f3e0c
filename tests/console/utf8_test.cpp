#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivant {
namespace {

TEST(Utf8Test, EachCharacterAndBackAgain) {
  for (const char32_t character : {U'a', U'\u00E4', U'\u2302', U'\U0001F600', U'\u007F'}) {
    SCOPED_TRACE(static_cast<unsigned>(character));
    std::string bytes;
    AppendUtf8(bytes, character);
    EXPECT_EQ(DecodeUtf8(bytes), std::u32string(1, character));
  }
  std::string umlaut;
  AppendUtf8(umlaut, U'\u00E4');
  EXPECT_EQ(umlaut, "\xc3\xa4");
}

TEST(Utf8Test, BytesThatAreNoUtf8) {
  for (const char* bytes : {
           "caf\xe9",           // a Latin-1 byte
           "\xc3",              // a sequence cut short
           "\x80",              // a continuation byte alone
           "\xc0\xaf",          // an overlong "/"
           "\xe0\x80\xaf",      // an overlong "/" in three bytes
           "\xed\xa0\x80",      // a surrogate
           "\xf4\x90\x80\x80",  // past U+10FFFF
           "\xff",
       }) {
    SCOPED_TRACE(bytes);
    EXPECT_FALSE(DecodeUtf8(bytes).has_value());
  }
}

}  // namespace
}  // namespace lumivant

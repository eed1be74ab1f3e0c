#include "printer/printer_charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace lumivant {
namespace {

// A port that keeps what reaches it, owned by the port in the character set under test.
class KeptPort : public MemoryPrinterPort {
 public:
  explicit KeptPort(std::string& kept) : kept_(kept) {}
  void Write(std::uint8_t byte) override {
    MemoryPrinterPort::Write(byte);
    kept_ += static_cast<char>(byte);
  }

 private:
  std::string& kept_;
};

std::string Printed(PrinterCharset charset, const std::string& codes) {
  // Declared before the port, which holds a reference to it, and so destroyed after it.
  std::string kept;
  const std::unique_ptr<PrinterPort> port =
      InPrinterCharset(std::make_unique<KeptPort>(kept), charset);
  PrinterStream stream(*port);
  for (const char code : codes) stream.PutCharacter(static_cast<std::uint8_t>(code));
  stream.NewLine();
  return kept;
}

TEST(PrinterCharsetTest, CodesAsTheCharacterSetWritesThem) {
  EXPECT_EQ(Printed(PrinterCharset::CodePage437, "Blitzger\x84t"), "Blitzger\x84t\r\n");
  // Code 0x84 is U+00E4 in code page 437, which UTF-8 writes as the two bytes C3 A4.
  EXPECT_EQ(Printed(PrinterCharset::Utf8, "Blitzger\x84t"), "Blitzger\xc3\xa4t\r\n");
  // The line is 80 characters long, whatever their bytes: the break comes after the 80th.
  const std::string eighty(80, '\x84');
  std::string utf8_eighty;
  for (int i = 0; i < 80; ++i) utf8_eighty += "\xc3\xa4";
  // The first 80 codes become 160 bytes. A break counted in bytes would come after the 40th
  // character.
  EXPECT_EQ(Printed(PrinterCharset::Utf8, eighty + "x"), utf8_eighty + "\r\nx\r\n");
}

TEST(PrinterCharsetTest, TheNameInTheEnvironment) {
  struct NameCase {
    const char* value;  // nullptr: unset
    std::optional<PrinterCharset> charset;
  };
  const NameCase cases[] = {
      // Every name the manual gives, in either case.
      {nullptr, PrinterCharset::CodePage437},
      {"", PrinterCharset::CodePage437},
      {"cp437", PrinterCharset::CodePage437},
      {"CP437", PrinterCharset::CodePage437},
      {"ibm437", PrinterCharset::CodePage437},
      {"IBM437", PrinterCharset::CodePage437},
      {"437", PrinterCharset::CodePage437},
      {"utf-8", PrinterCharset::Utf8},
      {"UTF-8", PrinterCharset::Utf8},
      {"utf8", PrinterCharset::Utf8},
      {"UTF8", PrinterCharset::Utf8},
      {"latin1", std::nullopt},
      {"4370", std::nullopt},
      {"utf-16", std::nullopt},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    if (c.value == nullptr) {
      unsetenv("LUMIVANT_PRINTER_CHARSET");
    } else {
      setenv("LUMIVANT_PRINTER_CHARSET", c.value, 1);
    }
    EXPECT_EQ(PrinterCharsetFromEnvironment(), c.charset);
  }
  unsetenv("LUMIVANT_PRINTER_CHARSET");
}

// A name that is refused is quoted as the program quotes the user's words: a control in it
// (DEL, C1 as a character or as a byte) written as its value.
TEST(PrinterCharsetTest, TheRefusalQuotesTheName) {
  const struct {
    const char* value;
    const char* refusal;
  } cases[] = {
      {"latin1", "lumivant: LUMIVANT_PRINTER_CHARSET \"latin1\": not cp437 or utf-8\n"},
      {"x\x7f", "lumivant: LUMIVANT_PRINTER_CHARSET \"x\\x7f\": not cp437 or utf-8\n"},
      {"\xc2\x9b"
       "2J",
       "lumivant: LUMIVANT_PRINTER_CHARSET \"\\x9b2J\": not cp437 or utf-8\n"},
      {"\x9b"
       "2J",
       "lumivant: LUMIVANT_PRINTER_CHARSET \"\\x9b2J\": not cp437 or utf-8\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    setenv("LUMIVANT_PRINTER_CHARSET", c.value, 1);
    EXPECT_EQ(PrinterCharsetRefusal(), c.refusal);
  }
  unsetenv("LUMIVANT_PRINTER_CHARSET");
}

// The code of the house, U+2302 (DEL's place in code page 437), prints as the house in UTF-8,
// never as a raw DEL.
TEST(PrinterCharsetTest, TheHousePrintsAsItself) {
  EXPECT_EQ(Printed(PrinterCharset::Utf8, "a\x7f"), "a\xe2\x8c\x82\r\n");
  EXPECT_EQ(Printed(PrinterCharset::CodePage437, "a\x7f"), "a\x7f\r\n");
}

}  // namespace
}  // namespace lumivant

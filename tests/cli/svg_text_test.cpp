#include "cli/svg_text.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <string>

namespace lumivant {
namespace {

// What an XML reader makes of an element whose attribute and content are both `escaped`.
struct ReadBack {
  bool well_formed = false;
  std::string attribute;
  std::string content;
};

ReadBack ReadElement(const std::string& escaped) {
  const std::string document = "<text title=\"" + escaped + "\">" + escaped + "</text>";
  ReadBack read;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &read);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char*, const XML_Char** names) {
    auto& read = *static_cast<ReadBack*>(data);
    for (int i = 0; names[i] != nullptr; i += 2) {
      if (std::string(names[i]) == "title") read.attribute = names[i + 1];
    }
  });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    static_cast<ReadBack*>(data)->content.append(text, static_cast<std::size_t>(length));
  });
  read.well_formed = XML_Parse(parser, document.data(), static_cast<int>(document.size()),
                               XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return read;
}

// The picture's texts are the program's own today, but a text with a sign that markup reads
// (a description "A&B <1>", a quoted name) must come back from the picture as it went in,
// whether it stands in an attribute or in an element.
TEST(SvgTextTest, EscapedTextsReadBackAsTheyWere) {
  const char* texts[] = {
      "Speedlite & main", "<flash>",           "a > b",
      "say \"cheese\"",   "& < > \"",          "&amp; stays as typed",
      "]]> and '",        "Blitzger\xc3\xa4t", "",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const ReadBack read = ReadElement(SvgEscaped(text));
    EXPECT_TRUE(read.well_formed);
    EXPECT_EQ(read.attribute, text);
    EXPECT_EQ(read.content, text);
  }
}

}  // namespace
}  // namespace lumivant

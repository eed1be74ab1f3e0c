#include "modules/picture/picture_kitty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivant {
namespace {

// The data of an image as the terminal puts it together: the base64 of every chunk in order,
// decoded.
std::string Decoded(const std::vector<std::string>& chunks) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (const std::string& chunk : chunks) text += chunk.substr(chunk.find(';') + 1);
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    bits = bits << 6 | static_cast<unsigned>(digits.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

// The application commands of the image, without their ESC _ G and ESC backslash.
std::vector<std::string> Chunks(const std::string& image) {
  std::vector<std::string> chunks;
  std::size_t start = 0;
  while ((start = image.find("\033_G", start)) != std::string::npos) {
    const std::size_t end = image.find("\033\\", start);
    chunks.push_back(image.substr(start + 3, end - start - 3));
    start = end;
  }
  return chunks;
}

// The keys on the first chunk, only q and m on the others, m=0 on the last; at most 4096
// characters of data in each; the data the bytes given, whatever their length.
TEST(KittyImageTest, ChunksCarryTheBytesWithThePlacementOnTheFirst) {
  for (const std::size_t size : {0, 1, 2, 3, 3071, 3072, 3073, 10000}) {
    SCOPED_TRACE(size);
    std::string png;
    for (std::size_t i = 0; i < size; ++i) png += static_cast<char>(i * 7 + i / 256);
    const std::string image = KittyImage(png, 80, 25);
    const std::vector<std::string> chunks = Chunks(image);
    ASSERT_EQ(chunks.size(), size <= 3072 ? 1u : (size + 3071) / 3072);
    EXPECT_EQ(image.size(), [&] {
      std::size_t total = 0;
      for (const std::string& chunk : chunks) total += chunk.size() + 5;
      return total;
    }());
    EXPECT_TRUE(chunks.front().starts_with("a=T,f=100,c=80,r=25,C=1,q=2,m="));
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      const std::string keys = chunks[i].substr(0, chunks[i].find(';'));
      const bool last = i + 1 == chunks.size();
      EXPECT_TRUE(keys.ends_with(last ? "m=0" : "m=1"));
      if (i > 0) {
        EXPECT_EQ(keys, last ? "q=2,m=0" : "q=2,m=1");
      }
      EXPECT_LE(chunks[i].size() - keys.size() - 1, 4096u);
    }
    EXPECT_EQ(Decoded(chunks), png);
  }
}

}  // namespace
}  // namespace lumivant

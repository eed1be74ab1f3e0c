#include "modules/picture/picture_sixel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/picture_frame.h"

namespace lumivant {
namespace {

// A sixel image read as a terminal reads it: the registers it defines (number: "r;g;b" in
// percent), its raster size, and the register each pixel was painted with (-1: none).
struct SixelPicture {
  std::map<int, std::string> registers;
  int width = 0;
  int height = 0;
  std::vector<std::vector<int>> pixels;
};

int Number(const std::string& text, std::size_t& i) {
  int number = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    number = number * 10 + (text[i++] - '0');
  }
  return number;
}

SixelPicture Decode(const std::string& bytes) {
  SixelPicture picture;
  const std::size_t q = bytes.find('q');
  const std::size_t end = bytes.rfind("\033\\");
  std::size_t i = q + 1;
  int x = 0;
  int band = 0;
  int colour = 0;
  while (i < end) {
    const char c = bytes[i];
    if (c == '"') {
      ++i;
      Number(bytes, ++i);  // the aspect, 1:1
      Number(bytes, ++i);
      picture.width = Number(bytes, ++i);
      picture.height = Number(bytes, ++i);
      picture.pixels.assign(static_cast<std::size_t>(picture.height),
                            std::vector<int>(static_cast<std::size_t>(picture.width), -1));
    } else if (c == '#') {
      colour = Number(bytes, ++i);
      if (i < end && bytes[i] == ';') {
        const std::size_t start = i + 3;  // past ";2;"
        i = start;
        Number(bytes, i);
        Number(bytes, ++i);
        Number(bytes, ++i);
        picture.registers[colour] = bytes.substr(start, i - start);
      }
    } else if (c == '$') {
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else {
      int repeat = 1;
      if (c == '!') repeat = Number(bytes, ++i);
      const int bits = bytes[i++] - '?';
      for (int n = 0; n < repeat; ++n, ++x) {
        for (int dy = 0; dy < 6; ++dy) {
          const int y = band * 6 + dy;
          if ((bits >> dy & 1) == 0) continue;
          EXPECT_LT(y, picture.height);
          EXPECT_LT(x, picture.width);
          if (y < picture.height && x < picture.width) picture.pixels[y][x] = colour;
        }
      }
    }
  }
  return picture;
}

// Four registers, each the nearest percentages of its colour; every pixel painted once, in the
// register of the frame pixel it falls on by nearest pixel; sizes that are no multiple of six
// or of the frame's.
TEST(SixelImageTest, EveryPixelInTheRegisterOfItsOwnColour) {
  auto frame = std::make_unique<PictureFrame>();
  frame->DrawEllipse(160, 103, 139, 0.6F, 3);
  frame->TileFill(0, 0, {200, 181, 108, 51}, 3);
  frame->DrawRectangle(60, 60, 260, 145, 2);
  frame->DrawCharacter(10, 9, 'L', 3);
  for (const auto& [width, height] :
       {std::pair{800, 500}, std::pair{480, 325}, std::pair{320, 200}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const std::string bytes = SixelImage(*frame, width, height);
    EXPECT_TRUE(bytes.starts_with("\033P0;1;0q\"1;1;" + std::to_string(width) + ";"));
    const SixelPicture picture = Decode(bytes);
    EXPECT_EQ(picture.registers,
              (std::map<int, std::string>{
                  {0, "0;0;0"}, {1, "18;43;71"}, {2, "94;63;19"}, {3, "96;95;90"}}));
    ASSERT_EQ(picture.width, width);
    ASSERT_EQ(picture.height, height);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        wrong += picture.pixels[y][x] != frame->Pixel(x * 320 / width, y * 200 / height);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace lumivant

#include "modules/picture/picture_sixel.h"

#include <cstdint>
#include <string>
#include <vector>

#include "modules/picture/picture_palette.h"

namespace lumivant {

namespace {

constexpr int kBandHeight = 6;  // pixel rows in one line of sixels
constexpr char kNoPixels = '?';
// A run of this many equal sixels or more is shorter repeated ("!count" and the sixel).
constexpr int kShortestRepeat = 4;

// A colour register says red, green and blue in percent.
int Percent(std::uint8_t value) {
  return (value * 100 + 127) / 255;
}

std::string ColourRegisters() {
  std::string registers;
  for (std::size_t i = 0; i < kPictureColours.size(); ++i) {
    const Rgb& colour = kPictureColours[i];
    registers += "#" + std::to_string(i) + ";2;" + std::to_string(Percent(colour.red)) + ";" +
                 std::to_string(Percent(colour.green)) + ";" + std::to_string(Percent(colour.blue));
  }
  return registers;
}

void AppendRun(std::string& bytes, char sixel, int count) {
  if (count >= kShortestRepeat) {
    bytes += "!" + std::to_string(count) + sixel;
  } else {
    bytes.append(static_cast<std::size_t>(count), sixel);
  }
}

// The sixels of one colour along a band, run-length coded; empty when the colour is not in it.
// Sixels without a pixel at the end of the band are left out.
std::string ColourInBand(const std::vector<std::uint8_t>& bits_of_colour) {
  std::size_t end = bits_of_colour.size();
  while (end > 0 && bits_of_colour[end - 1] == 0) --end;
  std::string bytes;
  std::size_t i = 0;
  while (i < end) {
    std::size_t j = i + 1;
    while (j < end && bits_of_colour[j] == bits_of_colour[i]) ++j;
    AppendRun(bytes, static_cast<char>(kNoPixels + bits_of_colour[i]), static_cast<int>(j - i));
    i = j;
  }
  return bytes;
}

}  // namespace

std::string SixelImage(const PictureFrame& frame, int width, int height) {
  // Pixel aspect 1:1, and pixels of no register left as they are.
  std::string bytes = "\033P0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height) +
                      ColourRegisters();
  std::vector<int> frame_x(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    frame_x[static_cast<std::size_t>(x)] = x * PictureFrame::kWidth / width;
  std::vector<std::vector<std::uint8_t>> bits(kPictureColours.size(),
                                              std::vector<std::uint8_t>(frame_x.size()));
  for (int top = 0; top < height; top += kBandHeight) {
    for (auto& colour_bits : bits) std::fill(colour_bits.begin(), colour_bits.end(), 0);
    for (int dy = 0; dy < kBandHeight && top + dy < height; ++dy) {
      const int y = (top + dy) * PictureFrame::kHeight / height;
      for (int x = 0; x < width; ++x) {
        const std::uint8_t colour = frame.Pixel(frame_x[static_cast<std::size_t>(x)], y);
        bits[colour][static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1 << dy);
      }
    }
    if (top > 0) bytes += '-';
    bool first = true;
    for (std::size_t colour = 0; colour < bits.size(); ++colour) {
      const std::string sixels = ColourInBand(bits[colour]);
      if (sixels.empty()) continue;
      if (!first) bytes += '$';
      bytes += "#" + std::to_string(colour) + sixels;
      first = false;
    }
  }
  return bytes + "\033\\";
}

}  // namespace lumivant

#include "modules/picture/picture_kitty.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumivant {

namespace {

// The protocol takes the data in chunks of at most this many base64 characters.
constexpr std::size_t kChunkCharacters = 4096;

std::string Base64(std::string_view bytes) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 3; ++j) {
      const auto byte = j < count ? static_cast<std::uint8_t>(bytes[i + j]) : std::uint8_t{0};
      group = group << 8 | byte;
    }
    for (std::size_t j = 0; j < 4; ++j) {
      text += j <= count ? kDigits[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
  }
  return text;
}

}  // namespace

std::string KittyImage(std::string_view png, int columns, int rows) {
  const std::string data = Base64(png);
  // Transmit and show a PNG (f=100), no answers (q=2), the cursor kept (C=1).
  std::string bytes =
      "\033_Ga=T,f=100,c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",C=1,q=2,";
  for (std::size_t start = 0; start == 0 || start < data.size(); start += kChunkCharacters) {
    const bool last = start + kChunkCharacters >= data.size();
    if (start > 0) bytes += "\033_Gq=2,";
    bytes += last ? "m=0;" : "m=1;";
    bytes.append(data, start, kChunkCharacters);
    bytes += "\033\\";
  }
  return bytes;
}

}  // namespace lumivant

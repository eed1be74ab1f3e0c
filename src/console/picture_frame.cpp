#include "console/picture_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "console/picture_font.h"

namespace lumivant {

namespace {

// The aspect of an ellipse is held as a whole fraction of 256.
constexpr int kAspectUnit = 256;

struct Radii {
  int horizontal;
  int vertical;
};

Radii EllipseRadii(float radius, float aspect) {
  const long whole_radius = std::lround(radius);
  const long aspect_units = std::lround(aspect * kAspectUnit);
  if (aspect_units <= kAspectUnit) {
    return {static_cast<int>(whole_radius),
            static_cast<int>(std::lround(static_cast<double>(whole_radius) *
                                         static_cast<double>(aspect_units) / kAspectUnit))};
  }
  return {static_cast<int>(std::lround(static_cast<double>(whole_radius) * kAspectUnit /
                                       static_cast<double>(aspect_units))),
          static_cast<int>(whole_radius)};
}

}  // namespace

std::uint8_t TileColour(const FillTile& tile, int x, int y) {
  const std::uint8_t row = tile[static_cast<std::size_t>(y & 3)];
  return static_cast<std::uint8_t>((row >> (6 - 2 * (x & 3))) & 3);
}

void PictureFrame::Clear() {
  pixels_.fill(background_);
}

void PictureFrame::SetPixel(int x, int y, std::uint8_t colour) {
  if (Inside(x, y)) pixels_[Index(x, y)] = colour & 3;
}

void PictureFrame::SetPixels(const std::uint8_t* pixels) {
  for (int i = 0; i < kPixelCount; ++i) pixels_[i] = pixels[i] & 3;
}

void PictureFrame::DrawRectangle(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const auto [left, right] = std::minmax(x1, x2);
  const auto [top, bottom] = std::minmax(y1, y2);
  for (int x = left; x <= right; ++x) {
    SetPixel(x, top, colour);
    SetPixel(x, bottom, colour);
  }
  for (int y = top; y <= bottom; ++y) {
    SetPixel(left, y, colour);
    SetPixel(right, y, colour);
  }
}

// The midpoint method: along the flat part of each quadrant x steps by one, along the steep part
// y does, and the other coordinate moves by at most one per step, so the outline has no gap.
// The decision values are kept four times over so that they stay whole numbers.
void PictureFrame::DrawEllipse(int cx, int cy, float radius, float aspect, std::uint8_t colour) {
  const Radii radii = EllipseRadii(radius, aspect);
  const std::int64_t a = std::max(radii.horizontal, 0);
  const std::int64_t b = std::max(radii.vertical, 0);
  const auto plot = [&](std::int64_t x, std::int64_t y) {
    const int dx = static_cast<int>(x);
    const int dy = static_cast<int>(y);
    SetPixel(cx + dx, cy + dy, colour);
    SetPixel(cx - dx, cy + dy, colour);
    SetPixel(cx + dx, cy - dy, colour);
    SetPixel(cx - dx, cy - dy, colour);
  };
  if (b == 0) {
    for (std::int64_t x = 0; x <= a; ++x) plot(x, 0);
    return;
  }
  const std::int64_t a2 = a * a;
  const std::int64_t b2 = b * b;
  std::int64_t x = 0;
  std::int64_t y = b;
  // Flat part: while the slope is below one.
  std::int64_t decision = 4 * b2 - 4 * a2 * b + a2;
  while (b2 * x < a2 * y) {
    plot(x, y);
    if (decision >= 0) {
      --y;
      decision -= 8 * a2 * y;
    }
    ++x;
    decision += 4 * b2 * (2 * x + 1);
  }
  // Steep part, down to the horizontal axis.
  decision = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    plot(x, y);
    if (decision <= 0) {
      ++x;
      decision += 8 * b2 * x;
    }
    --y;
    decision -= 4 * a2 * (2 * y - 1);
  }
}

void PictureFrame::TileFill(int x, int y, const FillTile& tile, std::uint8_t boundary) {
  if (!Inside(x, y) || Pixel(x, y) == boundary) return;
  // The region first, on the frame as it is; then its pixels take the tile.
  // A byte per pixel: a bit vector's packing costs more than it saves at this size.
  std::vector<std::uint8_t> in_region(pixels_.size(), 0);
  const auto open = [&](int px, int py) {
    return Pixel(px, py) != boundary && !in_region[static_cast<std::size_t>(Index(px, py))];
  };
  struct Seed {
    int x;
    int y;
  };
  std::vector<Seed> seeds = {{x, y}};
  while (!seeds.empty()) {
    const Seed seed = seeds.back();
    seeds.pop_back();
    if (!open(seed.x, seed.y)) continue;
    int left = seed.x;
    while (left > 0 && open(left - 1, seed.y)) --left;
    int right = seed.x;
    while (right < kWidth - 1 && open(right + 1, seed.y)) ++right;
    for (int px = left; px <= right; ++px) {
      in_region[static_cast<std::size_t>(Index(px, seed.y))] = 1;
    }
    // One seed for each run of open pixels directly above and below the span.
    for (const int row : {seed.y - 1, seed.y + 1}) {
      if (row < 0 || row >= kHeight) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool is_open = open(px, row);
        if (is_open && !in_run) seeds.push_back({px, row});
        in_run = is_open;
      }
    }
  }
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) {
      if (in_region[static_cast<std::size_t>(Index(px, py))] != 0) {
        pixels_[Index(px, py)] = TileColour(tile, px, py);
      }
    }
  }
}

void PictureFrame::DrawCharacter(int row, int column, std::uint8_t code, std::uint8_t colour) {
  const Glyph& glyph = GlyphOf(code);
  const int left = (column - 1) * kCellSize;
  const int top = (row - 1) * kCellSize;
  for (int dy = 0; dy < kCellSize; ++dy) {
    for (int dx = 0; dx < kCellSize; ++dx) {
      const bool set = (glyph[static_cast<std::size_t>(dy)] >> (7 - dx)) & 1;
      SetPixel(left + dx, top + dy, set ? colour : background_);
    }
  }
}

void PictureFrame::ScrollTextRows() {
  constexpr int kScrolledHeight = (kTextRows - 1) * kCellSize;
  std::copy(pixels_.begin() + Index(0, kCellSize), pixels_.begin() + Index(0, kScrolledHeight),
            pixels_.begin());
  std::fill(pixels_.begin() + Index(0, kScrolledHeight - kCellSize),
            pixels_.begin() + Index(0, kScrolledHeight), background_);
}

}  // namespace lumivant

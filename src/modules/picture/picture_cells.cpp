#include "modules/picture/picture_cells.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/utf8.h"
#include "console/picture_font.h"
#include "modules/picture/picture_palette.h"

namespace lumivant {

namespace {

// The pixels of a cell as 32 bits, bit 4 * y + x for the pixel x across and y down from its
// top left.
using CellMask = std::uint32_t;

struct CellSymbol {
  char32_t symbol;
  CellMask drawn;  // the pixels the symbol draws in its ink
};

constexpr CellMask RowsFrom(int first_row) {
  CellMask mask = 0;
  for (int y = first_row; y < kPictureCellHeight; ++y) mask |= CellMask{0xF} << (4 * y);
  return mask;
}

constexpr CellMask LeftColumns(int count) {
  CellMask mask = 0;
  for (int y = 0; y < kPictureCellHeight; ++y) {
    mask |= ((CellMask{1} << count) - 1) << (4 * y);
  }
  return mask;
}

constexpr CellMask kUpperLeft = LeftColumns(2) & ~RowsFrom(4);
constexpr CellMask kUpperRight = ~LeftColumns(2) & ~RowsFrom(4);
constexpr CellMask kLowerLeft = LeftColumns(2) & RowsFrom(4);
constexpr CellMask kLowerRight = ~LeftColumns(2) & RowsFrom(4);

// The block symbols whose shapes every terminal draws alike, each once: the others are these
// with ink and paper swapped. Lower eighths split a cell's 8 pixel rows at any row, the left
// quarters its 4 pixel columns at any column, and the quadrants cut it in four.
constexpr std::array<CellSymbol, 16> kBlockSymbols = {{
    {U' ', 0},
    {U'\u2581', RowsFrom(7)},
    {U'\u2582', RowsFrom(6)},
    {U'\u2583', RowsFrom(5)},
    {U'\u2584', RowsFrom(4)},
    {U'\u2585', RowsFrom(3)},
    {U'\u2586', RowsFrom(2)},
    {U'\u2587', RowsFrom(1)},
    {U'\u258E', LeftColumns(1)},
    {U'\u258C', LeftColumns(2)},
    {U'\u258A', LeftColumns(3)},
    {U'\u2596', kLowerLeft},
    {U'\u2597', kLowerRight},
    {U'\u2598', kUpperLeft},
    {U'\u259D', kUpperRight},
    {U'\u259A', kUpperLeft | kLowerRight},
}};

CellMask DrawnPixels(char32_t symbol) {
  for (const CellSymbol& block : kBlockSymbols) {
    if (block.symbol == symbol) return block.drawn;
  }
  return 0;
}

// Outside UTF-8, ASCII signs whose shapes, as the program's own font draws them, cover a cell
// in ways the others do not; letters and digits are left out, as they would read as text.
constexpr std::string_view kAsciiSigns = " .,:;'\"`-_=+*#|/\\()[]<>^~!";

CellMask GlyphMask(std::uint8_t code) {
  const Glyph& glyph = GlyphOf(code);
  CellMask mask = 0;
  for (int y = 0; y < kPictureCellHeight; ++y) {
    const unsigned row = glyph[static_cast<std::size_t>(y)];
    // Two of the font's columns to one pixel of the cell: drawn when either is.
    for (int x = 0; x < kPictureCellWidth; ++x) {
      if ((row >> (6 - 2 * x)) & 3) mask |= CellMask{1} << (4 * y + x);
    }
  }
  return mask;
}

std::array<CellSymbol, kAsciiSigns.size()> AsciiSymbols() {
  std::array<CellSymbol, kAsciiSigns.size()> symbols{};
  for (std::size_t i = 0; i < kAsciiSigns.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(kAsciiSigns[i]);
    symbols[i] = {static_cast<char32_t>(code), GlyphMask(code)};
  }
  return symbols;
}

// How far apart two of the picture's colours look: the squared distance of their red, green
// and blue.
constexpr int Distance(std::uint8_t a, std::uint8_t b) {
  const Rgb& x = kPictureColours[a];
  const Rgb& y = kPictureColours[b];
  const int red = x.red - y.red;
  const int green = x.green - y.green;
  const int blue = x.blue - y.blue;
  return red * red + green * green + blue * blue;
}

constexpr int kColours = static_cast<int>(kPictureColours.size());

// The cell's pixels as one number, two bits each, pixel 4 * y + x in bits 8 * y + 2 * x on:
// equal cells (the tiled background) are fitted once.
std::uint64_t CellPixels(const PictureFrame& frame, int row, int column) {
  std::uint64_t pixels = 0;
  for (int y = 0; y < kPictureCellHeight; ++y) {
    for (int x = 0; x < kPictureCellWidth; ++x) {
      const std::uint64_t colour =
          frame.Pixel(column * kPictureCellWidth + x, row * kPictureCellHeight + y);
      pixels |= colour << (2 * (4 * y + x));
    }
  }
  return pixels;
}

// Which pixels of the cell have each colour.
std::array<CellMask, kColours> ColourMasks(std::uint64_t pixels) {
  std::array<CellMask, kColours> masks{};
  for (int pixel = 0; pixel < kPictureCellWidth * kPictureCellHeight; ++pixel) {
    masks[(pixels >> (2 * pixel)) & 3] |= CellMask{1} << pixel;
  }
  return masks;
}

// The two colours a cell is drawn in: the two it has most pixels of (the lower number first
// of equals). The others fall to whichever of them is nearer, so that a cell of the speckled
// background keeps its dark and light rather than turning into the colours between them.
std::array<std::uint8_t, 2> MainColours(const std::array<CellMask, kColours>& masks) {
  std::array<std::uint8_t, 2> main = {0, 0};
  int most = -1;
  int second = -1;
  for (std::uint8_t colour = 0; colour < kColours; ++colour) {
    const int count = std::popcount(masks[colour]);
    if (count > most) {
      second = most;
      main[1] = main[0];
      most = count;
      main[0] = colour;
    } else if (count > second) {
      second = count;
      main[1] = colour;
    }
  }
  if (second <= 0) main[1] = main[0];
  return main;
}

// Of the symbols, the one that in the cell's two main colours, either way round, differs least
// from the pixels; the first of equals, so a cell of one colour is a blank. Each colour of the
// cell weighs as much as the others however few its pixels are, so that a line one pixel thin
// counts as much as the ground it crosses and is drawn, not dropped.
PictureCell BestCell(const std::array<CellMask, kColours>& masks,
                     std::span<const CellSymbol> symbols) {
  const std::array<std::uint8_t, 2> main = MainColours(masks);
  PictureCell best{U' ', main[0], main[0]};
  if (main[0] == main[1]) return best;
  // What one pixel of each colour adds to the difference shown in either main colour, in
  // whole numbers (over the least common multiple of the colours' counts), so that equal
  // differences are equal and the first of them is taken.
  std::array<int, kColours> count{};
  std::int64_t common = 1;
  for (std::uint8_t colour = 0; colour < kColours; ++colour) {
    count[colour] = std::popcount(masks[colour]);
    if (count[colour] > 0) common = std::lcm(common, std::int64_t{count[colour]});
  }
  std::array<std::array<std::int64_t, 2>, kColours> weight{};
  for (std::uint8_t colour = 0; colour < kColours; ++colour) {
    if (count[colour] == 0) continue;
    for (std::size_t i = 0; i < 2; ++i) {
      weight[colour][i] = Distance(colour, main[i]) * (common / count[colour]);
    }
  }
  std::int64_t least = std::numeric_limits<std::int64_t>::max();
  for (const CellSymbol& symbol : symbols) {
    // The difference with the first main colour as ink, and with the second.
    std::array<std::int64_t, 2> difference{};
    for (std::uint8_t colour = 0; colour < kColours; ++colour) {
      const int drawn = std::popcount(masks[colour] & symbol.drawn);
      const int rest = count[colour] - drawn;
      difference[0] += drawn * weight[colour][0] + rest * weight[colour][1];
      difference[1] += drawn * weight[colour][1] + rest * weight[colour][0];
    }
    for (std::size_t i = 0; i < 2; ++i) {
      if (difference[i] < least) {
        least = difference[i];
        best = {symbol.symbol, main[i], main[1 - i]};
      }
    }
  }
  if (best.symbol == U' ') best.ink = best.paper;
  return best;
}

// How many of the cell's pixels the cell shows in another colour than their own.
int WrongPixels(const std::array<CellMask, kColours>& masks, const PictureCell& cell) {
  const CellMask drawn = DrawnPixels(cell.symbol);
  return std::popcount(drawn & ~masks[cell.ink]) + std::popcount(~drawn & ~masks[cell.paper]);
}

// A pattern finer than any block symbol can follow (the tiled background: four colours in
// every 4 x 4 pixels) is shown by its tone: the shade (a quarter, half or three quarters of ink)
// in two of its colours whose mix comes nearest the mean colour of its pixels.
PictureCell ShadeCell(const std::array<CellMask, kColours>& masks) {
  constexpr std::array<char32_t, 3> kShades = {U'\u2591', U'\u2592', U'\u2593'};
  std::array<double, 3> mean{};
  for (std::uint8_t colour = 0; colour < kColours; ++colour) {
    const Rgb& rgb = kPictureColours[colour];
    const double share = std::popcount(masks[colour]) / 32.0;
    mean[0] += share * rgb.red;
    mean[1] += share * rgb.green;
    mean[2] += share * rgb.blue;
  }
  PictureCell best;
  double least = std::numeric_limits<double>::max();
  for (std::uint8_t ink = 0; ink < kColours; ++ink) {
    for (std::uint8_t paper = 0; paper < kColours; ++paper) {
      if (ink == paper || masks[ink] == 0 || masks[paper] == 0) continue;
      for (std::size_t shade = 0; shade < kShades.size(); ++shade) {
        const double share = static_cast<double>(shade + 1) / 4;
        const Rgb& a = kPictureColours[ink];
        const Rgb& b = kPictureColours[paper];
        const double red = share * a.red + (1 - share) * b.red - mean[0];
        const double green = share * a.green + (1 - share) * b.green - mean[1];
        const double blue = share * a.blue + (1 - share) * b.blue - mean[2];
        const double difference = red * red + green * green + blue * blue;
        if (difference < least) {
          least = difference;
          best = {kShades[shade], ink, paper};
        }
      }
    }
  }
  return best;
}

// The terminal's colour that stands for each of the picture's colours. The 8 and 16 colours
// look different on every terminal, so they are taken by name (blue for steel blue, yellow for
// amber, white for warm white): the nearest by one terminal's values would make steel blue
// cyan. The 256-colour palette's cube and grey ramp are the same everywhere: the nearest.
constexpr std::array<int, 4> kPalette8 = {0, 4, 3, 7};
constexpr std::array<int, 4> kPalette16 = {0, 12, 3, 15};
constexpr std::array<int, 4> kPalette256 = {16, 25, 215, 255};

std::string ColourParameters(CellColours colours, std::uint8_t colour, bool ink) {
  const std::size_t index = colour & 3;
  switch (colours) {
    case CellColours::Direct: {
      const Rgb& rgb = kPictureColours[index];
      return std::string(ink ? "38;2;" : "48;2;") + std::to_string(rgb.red) + ";" +
             std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
    }
    case CellColours::Palette256:
      return std::string(ink ? "38;5;" : "48;5;") + std::to_string(kPalette256[index]);
    case CellColours::Palette16: {
      const int number = kPalette16[index];
      const int base = number < 8 ? (ink ? 30 : 40) : (ink ? 90 - 8 : 100 - 8);
      return std::to_string(base + number);
    }
    case CellColours::Palette8:
      return std::to_string((ink ? 30 : 40) + kPalette8[index]);
  }
  return {};
}

PictureCell FitPixels(const std::array<CellMask, kColours>& masks, bool utf8) {
  static const std::array<CellSymbol, kAsciiSigns.size()> ascii_symbols = AsciiSymbols();
  if (!utf8) return BestCell(masks, ascii_symbols);
  const PictureCell cell = BestCell(masks, kBlockSymbols);
  // More than a quarter of the pixels in a wrong colour: the symbols cannot follow the pattern.
  constexpr int kMostWrongPixels = 8;
  if (WrongPixels(masks, cell) > kMostWrongPixels) return ShadeCell(masks);
  return cell;
}

}  // namespace

PictureCell FitCell(const PictureFrame& frame, int row, int column, bool utf8) {
  return FitPixels(ColourMasks(CellPixels(frame, row, column)), utf8);
}

std::string CellColourSequence(CellColours colours, std::uint8_t ink, std::uint8_t paper) {
  return "\033[0;" + ColourParameters(colours, ink, true) + ";" +
         ColourParameters(colours, paper, false) + "m";
}

std::vector<std::string> PictureCellRows(const PictureFrame& frame, const PictureSetting& setting,
                                         int rows) {
  constexpr int kColumns = PictureFrame::kWidth / kPictureCellWidth;
  std::array<std::string, kColours> ink_parameters;
  std::array<std::string, kColours> paper_parameters;
  for (std::uint8_t colour = 0; colour < kColours; ++colour) {
    ink_parameters[colour] = ColourParameters(setting.colours, colour, true);
    paper_parameters[colour] = ColourParameters(setting.colours, colour, false);
  }
  std::unordered_map<std::uint64_t, PictureCell> fitted;
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) {
    std::string& bytes = lines.emplace_back();
    int ink = -1;  // the colours last set; -1 before the first
    int paper = -1;
    for (int column = 0; column < kColumns; ++column) {
      const auto [found, is_new] = fitted.try_emplace(CellPixels(frame, row, column));
      if (is_new) found->second = FitPixels(ColourMasks(found->first), setting.utf8);
      const PictureCell cell = found->second;
      // A blank shows its paper only: its ink may stay as it is.
      const bool ink_changes = cell.symbol != U' ' && cell.ink != ink;
      if (ink < 0) {
        bytes += CellColourSequence(setting.colours, cell.ink, cell.paper);
        ink = cell.ink;
      } else if (ink_changes && cell.paper != paper) {
        bytes += "\033[" + ink_parameters[cell.ink] + ";" + paper_parameters[cell.paper] + "m";
        ink = cell.ink;
      } else if (ink_changes) {
        bytes += "\033[" + ink_parameters[cell.ink] + "m";
        ink = cell.ink;
      } else if (cell.paper != paper) {
        bytes += "\033[" + paper_parameters[cell.paper] + "m";
      }
      paper = cell.paper;
      AppendUtf8(bytes, cell.symbol);
    }
  }
  return lines;
}

}  // namespace lumivant

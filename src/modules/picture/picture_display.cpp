#include "modules/picture/picture_display.h"

#include <chafa.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/code_page.h"
#include "modules/picture/picture_palette.h"

namespace lumivant {

namespace {

constexpr int kAreaColumns = Screen::kMaxColumns;
constexpr int kAreaRows = Screen::kRows;
// Terminal cells across one 8 x 8 cell of the graphics mode's text grid (its rows are the same).
constexpr int kCellsPerTextCell = kAreaColumns / PictureFrame::kTextColumns;

constexpr std::string_view kSixelDisplayModeOn = "\033[?80h";
constexpr std::string_view kSixelDisplayModeOff = "\033[?80l";
// How chafa begins an image of the kitty protocol: transmit and display.
constexpr std::string_view kKittyDisplay = "\033_Ga=T,";

std::string CursorTo(int row, int column) {
  return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The frame as RGBA pixels, `width` x `height`, each taking the colour of the frame's pixel it
// falls on: the pixels stay sharp and the colours stay four, which a smoothing scaler would
// blur into many.
std::vector<std::uint8_t> RgbaPixels(const PictureFrame& frame, int width, int height) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    const int frame_y = y * PictureFrame::kHeight / height;
    for (int x = 0; x < width; ++x) {
      const Rgb& colour = kPictureColours[frame.Pixel(x * PictureFrame::kWidth / width, frame_y)];
      pixels.insert(pixels.end(), {colour.red, colour.green, colour.blue, 0xFF});
    }
  }
  return pixels;
}

ChafaCanvasMode CanvasMode(CellColours colours) {
  switch (colours) {
    case CellColours::Direct:
      return CHAFA_CANVAS_MODE_TRUECOLOR;
    case CellColours::Palette256:
      return CHAFA_CANVAS_MODE_INDEXED_256;
    case CellColours::Palette16:
      return CHAFA_CANVAS_MODE_INDEXED_16;
    case CellColours::Palette8:
      return CHAFA_CANVAS_MODE_INDEXED_8;
  }
  return CHAFA_CANVAS_MODE_INDEXED_256;
}

ChafaPixelMode PixelMode(PictureProtocol protocol) {
  switch (protocol) {
    case PictureProtocol::Sixel:
      return CHAFA_PIXEL_MODE_SIXELS;
    case PictureProtocol::Kitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case PictureProtocol::CharacterCells:
      break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// The picture as chafa prints it: for character cells one line per row, separated by line
// feeds; for pixels one image.
std::string ChafaPicture(const PictureFrame& frame, const PictureSetting& setting) {
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  if (setting.utf8) {
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                              CHAFA_SYMBOL_TAG_SPACE));
    chafa_symbol_map_remove_by_tags(symbols, CHAFA_SYMBOL_TAG_WIDE);
  } else {
    chafa_symbol_map_add_by_tags(symbols, CHAFA_SYMBOL_TAG_ASCII);
  }
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, kAreaColumns, kAreaRows);
  chafa_canvas_config_set_cell_geometry(config, setting.cell_width, setting.cell_height);
  chafa_canvas_config_set_pixel_mode(config, PixelMode(setting.protocol));
  chafa_canvas_config_set_canvas_mode(config, CanvasMode(setting.colours));
  chafa_canvas_config_set_symbol_map(config, symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  // Pixels are handed over at the size they are shown at; character cells at the frame's own.
  const bool in_pixels = setting.protocol != PictureProtocol::CharacterCells;
  const int width = in_pixels ? kAreaColumns * setting.cell_width : PictureFrame::kWidth;
  const int height = in_pixels ? kAreaRows * setting.cell_height : PictureFrame::kHeight;
  const std::vector<std::uint8_t> pixels = RgbaPixels(frame, width, height);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.data(), width, height,
                               width * 4);
  // The fallback description has every sequence chafa can print; the terminal's own type often
  // lacks the pixel protocols that it was found to speak.
  ChafaTermInfo* term_info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* printed = chafa_canvas_print(canvas, term_info);
  std::string text(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_term_info_unref(term_info);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
  return text;
}

// The nearest colour of the 6 x 6 x 6 cube of a 256-colour palette.
int Palette256Index(const Rgb& colour) {
  const auto level = [](std::uint8_t value) {
    constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
    int best = 0;
    for (int i = 1; i < 6; ++i) {
      if (std::abs(kLevels[i] - value) < std::abs(kLevels[best] - value)) best = i;
    }
    return best;
  };
  return 16 + 36 * level(colour.red) + 6 * level(colour.green) + level(colour.blue);
}

// Text in the foreground colour on the background, as the cells around it are coloured.
std::string TextColours(CellColours colours) {
  const Rgb& ink = kPictureColours[PictureFrame::kForeground];
  const Rgb& paper = kPictureColours[0];
  switch (colours) {
    case CellColours::Direct:
      return "\033[0;38;2;" + std::to_string(ink.red) + ";" + std::to_string(ink.green) + ";" +
             std::to_string(ink.blue) + ";48;2;" + std::to_string(paper.red) + ";" +
             std::to_string(paper.green) + ";" + std::to_string(paper.blue) + "m";
    case CellColours::Palette256:
      return "\033[0;38;5;" + std::to_string(Palette256Index(ink)) + ";48;5;" +
             std::to_string(Palette256Index(paper)) + "m";
    case CellColours::Palette16:
      return "\033[0;97;40m";
    case CellColours::Palette8:
      return "\033[0;37;40m";
  }
  return "\033[0m";
}

std::string Utf8(char32_t c) {
  std::string text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

std::string CharacterOf(std::uint8_t code, bool utf8) {
  if (code >= 32 && code < 127) return std::string(1, static_cast<char>(code));
  return utf8 ? Utf8(GlyphOfCode(code)) : std::string("?");
}

// The texts of the screen as characters: on each row, the stretch from its first to its last
// written cell covers twice as many terminal cells; the text stands in the middle of them, and
// the rest of them are blank, so that nothing of the picture's own drawing of the glyphs shows
// beside it.
std::string TextsOverCells(const Screen& screen, const PictureSetting& setting, int top, int left,
                           int rows) {
  std::string bytes;
  for (int row = 1; row <= rows; ++row) {
    const std::string cells = screen.RowText(row);
    const std::size_t first = cells.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::size_t last = cells.find_last_not_of(' ');
    const int length = static_cast<int>(last - first + 1);
    const int span = length * kCellsPerTextCell;
    const int lead = (span - length) / 2;
    bytes += CursorTo(top + row - 1, left + static_cast<int>(first) * kCellsPerTextCell);
    bytes += TextColours(setting.colours);
    bytes += std::string(static_cast<std::size_t>(lead), ' ');
    for (std::size_t i = first; i <= last; ++i) {
      bytes += CharacterOf(static_cast<std::uint8_t>(cells[i]), setting.utf8);
    }
    bytes += std::string(static_cast<std::size_t>(span - lead - length), ' ');
  }
  return bytes;
}

}  // namespace

std::string PictureBytes(const Screen& screen, const PictureSetting& requested,
                         const PictureArea& area) {
  const PictureFrame* frame = screen.picture();
  if (frame == nullptr) return {};
  PictureSetting setting = requested;
  // A sixel image moves the cursor to the line below it, and scrolls the screen when there is
  // none. On the last line the scrolling is turned off (sixel display mode), which puts the image
  // at the top left of the screen: right only for an area that stands there.
  const bool on_last_line = area.top + kAreaRows >= area.terminal_rows;
  if (setting.protocol == PictureProtocol::Sixel && on_last_line && area.left > 0) {
    setting.protocol = PictureProtocol::CharacterCells;
  }
  // Pixels of a picture cut short would stand out of place; cells can simply stop early.
  const int rows = std::min(area.rows, kAreaRows);
  if (rows < kAreaRows) setting.protocol = PictureProtocol::CharacterCells;
  std::string picture = ChafaPicture(*frame, setting);
  std::string bytes;
  switch (setting.protocol) {
    case PictureProtocol::Sixel:
      bytes = CursorTo(area.top, area.left);
      if (on_last_line) bytes += kSixelDisplayModeOn;
      bytes += picture;
      if (on_last_line) bytes += kSixelDisplayModeOff;
      break;
    case PictureProtocol::Kitty:
      // The cursor stays where it is, so that the image cannot scroll the screen either.
      if (picture.starts_with(kKittyDisplay)) picture.insert(kKittyDisplay.size(), "C=1,");
      bytes = CursorTo(area.top, area.left) + picture;
      break;
    case PictureProtocol::CharacterCells: {
      // Each line placed where it belongs, so that nothing depends on how the terminal wraps.
      std::size_t start = 0;
      for (int row = 0; row < rows && start <= picture.size(); ++row) {
        std::size_t end = picture.find('\n', start);
        if (end == std::string::npos) end = picture.size();
        bytes += CursorTo(area.top + row, area.left);
        bytes.append(picture, start, end - start);
        start = end + 1;
      }
      bytes += TextsOverCells(screen, setting, area.top, area.left, rows);
      break;
    }
  }
  return bytes + "\033[0m";
}

std::string PictureRemovalBytes(const PictureSetting& setting) {
  if (setting.protocol == PictureProtocol::Kitty) return "\033_Ga=d,d=A\033\\";
  return {};
}

}  // namespace lumivant

/*
 * Draws a lens card as one SVG page, built up in a string. LensCardSvg works the rows of every
 * chart, fits a Grid to the page and collects Cells for the head row, the distance rows and the
 * hyperfocal row. Only then can FontFor choose one font size that suits them all, after which the
 * heading and the cells are written. The heading, the unit label, the apertures and the hyperfocal
 * row are taken from the first chart, so the charts must agree in everything but the focused
 * distance.
 */
#include "cli/card_svg.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "cli/picture_numbers.h"
#include "cli/report.h"
#include "cli/svg_text.h"

namespace lumivant {

namespace {

// The page in millimetres, one SVG user unit each.
constexpr double kMargin = 10;
// The heading's last baseline is at 27.5 mm, so the grid starts 2.5 mm below it.
constexpr double kGridTop = 30;
constexpr double kLabelWidth = 24;  // the column of focused distances
// Keeps the rows of a card with few distances from stretching down the whole page.
constexpr double kLargestRowHeight = 11;
constexpr double kLargestFont = 3.2;

constexpr std::string_view kLineColour = "#b0b0b0";
constexpr std::string_view kHeadColour = "#e8eef7";
constexpr std::string_view kHyperfocalColour = "#c0392b";

// The size is held twice: as text with its unit for the root element, and as numbers for the
// viewBox and the layout. The two must agree, or a user unit is no longer a millimetre.
struct Page {
  std::string width;
  std::string height;
  double width_mm;
  double height_mm;
};

Page PageOf(Paper paper) {
  if (paper == Paper::Letter) return {"279.4mm", "215.9mm", 279.4, 215.9};
  return {"297mm", "210mm", 297, 210};
}

// One cell of the grid: its box, its lines of text and what its pointer shows.
struct Cell {
  // x and y are the top left corner. Grid::Label and Grid::At fill the members by position, so
  // their order here matters.
  double x, y, width, height;
  std::vector<std::string> lines;
  std::string title;
  // The colours are views, so they must refer to text that outlives the cell, as the literals and
  // constants in use here do.
  std::string_view fill = "white";
  std::string_view ink = "#1a1a1a";
};

// The text elements carry no font size and inherit the root element's, so `font` must be that same
// size or the lines will be spaced for another one.
void AddCell(std::string& svg, const Cell& cell, double font) {
  svg += "<g class=\"cell\">\n<title>" + SvgEscaped(cell.title) + "</title>\n";
  svg += "<rect x=\"" + SvgNumber(cell.x) + "\" y=\"" + SvgNumber(cell.y) + "\" width=\"" +
         SvgNumber(cell.width) + "\" height=\"" + SvgNumber(cell.height) + "\" fill=\"" +
         std::string(cell.fill) + "\" stroke=\"" + std::string(kLineColour) +
         "\" stroke-width=\"0.2\"/>\n";
  // The lines stand one above the other around the cell's middle.
  const double pitch = font * 1.25;
  // An SVG text's y is its baseline, hence the shift down by 0.35 of the font. With font 3.2, a
  // cell at y 30 and 11 high has its middle at 35.5: a single line stands at 36.62, and two lines,
  // 4 apart, at 34.62 and 38.62.
  const double first = cell.y + cell.height / 2 -
                       pitch * (static_cast<double>(cell.lines.size()) - 1) / 2 + font * 0.35;
  for (std::size_t i = 0; i < cell.lines.size(); ++i) {
    svg += "<text x=\"" + SvgNumber(cell.x + cell.width / 2) + "\" y=\"" +
           SvgNumber(first + pitch * static_cast<double>(i)) + "\" text-anchor=\"middle\" fill=\"" +
           std::string(cell.ink) + "\">" + SvgEscaped(cell.lines[i]) + "</text>\n";
  }
  svg += "</g>\n";
}

std::string ModelWords(const DepthOfFieldValues& values) {
  return values.ThinLens ? "thin-lens formulas" : "the chart's formulas";
}

// The three lines have fixed font sizes, so the size chosen for the grid does not touch them.
// Their baselines are at 15, 22 and 27.5 mm; a taller heading would need a larger kGridTop.
void AddHeading(std::string& svg, const DepthOfFieldValues& values, std::size_t columns) {
  const std::string circle = CircleWords(values.CircleOfConfusionMm);
  svg += "<text x=\"" + SvgNumber(kMargin) + "\" y=\"" + SvgNumber(kMargin + 5) +
         "\" font-size=\"6\" font-weight=\"bold\">Lens card: " +
         SvgEscaped(ChartDigits(values.FocalLengthMm)) + " mm lens, " + std::to_string(columns) +
         (columns == 1 ? " aperture" : " apertures") + " in " + StopWords(values) + "</text>\n";
  svg += "<text x=\"" + SvgNumber(kMargin) + "\" y=\"" + SvgNumber(kMargin + 12) +
         "\" font-size=\"4\">Circle of confusion: " + SvgEscaped(circle) + "; " +
         ModelWords(values) + "; distances in " +
         std::string(DistanceUnitName(WrittenUnit(values))) + "</text>\n";
  svg += "<text x=\"" + SvgNumber(kMargin) + "\" y=\"" + SvgNumber(kMargin + 17.5) +
         "\" font-size=\"3\" fill=\"#555555\">Each cell: the near limit over the far limit, "
         "where the lens is focused at the row's distance with the column's aperture; the last "
         "row: the hyperfocal distance</text>\n";
}

// Where the cells stand: the label column, then a column per aperture; the head row, a row per
// distance and the hyperfocal row share the height below the heading.
struct Grid {
  double cell_width;
  double row_height;
  std::string label;  // the written unit: "m", "inches"

  // On A4, 8 apertures give cells (297 - 20 - 24) / 8 = 31.6 mm wide. The head and hyperfocal rows
  // add 2 to the distances: 13 distances would give 170 / 15 = 11.3 mm, capped at 11, and 20 give
  // 170 / 22 = 7.7 mm. The max with 1 avoids a division by zero when there are no columns.
  Grid(const Page& page, std::size_t columns, std::size_t distances, std::string unit_label)
      : cell_width((page.width_mm - 2 * kMargin - kLabelWidth) /
                   static_cast<double>(std::max<std::size_t>(columns, 1))),
        row_height(std::min(kLargestRowHeight, (page.height_mm - kGridTop - kMargin) /
                                                   static_cast<double>(distances + 2))),
        label(std::move(unit_label)) {}

  // Row 0 is the head row, the distances follow from row 1, and the hyperfocal row is the number
  // of distances plus 1.
  double Y(std::size_t row) const { return kGridTop + row_height * static_cast<double>(row); }
  // The label column's cell of a row, and the cell of aperture `column` (from 0).
  Cell Label(std::size_t row, std::string text, std::string title) const {
    return {kMargin,           Y(row),           kLabelWidth, row_height,
            {std::move(text)}, std::move(title), kHeadColour};
  }
  // Gives the box alone: the caller adds the lines and the title, and the colours stay at their
  // defaults unless it changes them.
  Cell At(std::size_t row, std::size_t column) const {
    return {kMargin + kLabelWidth + cell_width * static_cast<double>(column),
            Y(row),
            cell_width,
            row_height,
            {},
            {}};
  }
};

std::vector<Cell> HeadRow(const Grid& grid, const std::vector<ChartRow>& rows) {
  std::vector<Cell> cells = {grid.Label(0, "focus", "focused distance")};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Cell cell = grid.At(0, i);
    // The cell shows a rounded aperture; the title keeps the chart's own digits.
    cell.lines = {"f/" + ThreeSignificantDigits(rows[i].Aperture)};
    cell.title = "f/" + ChartDigits(rows[i].Aperture);
    cell.fill = kHeadColour;
    cells.push_back(cell);
  }
  return cells;
}

// A distance's row: each cell the near over the far limit, its title the chart's own digits.
std::vector<Cell> DistanceRow(const Grid& grid, std::size_t row_number,
                              const DepthOfFieldValues& values, const std::vector<ChartRow>& rows) {
  const float focus = WrittenFocusDistance(values);
  // Starts with a blank because it follows the aperture in the cells' titles; the label's title
  // drops that blank with substr(1).
  const std::string at = " focused at " + ChartDigits(focus) + " " + grid.label;
  std::vector<Cell> cells = {
      grid.Label(row_number, PictureDigits(focus) + " " + grid.label, at.substr(1))};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ChartRow& row = rows[i];
    const float near = WrittenDistance(values, row.distances.NearLimit);
    // A negative far limit stands for infinity, so the sign is tested before any conversion. The 0
    // given to `far` in that case is a filler that is never written.
    const bool infinite = row.distances.FarLimit < 0;
    const float far = infinite ? 0 : WrittenDistance(values, row.distances.FarLimit);
    Cell cell = grid.At(row_number, i);
    cell.lines = {ThreeSignificantDigits(near),
                  infinite ? std::string("\u221e") : ThreeSignificantDigits(far)};
    // The unit follows a finite far limit only; INFINITY stands without one.
    cell.title = "f/" + ChartDigits(row.Aperture) + at + ": " + ChartDigits(near) + " to " +
                 (infinite ? std::string("INFINITY") : ChartDigits(far) + " " + grid.label);
    cells.push_back(cell);
  }
  return cells;
}

// The hyperfocal distances, the same at every distance.
std::vector<Cell> HyperfocalRow(const Grid& grid, std::size_t row_number,
                                const DepthOfFieldValues& values,
                                const std::vector<ChartRow>& rows) {
  Cell label = grid.Label(row_number, "H", "hyperfocal distance");
  label.ink = kHyperfocalColour;
  std::vector<Cell> cells = {label};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const float hyperfocal = WrittenDistance(values, rows[i].distances.HyperfocalDistance);
    Cell cell = grid.At(row_number, i);
    cell.lines = {ThreeSignificantDigits(hyperfocal)};
    cell.title = "f/" + ChartDigits(rows[i].Aperture) + ": hyperfocal distance " +
                 ChartDigits(hyperfocal) + " " + grid.label;
    cell.ink = kHyperfocalColour;
    cells.push_back(cell);
  }
  return cells;
}

// The font that lets every text fit its cell: a character of this font is about 0.6 of its
// size wide, and two lines with a gap fill a row.
double FontFor(const std::vector<Cell>& cells, double row_height) {
  double font = std::min(kLargestFont, row_height / 3.0);
  for (const Cell& cell : cells) {
    for (const std::string& line : cell.lines) {
      // Continuation bytes have the form 10xxxxxx and are not counted, so the infinity sign, three
      // bytes long, counts as one character.
      const auto characters = std::count_if(line.begin(), line.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8 lead bytes
      });
      // Text may take 85% of the width: five characters in a 10 mm cell allow 8.5 / 3 = 2.83. An
      // empty line divides by zero, which gives infinity in floating point and leaves the font as
      // it was.
      font = std::min(font, cell.width * 0.85 / (0.6 * static_cast<double>(characters)));
    }
  }
  return font;
}

}  // namespace

std::string LensCardSvg(const std::vector<DepthOfFieldValues>& charts, Paper paper) {
  const Page page = PageOf(paper);
  // front() may not be called on an empty vector, so an empty list falls back to default values
  // here and to no rows below.
  const DepthOfFieldValues first = charts.empty() ? DepthOfFieldValues{} : charts.front();
  std::vector<std::vector<ChartRow>> rows;
  // Worked before the grid, which needs the number of apertures. rows[r] belongs to charts[r], and
  // the loop below relies on that.
  for (const DepthOfFieldValues& values : charts) rows.push_back(ChartRows(values));
  // Every chart has the same apertures; only the focused distance differs.
  const std::vector<ChartRow> first_rows = rows.empty() ? std::vector<ChartRow>{} : rows.front();
  const Grid grid(page, first_rows.size(), charts.size(),
                  std::string(ChartUnitLabel(WrittenUnit(first))));

  std::vector<Cell> cells = HeadRow(grid, first_rows);
  for (std::size_t r = 0; r < charts.size(); ++r) {
    for (Cell& cell : DistanceRow(grid, r + 1, charts[r], rows[r])) cells.push_back(cell);
  }
  for (Cell& cell : HyperfocalRow(grid, charts.size() + 1, first, first_rows)) {
    cells.push_back(cell);
  }
  // Must wait until every cell is collected, since the tightest one decides the size for all.
  const double font = FontFor(cells, grid.row_height);

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + page.width +
         "\" height=\"" + page.height + "\" viewBox=\"0 0 " + SvgNumber(page.width_mm) + " " +
         SvgNumber(page.height_mm) +
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"" + SvgNumber(font) +
         "\">\n";
  svg += "<title>LUMIVANT lens card</title>\n";
  // SVG paints in document order, so the white background has to come before the heading and the
  // cells or it would cover them.
  svg += "<rect x=\"0\" y=\"0\" width=\"" + SvgNumber(page.width_mm) + "\" height=\"" +
         SvgNumber(page.height_mm) + "\" fill=\"white\"/>\n";
  AddHeading(svg, first, first_rows.size());
  for (const Cell& cell : cells) AddCell(svg, cell, font);
  svg += "</svg>\n";
  return svg;
}

}  // namespace lumivant

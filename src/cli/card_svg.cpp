#include "cli/card_svg.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "cli/picture_numbers.h"
#include "cli/report.h"

namespace lumivant {

namespace {

// The page in millimetres, one SVG user unit each.
constexpr double kMargin = 10;
constexpr double kGridTop = 30;
constexpr double kLabelWidth = 24;  // the column of focused distances
constexpr double kLargestRowHeight = 11;
constexpr double kLargestFont = 3.2;

constexpr std::string_view kLineColour = "#b0b0b0";
constexpr std::string_view kHeadColour = "#e8eef7";
constexpr std::string_view kHyperfocalColour = "#c0392b";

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

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// One cell of the grid: its box, its lines of text and what its pointer shows.
struct Cell {
  double x, y, width, height;
  std::vector<std::string> lines;
  std::string title;
  std::string_view fill = "white";
  std::string_view ink = "#1a1a1a";
};

void AddCell(std::string& svg, const Cell& cell, double font) {
  svg += "<g class=\"cell\">\n<title>" + Escaped(cell.title) + "</title>\n";
  svg += "<rect x=\"" + Number(cell.x) + "\" y=\"" + Number(cell.y) + "\" width=\"" +
         Number(cell.width) + "\" height=\"" + Number(cell.height) + "\" fill=\"" +
         std::string(cell.fill) + "\" stroke=\"" + std::string(kLineColour) +
         "\" stroke-width=\"0.2\"/>\n";
  // The lines stand one above the other around the cell's middle.
  const double pitch = font * 1.25;
  const double first = cell.y + cell.height / 2 -
                       pitch * (static_cast<double>(cell.lines.size()) - 1) / 2 + font * 0.35;
  for (std::size_t i = 0; i < cell.lines.size(); ++i) {
    svg += "<text x=\"" + Number(cell.x + cell.width / 2) + "\" y=\"" +
           Number(first + pitch * static_cast<double>(i)) + "\" text-anchor=\"middle\" fill=\"" +
           std::string(cell.ink) + "\">" + Escaped(cell.lines[i]) + "</text>\n";
  }
  svg += "</g>\n";
}

std::string ModelWords(const DepthOfFieldValues& values) {
  return values.ThinLens ? "thin-lens formulas" : "the chart's formulas";
}

std::string StopWords(const DepthOfFieldValues& values) {
  static constexpr std::string_view kStops[] = {"full stops", "half stops", "third stops"};
  std::string words(kStops[std::clamp(values.RowsPerStop, 1, 3) - 1]);
  return values.MarkedStops ? words + " as marked" : words;
}

void AddHeading(std::string& svg, const DepthOfFieldValues& values, std::size_t columns) {
  const std::string circle = values.CircleOfConfusionMm
                                 ? PictureDigits(*values.CircleOfConfusionMm) + " mm"
                                 : "2 minutes of arc at the lens";
  svg += "<text x=\"" + Number(kMargin) + "\" y=\"" + Number(kMargin + 5) +
         "\" font-size=\"6\" font-weight=\"bold\">Lens card: " +
         Escaped(ChartDigits(values.FocalLengthMm)) + " mm lens, " + std::to_string(columns) +
         (columns == 1 ? " aperture" : " apertures") + " in " + StopWords(values) + "</text>\n";
  svg += "<text x=\"" + Number(kMargin) + "\" y=\"" + Number(kMargin + 12) +
         "\" font-size=\"4\">Circle of confusion: " + Escaped(circle) + "; " + ModelWords(values) +
         "; distances in " + std::string(DistanceUnitName(WrittenUnit(values))) + "</text>\n";
  svg += "<text x=\"" + Number(kMargin) + "\" y=\"" + Number(kMargin + 17.5) +
         "\" font-size=\"3\" fill=\"#555555\">Each cell: the near limit over the far limit, "
         "where the lens is focused at the row's distance with the column's aperture; the last "
         "row: the hyperfocal distance</text>\n";
}

}  // namespace

std::string LensCardSvg(const std::vector<DepthOfFieldValues>& charts, Paper paper) {
  const Page page = PageOf(paper);
  std::vector<std::vector<ChartRow>> rows;
  for (const DepthOfFieldValues& values : charts) rows.push_back(ChartRows(values));
  const std::size_t columns = rows.empty() ? 0 : rows.front().size();
  const DepthOfFieldValues first = charts.empty() ? DepthOfFieldValues{} : charts.front();
  const std::string label(ChartUnitLabel(WrittenUnit(first)));

  // The head row, a row per distance and the hyperfocal row share the height left.
  const double grid_width = page.width_mm - 2 * kMargin - kLabelWidth;
  const double cell_width = grid_width / static_cast<double>(std::max<std::size_t>(columns, 1));
  const double grid_rows = static_cast<double>(charts.size() + 2);
  const double row_height =
      std::min(kLargestRowHeight, (page.height_mm - kGridTop - kMargin) / grid_rows);

  // Every text as it is written, for the font that lets each fit its cell: a character of this
  // font is about 0.6 of its size wide, and two lines with a gap fill a row.
  std::vector<std::vector<Cell>> cells;
  double font = std::min(kLargestFont, row_height / 3.0);
  const auto place = [&](Cell cell) {
    for (const std::string& line : cell.lines) {
      const double characters =
          static_cast<double>(std::count_if(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
          }));
      font = std::min(font, cell.width * 0.85 / (0.6 * characters));
    }
    cells.back().push_back(std::move(cell));
  };
  const auto column_x = [&](std::size_t i) {
    return kMargin + kLabelWidth + cell_width * static_cast<double>(i);
  };
  const auto row_y = [&](std::size_t i) { return kGridTop + row_height * static_cast<double>(i); };

  cells.emplace_back();
  place({kMargin, row_y(0), kLabelWidth, row_height, {"focus"}, "focused distance", kHeadColour});
  for (std::size_t i = 0; i < columns; ++i) {
    const float Aperture = rows.front()[i].Aperture;
    place({column_x(i),
           row_y(0),
           cell_width,
           row_height,
           {"f/" + ThreeSignificantDigits(Aperture)},
           "f/" + ChartDigits(Aperture),
           kHeadColour});
  }
  for (std::size_t r = 0; r < charts.size(); ++r) {
    const DepthOfFieldValues& values = charts[r];
    const std::string focus = ChartDigits(WrittenDistance(values, values.FocusDistance));
    cells.emplace_back();
    place({kMargin,
           row_y(r + 1),
           kLabelWidth,
           row_height,
           {PictureDigits(WrittenDistance(values, values.FocusDistance)) + " " + label},
           "focused at " + focus + " " + label,
           kHeadColour});
    for (std::size_t i = 0; i < columns && i < rows[r].size(); ++i) {
      const ChartRow& row = rows[r][i];
      const float near = WrittenDistance(values, row.distances.NearLimit);
      const bool infinite = row.distances.FarLimit < 0;
      const float far = infinite ? 0 : WrittenDistance(values, row.distances.FarLimit);
      Cell cell{column_x(i), row_y(r + 1), cell_width, row_height, {}, {}};
      cell.lines = {ThreeSignificantDigits(near),
                    infinite ? std::string("\u221e") : ThreeSignificantDigits(far)};
      cell.title = "f/" + ChartDigits(row.Aperture) + " focused at " + focus + " " + label + ": " +
                   ChartDigits(near) + " to " +
                   (infinite ? std::string("INFINITY") : ChartDigits(far) + " " + label);
      place(cell);
    }
  }
  cells.emplace_back();
  const std::size_t last = charts.size() + 1;
  place({kMargin,
         row_y(last),
         kLabelWidth,
         row_height,
         {"H"},
         "hyperfocal distance",
         kHeadColour,
         kHyperfocalColour});
  for (std::size_t i = 0; i < columns; ++i) {
    const ChartRow& row = rows.front()[i];
    const float hyperfocal = WrittenDistance(first, row.distances.HyperfocalDistance);
    place({column_x(i),
           row_y(last),
           cell_width,
           row_height,
           {ThreeSignificantDigits(hyperfocal)},
           "f/" + ChartDigits(row.Aperture) + ": hyperfocal distance " + ChartDigits(hyperfocal) +
               " " + label,
           "white",
           kHyperfocalColour});
  }

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + page.width +
         "\" height=\"" + page.height + "\" viewBox=\"0 0 " + Number(page.width_mm) + " " +
         Number(page.height_mm) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"" +
         Number(font) + "\">\n";
  svg += "<title>LUMIVANT lens card</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + Number(page.width_mm) + "\" height=\"" +
         Number(page.height_mm) + "\" fill=\"white\"/>\n";
  AddHeading(svg, first, columns);
  for (const std::vector<Cell>& row : cells) {
    for (const Cell& cell : row) AddCell(svg, cell, font);
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace lumivant

/*
 * Works the card subcommand by running the depth-of-field subcommand once per distance and joining
 * the results. Arguments and the paper are checked first, so a bad word is refused before any
 * chart is worked. Printouts, CSV lines and reports are then added in the order the distances were
 * typed, and for svg the gathered chart values are drawn as one page at the end. No optics are
 * worked here.
 */
#include <string>

#include "cli/argument_readers.h"
#include "cli/card_options.h"
#include "cli/card_svg.h"
#include "cli/command_table.h"

namespace lumivant {

namespace {

// A card is held in the hand: more distances than fit a page would not be read.
constexpr std::size_t kMostDistances = 20;

constexpr std::string_view kLensCardPrintoutTitle = "LUMIVANT lens card";

}  // namespace

// Without --paper the answer is A4 for every format, so it can be asked for before the format is
// looked at. When it is given, the format is tested before the word, and the word must be in lower
// case.
Paper PaperOption(const Subcommand& command, const Options& options) {
  const std::optional<std::string> paper = options.line->Value("paper");
  if (!paper) return Paper::A4;
  if (options.format != Format::Svg) throw Refusal(command, "--paper is for --format svg only");
  if (*paper == "a4") return Paper::A4;
  if (*paper == "letter") return Paper::Letter;
  throw Refusal(command, "unknown paper " + Quoted(*paper) + " (a4 or letter)");
}

namespace {

// Each distance is the depth-of-field chart of its own, worked by the dof subcommand with the
// card's options, so that the two cannot disagree; its messages name the card.
Outcome LensCard(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  // The subtraction is unsigned and would wrap to a huge count with fewer than three arguments;
  // the minimum of 4 in the table entry rules that out.
  const std::size_t distances = args.size() - 3;
  if (distances > kMostDistances) {
    throw Refusal(command, "at most " + std::to_string(kMostDistances) + " distances, not " +
                               std::to_string(distances));
  }
  // The values are dropped, since each chart reads the words again. The calls are made for their
  // refusals, so that an unreadable or non-positive fifth distance is reported before the first
  // chart is worked.
  PositiveArgument(command, "FOCAL", args[0]);
  PositiveArgument(command, "WIDEST", args[1]);
  PositiveArgument(command, "SMALLEST", args[2]);
  for (std::size_t i = 3; i < args.size(); ++i) PositiveArgument(command, "DISTANCE", args[i]);
  const Paper paper = PaperOption(command, options);

  Outcome card;
  // The name the list of charts goes under in the JSON output.
  card.report.reports_name = "charts";
  std::vector<DepthOfFieldValues> charts;
  for (std::size_t i = 3; i < args.size(); ++i) {
    // A fresh copy for each distance keeps all the card's options and swaps the positionals for
    // the four of a single chart: 50 1.8 22 1 2 3 is run as 50 1.8 22 1, then with 2, then with 3.
    Options chart_options = options;
    chart_options.positionals = {args[0], args[1], args[2], args[i]};
    // Keeps a request for svg from reaching the single charts; the card's one picture is drawn
    // after the loop.
    chart_options.format = Format::Text;
    // The card's own command is handed over, not that of dof, so messages that start with its name
    // read "lumivant card: ".
    Outcome chart = DepthOfFieldCommand().run(command, chart_options);
    // One printout after another, as P after each E prints them.
    card.printer_copy.insert(card.printer_copy.end(), chart.printer_copy.begin(),
                             chart.printer_copy.end());
    // One header serves all the lines: it is taken from the first chart that has one, and the
    // charts share the options they were run with.
    if (card.report.csv_header.empty()) card.report.csv_header = chart.report.csv_header;
    card.report.csv_lines.insert(card.report.csv_lines.end(), chart.report.csv_lines.begin(),
                                 chart.report.csv_lines.end());
    // The report is moved away here, so its header and lines have to be copied before this.
    card.report.reports.push_back(std::move(chart.report));
    // Copied only where the run filled it in; the picture below is made from these values and not
    // from the reports.
    if (chart.chart) charts.push_back(*chart.chart);
  }
  // Needs every chart, hence after the loop. The other formats leave the picture unset.
  if (options.format == Format::Svg) card.picture = LensCardSvg(charts, paper);
  return card;
}

}  // namespace

// clang-format off
const Subcommand& LensCardCommand() {
  // The largest std::size_t as the upper bound leaves the count open here, so that the handler can
  // refuse more than 20 distances with a message that gives the number typed.
  static const Subcommand command =
    {.name = "card",
     .printout_title = kLensCardPrintoutTitle,
     .summary = "a lens card: the depth-of-field chart at up to 20 distances, one page",
     .usage = "lumivant card FOCAL WIDEST SMALLEST DISTANCE... [--unit in|ft|m|cm|mm] "
              "[--coc MM | --sensor NAME|WxH] [--stops 1|2|3] [--marked] [--thin-lens] "
              "[--diffraction] [--paper a4|letter] [--format text|csv|json|svg] [--crlf] "
              "[--printer [PATH]]",
     .details =
     "Prints one depth-of-field chart per DISTANCE (one to 20), for a lens of FOCAL\n"
     "millimetres from WIDEST to SMALLEST: the charts' printouts one after another, as P\n"
     "after each E prints them at the screens. Every value must be above 0.\n"
     "\n"
     "--unit, --coc, --sensor, --stops, --marked, --thin-lens and --diffraction as for dof\n"
     "(lumivant help dof).\n"
     "Picture: --format svg lays the card out on one printable landscape page, A4 (the\n"
     "default) or --paper letter: the distances down and the apertures across, each cell\n"
     "the near over the far limit to 3 significant digits, the hyperfocal distances in a\n"
     "last row, the lens, circle of confusion and model in the heading; pointing at a cell\n"
     "shows its exact values. The page's size is on the picture, so that it prints at 100%:\n"
     "  lumivant card 50 1.8 22 1 2 3 5 10 --unit m --format svg | rsvg-convert -f pdf -o card.pdf\n"
     "\n"
     "Fields: JSON {\"charts\": [...]}, each chart as dof writes it; a CSV line per distance\n"
     "and aperture, as dof's: focus_distance,unit,aperture,near_limit,far_limit,\n"
     "hyperfocal_distance,focal_length_mm,coc_mm[,airy_disc_mm,diffraction_limited].\n"
     "Example: lumivant card 50 1.8 22 1 2 3 5 10 --unit m --marked\n",
     .positionals = {"FOCAL", "WIDEST", "SMALLEST", "DISTANCE..."},
     .fewest_arguments = 4,
     .most_arguments = static_cast<std::size_t>(-1),
     .draws_picture = true,
     .run = &LensCard};
  return command;
}
// clang-format on

}  // namespace lumivant

#pragma once

#include <string>
#include <variant>
#include <vector>

namespace lumivant {

// A yes or no of a result: true or false in JSON and CSV. A type of its own, so that no text
// becomes one by conversion.
struct Flag {
  bool value;
};

// One named value of a result as a program reads it: a number as the chart writes it, a text,
// a flag, or nothing (a far limit beyond the hyperfocal distance, where the chart says
// " INFINITY").
struct Field {
  std::string name;
  std::variant<std::monostate, float, std::string, Flag> value;
};
using Record = std::vector<Field>;

// A feature's result for programs. Its texts are in the program's character set (code page 437),
// one code a character. The JSON object holds `top` (the typed values and the single
// results), then `list` under `list_name` and `total` under "total" where there are such; the
// CSV has a header and one line per record of `csv_lines`, all with the same fields.
struct Report {
  Record top;
  std::string list_name;
  std::vector<Record> list;
  Record total;
  std::vector<Record> csv_lines;
  // The CSV's field names where there may be no line to take them from (a chart without rows).
  std::vector<std::string> csv_header;
  // Whole reports in the JSON as a list under `reports_name`, each an object as its own
  // subcommand writes it (a card's charts).
  std::string reports_name;
  std::vector<Report> reports;
};

// The digits a number has on the chart: its FormatNumber text without the sign blank and the
// trailing blank ("112.7992", ".5", "-8", "1.2E+07").
std::string ChartDigits(float value);

// RFC 4180: comma-separated, CR LF line ends, a field with a comma, a quote or a line break in
// double quotes with its quotes doubled; a number as its chart digits, nothing as an empty field.
// A text that begins with "=", "+", "-", "@", a tab or a carriage return gets a leading "'", so
// that a spreadsheet takes it for a text, not a formula. Its texts stay in the program's
// character set.
std::string RenderCsv(const Report& report);

// One JSON object in UTF-8, numbers carrying the chart digits as JSON numbers, nothing as null;
// with `ascii_only` every character past ASCII written as \uXXXX, for a locale of another set.
std::string RenderJson(const Report& report, bool ascii_only = false);

}  // namespace lumivant

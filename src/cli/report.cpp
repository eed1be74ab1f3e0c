#include "cli/report.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "console/format_number.h"
#include "console/locale_characters.h"

namespace lumivant {

namespace {

using Json = nlohmann::ordered_json;

// A text that a spreadsheet would take for a formula ("=HYPERLINK(...)", "+1", "@SUM") gets a
// leading apostrophe, which the spreadsheet shows as text; a number never begins so.
std::string GuardedText(const std::string& text) {
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos) {
    return "'" + text;
  }
  return text;
}

std::string CsvField(const Field& field) {
  if (const float* number = std::get_if<float>(&field.value)) return ChartDigits(*number);
  if (const Flag* flag = std::get_if<Flag>(&field.value)) return flag->value ? "true" : "false";
  const std::string* field_text = std::get_if<std::string>(&field.value);
  if (field_text == nullptr) return "";
  const std::string text = GuardedText(*field_text);
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// The chart's digits as a JSON number, as the text shows them, written as the digits themselves
// rather than through a double, whose shortest text may carry more digits than the chart has
// (".3059336" as 0.30593360000000003). A 0 before a leading point ("0.5", "-0.5"), and the
// exponent of the chart's notation worked into the digits where it is small: "6.007549E-02" as
// 0.06007549, "1.2E+07" as 12000000.
std::string JsonNumber(float value) {
  std::string digits = ChartDigits(value);
  std::string sign;
  if (digits.starts_with('-')) {
    sign = "-";
    digits.erase(0, 1);
  }
  const std::size_t e = digits.find('E');
  int exponent = 0;
  if (e != std::string::npos) {
    exponent = std::atoi(digits.c_str() + e + 1);
    digits.erase(e);
    if (exponent < -15 || exponent > 15)
      return sign + digits + "E" + (exponent < 0 ? "-" : "+") + std::to_string(std::abs(exponent));
  }
  // The significant digits, and where the point stands among them.
  std::size_t point = digits.find('.');
  if (point == std::string::npos) point = digits.size();
  std::string figures =
      digits.substr(0, point) + (point < digits.size() ? digits.substr(point + 1) : "");
  long whole = static_cast<long>(point) + exponent;
  while (whole > static_cast<long>(figures.size())) figures += '0';
  std::string text;
  if (whole <= 0) {
    text = "0." + std::string(static_cast<std::size_t>(-whole), '0') + figures;
  } else {
    text = figures.substr(0, static_cast<std::size_t>(whole));
    if (static_cast<std::size_t>(whole) < figures.size()) {
      text += "." + figures.substr(static_cast<std::size_t>(whole));
    }
  }
  return sign + text;
}

// A text as a JSON string, escaped by the library; in UTF-8, or ASCII with \u escapes.
std::string JsonString(const std::string& utf8, bool ascii_only) {
  return Json(utf8).dump(-1, ' ', ascii_only);
}

std::string JsonValue(const Field& field, bool ascii_only) {
  if (const float* number = std::get_if<float>(&field.value)) return JsonNumber(*number);
  if (const Flag* flag = std::get_if<Flag>(&field.value)) return flag->value ? "true" : "false";
  if (const std::string* text = std::get_if<std::string>(&field.value)) {
    return JsonString(LocaleTextOf(*text, LocaleCharacters::Utf8()), ascii_only);
  }
  return "null";
}

// Objects and arrays laid out two blanks an indent, one member a line, "[]" for an empty list.
class JsonWriter {
 public:
  explicit JsonWriter(bool ascii_only) : ascii_only_(ascii_only) {}

  std::string Object(const Report& report, int indent) {
    std::vector<std::string> members;
    for (const Field& field : report.top)
      members.push_back(Member(field.name, JsonValue(field, ascii_only_)));
    if (!report.list_name.empty()) {
      std::vector<std::string> records;
      for (const Record& record : report.list) records.push_back(RecordObject(record, indent + 4));
      members.push_back(Member(report.list_name, Array(records, indent + 2)));
    }
    if (!report.total.empty())
      members.push_back(Member("total", RecordObject(report.total, indent + 2)));
    if (!report.reports_name.empty()) {
      std::vector<std::string> reports;
      for (const Report& nested : report.reports) reports.push_back(Object(nested, indent + 4));
      members.push_back(Member(report.reports_name, Array(reports, indent + 2)));
    }
    return Braced('{', '}', members, indent);
  }

 private:
  std::string Member(const std::string& name, const std::string& value) const {
    return JsonString(name, ascii_only_) + ": " + value;
  }

  std::string RecordObject(const Record& record, int indent) const {
    std::vector<std::string> members;
    for (const Field& field : record)
      members.push_back(Member(field.name, JsonValue(field, ascii_only_)));
    return Braced('{', '}', members, indent);
  }

  static std::string Array(const std::vector<std::string>& items, int indent) {
    return Braced('[', ']', items, indent);
  }

  // `items` one a line, each `indent` + 2 blanks in; the closing sign `indent` in.
  static std::string Braced(char open, char close, const std::vector<std::string>& items,
                            int indent) {
    if (items.empty()) return std::string{open, close};
    const std::string inner(static_cast<std::size_t>(indent) + 2, ' ');
    std::string text(1, open);
    for (std::size_t i = 0; i < items.size(); ++i) {
      text += (i == 0 ? "\n" : ",\n") + inner + items[i];
    }
    return text + "\n" + std::string(static_cast<std::size_t>(indent), ' ') + close;
  }

  bool ascii_only_;
};

}  // namespace

std::string ChartDigits(float value) {
  std::string text = FormatNumber(value);
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string RenderCsv(const Report& report) {
  std::string csv;
  const auto line = [&csv](const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) csv += ',';
      csv += fields[i];
    }
    csv += "\r\n";
  };
  std::vector<std::string> header;
  if (!report.csv_header.empty()) {
    for (const std::string& name : report.csv_header) header.push_back(CsvField({"", name}));
  } else if (!report.csv_lines.empty()) {
    for (const Field& field : report.csv_lines.front())
      header.push_back(CsvField({"", field.name}));
  }
  if (header.empty()) return csv;
  line(header);
  for (const Record& record : report.csv_lines) {
    std::vector<std::string> fields;
    for (const Field& field : record) fields.push_back(CsvField(field));
    line(fields);
  }
  return csv;
}

std::string RenderJson(const Report& report, bool ascii_only) {
  return JsonWriter(ascii_only).Object(report, 0) + "\n";
}

}  // namespace lumivant

#include "cli/report.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "console/locale_characters.h"
#include "console/format_number.h"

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

// The chart's digits as a JSON number: a whole number without point or exponent stays an
// integer, anything else is the double those digits name, which the library writes back as the
// shortest text that reads as it.
Json JsonNumber(float value) {
  const std::string digits = ChartDigits(value);
  if (digits.find_first_of(".E") == std::string::npos) {
    return Json(std::strtoll(digits.c_str(), nullptr, 10));
  }
  return Json(std::strtod(digits.c_str(), nullptr));
}

Json JsonObject(const Record& record) {
  Json object = Json::object();
  for (const Field& field : record) {
    if (const float* number = std::get_if<float>(&field.value)) {
      object[field.name] = JsonNumber(*number);
    } else if (const std::string* text = std::get_if<std::string>(&field.value)) {
      object[field.name] = LocaleTextOf(*text, LocaleCharacters::Utf8());
    } else {
      object[field.name] = nullptr;
    }
  }
  return object;
}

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

namespace {

Json ReportObject(const Report& report) {
  Json object = JsonObject(report.top);
  if (!report.list_name.empty()) {
    Json list = Json::array();
    for (const Record& record : report.list) list.push_back(JsonObject(record));
    object[report.list_name] = std::move(list);
  }
  if (!report.total.empty()) object["total"] = JsonObject(report.total);
  if (!report.reports_name.empty()) {
    Json reports = Json::array();
    for (const Report& nested : report.reports) reports.push_back(ReportObject(nested));
    object[report.reports_name] = std::move(reports);
  }
  return object;
}

}  // namespace

std::string RenderJson(const Report& report, bool ascii_only) {
  return ReportObject(report).dump(2, ' ', ascii_only) + "\n";
}

}  // namespace lumivant

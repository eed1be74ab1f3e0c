/*
 * Writes numbers and text in the form SVG markup needs.
 */
#include "cli/svg_text.h"

#include <cstdio>

namespace lumivant {

std::string SvgNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Works byte by byte, so UTF-8 sequences pass unchanged. So does a single quote: attribute values
// must stand in double quotes.
std::string SvgEscaped(std::string_view text) {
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

}  // namespace lumivant

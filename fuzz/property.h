#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lumivant::fuzz {

// A property of the code under test that does not hold: it and what shows the failure are
// written out and the run crashes, so that libFuzzer keeps the input that did it.
[[noreturn]] inline void Fail(std::string_view property, const std::string& detail = {}) {
  std::fprintf(stderr, "property failed: %.*s\n%s\n", static_cast<int>(property.size()),
               property.data(), detail.c_str());
  std::abort();
}

inline void Require(bool holds, std::string_view property, const std::string& detail = {}) {
  if (!holds) Fail(property, detail);
}

// Bytes as C-style escapes, for a failure message.
inline std::string Escaped(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127 && byte != '\\') {
      text += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      text += escape;
    }
  }
  return text;
}

}  // namespace lumivant::fuzz

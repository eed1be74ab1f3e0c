#pragma once

#include <string_view>

namespace lumivant {

// Writes `text` to standard output and flushes it. When it cannot be written whole, says so on
// standard error ("lumivant: standard output: No space left on device") and gives false: text
// that did not reach its file is a failure, not a success.
bool WriteStandardOutput(std::string_view text);

// Writes `text` to standard error.
void WriteStandardError(std::string_view text);

}  // namespace lumivant

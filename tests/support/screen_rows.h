#pragma once

// What the tests of the screens share, model tests and end-to-end tests alike.

#include <string>
#include <vector>

namespace lumivant::testing {

// A screen or a printout as readable lines.
using Rows = std::vector<std::string>;

inline constexpr char kPrinterMessage[] = "Printer error-correct and press any key";

}  // namespace lumivant::testing

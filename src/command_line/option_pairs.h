#pragma once

#include <string_view>

namespace lumivant {

// Options that set the same thing in two ways, refused together on a command line: --feet and
// --unit name the distances' unit, --coc and --sensor the circle of confusion. The command
// line's one replaces a defaults file's other, and completion offers neither once the other is
// given.
struct OptionPair {
  std::string_view one;
  std::string_view other;
};
inline constexpr OptionPair kOptionsNotTogether[] = {{"feet", "unit"}, {"coc", "sensor"}};

// The option refused together with `option`, or empty where there is none.
constexpr std::string_view OptionNotWith(std::string_view option) {
  for (const OptionPair& pair : kOptionsNotTogether) {
    if (pair.one == option) return pair.other;
    if (pair.other == option) return pair.one;
  }
  return {};
}

}  // namespace lumivant

/*
 * Groups abandoned-work errors by their full reason text, so one error code from two devices makes
 * two entries.
 */
#include "console/error_tally.h"

#include <algorithm>

namespace lumivant {

void ErrorTally::Count(const Error& error) {
  const std::string reason = error.Reason();
  const auto known = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return entry.reason == reason; });
  if (known != entries_.end()) {
    ++known->times;
  } else {
    entries_.push_back({reason, 1});
  }
}

std::vector<std::string> ErrorTally::Lines() const {
  std::vector<std::string> lines;
  for (const Entry& entry : entries_) {
    // Three errors with the reason "Overflow" come out as the single line "lumivant: Overflow, 3
    // times".
    lines.push_back("lumivant: " + entry.reason + ", " + std::to_string(entry.times) +
                    (entry.times == 1 ? " time" : " times"));
  }
  return lines;
}

}  // namespace lumivant

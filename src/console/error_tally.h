#pragma once

#include <string>
#include <vector>

#include "console/error.h"

namespace lumivant {

// The reasons for which work was abandoned during a run, each counted, in the order they first
// came. The screens say nothing of them; the program tells them when it has ended.
class ErrorTally {
 public:
  void Count(const Error& error);
  // One line per distinct reason: "lumivant: Division by zero, 1 time".
  std::vector<std::string> Lines() const;

 private:
  struct Entry {
    std::string reason;
    int times;
  };
  std::vector<Entry> entries_;
};

}  // namespace lumivant

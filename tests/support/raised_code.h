#pragma once

#include <optional>

#include "console/error.h"

namespace lumivant::testing {

// The error code an operation raised, or nothing when it succeeded.
template <typename Operation>
std::optional<int> RaisedCode(Operation operation) {
  try {
    operation();
  } catch (const Error& error) {
    return error.code();
  }
  return std::nullopt;
}

}  // namespace lumivant::testing

#pragma once

// What the real program sends to its terminal for one step of a session.

#include <chrono>
#include <cstddef>
#include <string_view>

#include "e2e/pty_session.h"

namespace lumivant::e2e {

// The bytes the program writes for `action`, from a still terminal until `until` is on the
// screen and the terminal is still again.
inline std::size_t BytesFor(PtySession& session, const auto& action, std::string_view until) {
  using std::chrono::milliseconds;
  session.WaitUntilStill(milliseconds(150));
  const std::size_t before = session.bytes_received();
  action();
  session.WaitForText(until);
  session.WaitUntilStill(milliseconds(150));
  return session.bytes_received() - before;
}

}  // namespace lumivant::e2e

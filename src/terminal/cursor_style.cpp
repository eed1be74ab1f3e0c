/*
 * Makes the byte sequences that change and restore the cursor's style, and remembers the last
 * style handed out so that asking for it again costs no bytes.
 */
#include "terminal/cursor_style.h"

#include <curses.h>
#include <term.h>

#include "terminal/terminal_description.h"

namespace lumivant {
namespace {

// Style 0 is the terminal's own; the terminal description's reset (Se) would force a steady
// block instead.
constexpr int kTerminalsOwnStyle = 0;
constexpr int kBlockStyle = 2;
constexpr int kUnderlineStyle = 4;

}  // namespace

void CursorStyle::Start() {
  capability_ = Capability("Ss");
  current_ = kTerminalsOwnStyle;
}

std::string CursorStyle::Change(CursorShape shape) {
  const int style = shape == CursorShape::Underline ? kUnderlineStyle : kBlockStyle;
  if (style == current_) return {};
  std::string sequence = Sequence(style);
  // Without the capability the sequence is empty and the recorded style stays 0, so ResetBytes has
  // nothing to undo.
  if (!sequence.empty()) current_ = style;
  return sequence;
}

std::string CursorStyle::ResetBytes() const {
  return current_ != kTerminalsOwnStyle ? Sequence(kTerminalsOwnStyle) : std::string();
}

void CursorStyle::Reset(const TerminalOutput& output) {
  output.Write(ResetBytes());
  current_ = kTerminalsOwnStyle;
}

std::string CursorStyle::Sequence(int style) const {
  if (capability_.empty()) return {};
  const char* sequence = tiparm(capability_.c_str(), style);
  // A null from tiparm becomes the same empty result as a missing capability.
  return sequence != nullptr ? sequence : "";
}

}  // namespace lumivant

#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace lumivant {

// Finding out what pictures a terminal can show, by asking it. The answers come back on the
// keyboard input, among whatever the user types meanwhile.

// Whether the environment names a terminal that speaks the kitty graphics protocol. Only such a
// terminal is asked about it: one that does not parse the query may show it as text.
bool EnvironmentNamesKittyTerminal(const char* const* environment);

// Whether the environment asks for no colours: NO_COLOR set and not empty.
bool EnvironmentForbidsColour(const char* const* environment);

// The queries, in order: the kitty graphics query (when asked for), the cell size in pixels,
// and the primary device attributes. Every terminal answers the last, so its answer ends the
// wait.
std::string ProbeQuery(bool ask_kitty);

// A character cell's width and height in pixels that the picture is drawn for are each between
// 1 and kMaxCellPixels. A size outside that is no terminal's: the default cell is drawn instead.
inline constexpr int kMaxCellPixels = 1000;
bool IsCellSize(int width, int height);

struct ProbeAnswer {
  bool complete = false;  // the device attributes have come: nothing more is on its way
  bool sixel = false;     // a 4 among the device attributes
  bool kitty = false;     // the kitty graphics query was answered OK
  int cell_width = 0;     // pixels (IsCellSize), 0 when the terminal did not say
  int cell_height = 0;
  // Everything that is not an answer: keys typed while the terminal was being asked.
  std::string other_bytes;
};

// Picks the answers out of what came back. An escape sequence cut off at the end counts as
// typed input.
ProbeAnswer ParseProbeAnswer(std::string_view bytes);

// Sends the queries to `output_fd` and reads `input_fd` until the device attributes come or
// `timeout` passes. The terminal must not echo its input meanwhile.
ProbeAnswer ProbeTerminal(int input_fd, int output_fd, bool ask_kitty,
                          std::chrono::milliseconds timeout);

}  // namespace lumivant

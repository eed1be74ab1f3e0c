// The graphics probe's reading of what comes back from the terminal (device attributes, the
// cell size, the kitty answer, keys typed meanwhile), on any bytes:
// - it never crashes, and a cell size it gives is between 1 and kMaxCellPixels pixels each way,
//   or no size at all (both 0);
// - answers built from the fuzzer's numbers, with typed text (no Esc) before and after them,
//   are read as they mean: sixel exactly when an attribute is 4, the cell size exactly when
//   both of its numbers are in bounds, and the typed text is given back whole, in order.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/property.h"
#include "terminal/graphics_probe.h"

namespace lumivant::fuzz {
namespace {

std::string Show(const ProbeAnswer& answer) {
  return "complete " + std::to_string(answer.complete) + " sixel " + std::to_string(answer.sixel) +
         " kitty " + std::to_string(answer.kitty) + " cell " + std::to_string(answer.cell_width) +
         "x" + std::to_string(answer.cell_height) + " other " + Escaped(answer.other_bytes);
}

void RequireCellInBounds(const ProbeAnswer& answer, const std::string& bytes) {
  const bool none = answer.cell_width == 0 && answer.cell_height == 0;
  Require(none || IsCellSize(answer.cell_width, answer.cell_height),
          "a cell size is in bounds or absent", Escaped(bytes) + "\n" + Show(answer));
}

// Text a user may type while the terminal is asked: anything but Esc.
std::string Typed(FuzzedDataProvider& data) {
  std::string text = data.ConsumeRandomLengthString(16);
  for (char& c : text) {
    if (c == '\033') c = 'e';
  }
  return text;
}

// A number as a reply may carry it: small, near the bounds, or far past any int.
std::string Number(FuzzedDataProvider& data, std::uint64_t& value) {
  switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      value = data.ConsumeIntegralInRange<std::uint64_t>(0, 40);
      break;
    case 1:
      value = data.ConsumeIntegralInRange<std::uint64_t>(990, 1010);
      break;
    case 2:
      value = data.ConsumeIntegral<std::uint64_t>();
      break;
    default: {
      // More digits than any integer holds.
      std::string digits(data.ConsumeIntegralInRange<std::size_t>(20, 60), '9');
      value = UINT64_MAX;
      return digits;
    }
  }
  return std::to_string(value);
}

}  // namespace
}  // namespace lumivant::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumivant;
  using namespace lumivant::fuzz;
  FuzzedDataProvider input(data, size);

  // Answers made from the fuzzer's numbers.
  bool sixel = false;
  std::string attributes = "\033[?";
  for (int i = input.ConsumeIntegralInRange<int>(1, 6); i > 0; --i) {
    std::uint64_t value = 0;
    attributes += Number(input, value) + ";";
    if (value == 4) sixel = true;
  }
  attributes.back() = 'c';
  std::uint64_t height = 0;
  std::uint64_t width = 0;
  const std::string cell_size =
      "\033[6;" + Number(input, height) + ";" + Number(input, width) + "t";
  const bool bounded =
      height >= 1 && height <= kMaxCellPixels && width >= 1 && width <= kMaxCellPixels;
  const bool kitty = input.ConsumeBool();
  const std::string typed_before = Typed(input);
  const std::string typed_after = Typed(input);
  const std::string built =
      typed_before + (kitty ? "\033_Gi=31;OK\033\\" : "") + cell_size + attributes + typed_after;

  const ProbeAnswer answer = ParseProbeAnswer(built);
  RequireCellInBounds(answer, built);
  const std::string shown = Escaped(built) + "\n" + Show(answer);
  Require(answer.complete, "the device attributes complete the answer", shown);
  Require(answer.sixel == sixel, "sixel exactly when an attribute is 4", shown);
  Require(answer.kitty == kitty, "kitty exactly when it answered OK", shown);
  Require(bounded ? answer.cell_width == static_cast<int>(width) &&
                        answer.cell_height == static_cast<int>(height)
                  : answer.cell_width == 0 && answer.cell_height == 0,
          "the cell size is read exactly when it is in bounds", shown);
  Require(answer.other_bytes == typed_before + typed_after, "typed text is given back whole",
          shown);

  // The rest of the bytes as they came: no crash, no size out of bounds.
  const std::string rest = input.ConsumeRemainingBytesAsString();
  RequireCellInBounds(ParseProbeAnswer(rest), rest);
  Require(ParseProbeAnswer(rest).other_bytes.size() <= rest.size(),
          "nothing is given back that did not come", Escaped(rest));
  return 0;
}

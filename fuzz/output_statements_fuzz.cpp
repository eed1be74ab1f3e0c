// Output statements on the screen model and the printer stream, with random texts, numbers,
// endings, column moves, cursor placements and printer failures (retried for a device fault
// and out of paper, as the error handler does; every other failure abandons the statement):
// - the screen cursor never leaves the 25 rows, nor the columns 1 to the width and the
//   pending-wrap column after it;
// - the printer's column counter matches the characters it has sent since its last carriage
//   return, and after a statement has gone out whole it is below the printer's width.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/error.h"
#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"
#include "fuzz/property.h"

namespace lumivant::fuzz {
namespace {

constexpr std::uint8_t kCarriageReturn = 13;

ItemEnding NextEnding(FuzzedDataProvider& data) {
  return data.PickValueInArray({NextZone, SameLine, EndLine});
}

Statement NextStatement(FuzzedDataProvider& data) {
  Statement statement;
  for (int items = data.ConsumeIntegralInRange<int>(1, 6); items > 0; --items) {
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
      case 1:
        statement.emplace_back(data.ConsumeRandomLengthString(120), NextEnding(data));
        break;
      case 2:
        statement.emplace_back(std::bit_cast<float>(data.ConsumeIntegral<std::uint32_t>()),
                               NextEnding(data));
        break;
      case 3:
        statement.emplace_back(MoveToColumn{data.ConsumeIntegralInRange<int>(-200, 400)},
                               NextEnding(data));
        break;
    }
  }
  return statement;
}

std::optional<int> NextCoordinate(FuzzedDataProvider& data) {
  if (data.ConsumeIntegralInRange<int>(0, 4) == 0) return std::nullopt;
  return data.ConsumeIntegralInRange<int>(-2, 83);
}

// Printable characters sent since the last carriage return.
int CharactersOnThePrinterLine(const MemoryPrinterPort& port) {
  int count = 0;
  for (const std::uint8_t byte : port.bytes()) {
    if (byte == kCarriageReturn) {
      count = 0;
    } else if (byte >= 32) {
      ++count;
    }
  }
  return count;
}

void CheckScreen(const Screen& screen) {
  Require(screen.row() >= 1 && screen.row() <= Screen::kRows, "the cursor stays on the 25 rows",
          "row " + std::to_string(screen.row()));
  Require(screen.column() >= 1 && screen.column() <= screen.width() + 1,
          "the cursor stays within the width or on the pending-wrap column",
          "column " + std::to_string(screen.column()) + " of " + std::to_string(screen.width()));
}

}  // namespace
}  // namespace lumivant::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumivant;
  using namespace lumivant::fuzz;
  FuzzedDataProvider input(data, size);
  Screen screen;
  MemoryPrinterPort port;
  PrinterStream printer(port);
  Output out(screen, printer);
  int retries = 0;
  out.SetPrinterFaultHandler([&retries](const Error&) {
    // A printer fixed after a while: the failures set up below are few.
    Require(++retries < 10000, "a retried statement goes out in the end");
  });

  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
        out.ClearScreen();
        break;
      case 1:
        try {
          out.PlaceCursor(NextCoordinate(input), NextCoordinate(input));
        } catch (const Error& error) {
          Require(error.code() == kIllegalFunctionCall, "a cursor off the screen is refused");
        }
        break;
      case 2:
        if (input.ConsumeIntegralInRange<int>(0, 7) == 0)
          screen.SetWidth(input.PickValueInArray({40, 80}));
        break;
      case 3:
        port.FailAt(port.bytes().size() + input.ConsumeIntegralInRange<int>(0, 100),
                    input.PickValueInArray({kDeviceFault, kOutOfPaper, kDeviceTimeout}),
                    input.ConsumeIntegralInRange<int>(1, 3));
        break;
      case 4:
      case 5: {
        const Statement statement = NextStatement(input);
        bool whole = true;
        try {
          out.Print(statement);
        } catch (const Error& error) {
          Require(error.code() == kDeviceTimeout, "only an error that is not retried abandons");
          whole = false;
        }
        const int counted = CharactersOnThePrinterLine(port);
        Require(printer.column() == counted,
                "the printer's column counter matches what it has sent since its line end",
                "counter " + std::to_string(printer.column()) + ", characters " +
                    std::to_string(counted));
        if (whole) {
          Require(printer.column() < PrinterStream::kWidth,
                  "after a whole statement the printer line is below its width");
        }
        break;
      }
      default:
        out.Write(NextStatement(input));
        break;
    }
    CheckScreen(screen);
    Require(printer.column() >= 0 && printer.column() <= PrinterStream::kWidth,
            "the printer's column counter stays within its line");
  }
  return 0;
}

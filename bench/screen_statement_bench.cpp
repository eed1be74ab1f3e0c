// The cost of one 80-column screen statement through the output operations.
#include <benchmark/benchmark.h>

#include <string>

#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"

namespace lumivant {
namespace {

// A depth-of-field chart row: seven items, five numbers placed by print zones.
Statement ChartRow() {
  return {{120.0f, SameLine},    {"IN", NextZone},      {5.6f, NextZone}, {97.53812f, NextZone},
          {151.2262f, NextZone}, {265.9219f, SameLine}, {"IN", EndLine}};
}

struct Console {
  Screen screen;
  MemoryPrinterPort port;
  PrinterStream printer{port};
  Output output{screen, printer};
};

// Rows written one below the other: after the first 23 every row scrolls the screen.
void ChartRowScrolling(benchmark::State& state) {
  Console console;
  const Statement row = ChartRow();
  for (auto _ : state) console.output.Write(row);
  benchmark::DoNotOptimize(console.screen.Cell(23, 1));
  state.SetItemsProcessed(state.iterations());
}

// The same row always on row 1: the statement without the scrolling.
void ChartRowInPlace(benchmark::State& state) {
  Console console;
  const Statement row = ChartRow();
  for (auto _ : state) {
    console.output.PlaceCursor(1, 1);
    console.output.Write(row);
  }
  benchmark::DoNotOptimize(console.screen.Cell(1, 1));
  state.SetItemsProcessed(state.iterations());
}

// The statement built each time, as a feature builds it from its values.
void ChartRowBuiltEachTime(benchmark::State& state) {
  Console console;
  for (auto _ : state) {
    console.output.PlaceCursor(1, 1);
    console.output.Write(ChartRow());
  }
  benchmark::DoNotOptimize(console.screen.Cell(1, 1));
  state.SetItemsProcessed(state.iterations());
}

// One text that fills the line, then the line end.
void FullLineTextInPlace(benchmark::State& state) {
  Console console;
  const Statement line = {{std::string(80, '-'), EndLine}};
  for (auto _ : state) {
    console.output.PlaceCursor(1, 1);
    console.output.Write(line);
  }
  benchmark::DoNotOptimize(console.screen.Cell(1, 1));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(ChartRowScrolling);
BENCHMARK(ChartRowInPlace);
BENCHMARK(ChartRowBuiltEachTime);
BENCHMARK(FullLineTextInPlace);

}  // namespace
}  // namespace lumivant

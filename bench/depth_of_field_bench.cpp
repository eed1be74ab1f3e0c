// Time to compute and draw one nine-row depth-of-field chart (50 mm, f/1.8 to f/22, focused
// at 120 inches) into the screen model, from a cleared screen.
#include <benchmark/benchmark.h>

#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"
#include "depth_of_field/depth_of_field_drawing.h"

namespace lumivant {
namespace {

void BM_DrawNineRowChart(benchmark::State& state) {
  Screen screen;
  MemoryPrinterPort port;
  PrinterStream printer(port);
  Output out(screen, printer);
  const DepthOfFieldValues values{50, 1.8f, 22, 120};
  for (auto _ : state) {
    out.ClearScreen();
    DrawChart(out, values);
    benchmark::DoNotOptimize(screen);
  }
}
BENCHMARK(BM_DrawNineRowChart);

}  // namespace
}  // namespace lumivant

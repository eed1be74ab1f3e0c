// The features' computations, and the single operations they are made of, with the build's
// extended type. Built twice: extended_bench with the build's own type (long double where it
// is the x87 format) and extended_bench_portable with the program's own type.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/arithmetic.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "flash/flash_table.h"
#include "flash/light_value.h"
#include "required_aperture/required_aperture.h"

namespace lumivant {
namespace {

constexpr std::size_t kOperands = 64;

// Singles of the magnitudes a chart has, from 0.5 to about 5000: distances, focal lengths,
// f-numbers.
std::array<Extended, kOperands> Operands() {
  std::array<Extended, kOperands> operands;
  std::uint32_t state = 12345;
  for (Extended& operand : operands) {
    state = state * 1664525u + 1013904223u;
    operand = 0.5f + static_cast<float>(state >> 8) / 3355.0f;
  }
  return operands;
}

// One operation on neighbouring operands; the time per item is the time per operation.
template <typename Operation>
void Operations(benchmark::State& state, Operation operation) {
  const std::array<Extended, kOperands> operands = Operands();
  for (auto _ : state) {
    for (std::size_t i = 0; i + 1 < kOperands; ++i) {
      auto result = operation(operands[i], operands[i + 1]);
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (kOperands - 1)));
}

void BM_Add(benchmark::State& state) {
  Operations(state, [](Extended a, Extended b) { return a + b; });
}
void BM_Subtract(benchmark::State& state) {
  Operations(state, [](Extended a, Extended b) { return a - b; });
}
void BM_Multiply(benchmark::State& state) {
  Operations(state, [](Extended a, Extended b) { return a * b; });
}
void BM_Divide(benchmark::State& state) {
  Operations(state, [](Extended a, Extended b) { return Divide(a, b); });
}
void BM_SquareRoot(benchmark::State& state) {
  Operations(state, [](Extended a, Extended) { return SquareRoot(a); });
}
void BM_Store(benchmark::State& state) {
  Operations(state, [](Extended a, Extended b) { return Store(a / b); });
}
void BM_FromSingle(benchmark::State& state) {
  Operations(state, [](Extended a, Extended) { return Extended{Store(a)}; });
}
void BM_TwoToThe(benchmark::State& state) {
  Operations(state, [](Extended a, Extended b) { return TwoToThe(Divide(a, b)); });
}
BENCHMARK(BM_Add);
BENCHMARK(BM_Subtract);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_Divide);
BENCHMARK(BM_SquareRoot);
BENCHMARK(BM_Store);
BENCHMARK(BM_FromSingle);
BENCHMARK(BM_TwoToThe);

// The nine rows of a 50 mm chart from f/1.8 to f/22 focused at 120 inches, in full stops; and
// its 22 rows in third stops.
void BM_ChartRows(benchmark::State& state) {
  DepthOfFieldValues values{50, 1.8f, 22, 120};
  values.RowsPerStop = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ChartRows(values));
}
BENCHMARK(BM_ChartRows)->Arg(1)->Arg(3);

void BM_RequiredAperture(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ComputeRequiredAperture(50, 100, 150));
}
BENCHMARK(BM_RequiredAperture);

// Ten flash units and their total at ASA 400.
void BM_FlashTable(benchmark::State& state) {
  FlashTable table;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const float guide_number = 40.0f + 7.0f * static_cast<float>(i);
    table[i] = {"unit", guide_number, 100, LightValue(guide_number, 100)};
  }
  for (auto _ : state) benchmark::DoNotOptimize(ComputeFlashTable(table, 400, FlashRows::Shown));
}
BENCHMARK(BM_FlashTable);

}  // namespace
}  // namespace lumivant

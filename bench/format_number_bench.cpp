// The cost of the text of one number, against the C library's nearest format ("%.7G") on the
// same values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "console/format_number.h"

namespace lumivant {
namespace {

// Log-uniform magnitudes between 10^low and 10^high, half of them negative.
std::vector<float> Values(double low, double high) {
  std::mt19937 generator(20240601);
  std::uniform_real_distribution<double> exponent(low, high);
  std::vector<float> values(4096);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double magnitude = std::pow(10.0, exponent(generator));
    values[i] = static_cast<float>(i % 2 == 0 ? magnitude : -magnitude);
  }
  return values;
}

// What the charts show: distances and apertures between 0.1 and 100000.
const std::vector<float>& ChartValues() {
  static const std::vector<float> values = Values(-1, 5);
  return values;
}
// The whole single-precision range, denormals included.
const std::vector<float>& WideValues() {
  static const std::vector<float> values = Values(-44, 38);
  return values;
}

void FormatNumberTime(benchmark::State& state, const std::vector<float>& values) {
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = FormatNumber(values[i]);
    benchmark::DoNotOptimize(text);
    if (++i == values.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void LibraryFormatTime(benchmark::State& state, const std::vector<float>& values) {
  char text[32];
  std::size_t i = 0;
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(values[i]));
    benchmark::DoNotOptimize(text);
    benchmark::ClobberMemory();
    if (++i == values.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(FormatNumberTime, chart, ChartValues());
BENCHMARK_CAPTURE(LibraryFormatTime, chart, ChartValues());
BENCHMARK_CAPTURE(FormatNumberTime, wide, WideValues());
BENCHMARK_CAPTURE(LibraryFormatTime, wide, WideValues());

}  // namespace
}  // namespace lumivant

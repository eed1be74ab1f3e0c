// FormatNumber against the long-way reference over every one of the 2^32 float bit patterns,
// on every processor. Prints the first mismatches, their count and the time taken; the exit
// status is 1 when any text differs. Run by `make exhaustive` (minutes, not in CI).
// Usage: format_number_exhaustive [THREADS]

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/format_number.h"
#include "support/format_number_reference.h"

namespace {

constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
constexpr std::uint64_t kBlock = std::uint64_t{1} << 16;  // patterns taken by a thread at a time
constexpr int kMismatchesShown = 20;

struct Tally {
  std::atomic<std::uint64_t> next_block{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::mutex print;
  int shown = 0;
};

void CompareBlocks(Tally& tally) {
  for (;;) {
    const std::uint64_t start = tally.next_block.fetch_add(kBlock);
    if (start >= kPatterns) return;
    std::uint64_t mismatches = 0;
    for (std::uint64_t pattern = start; pattern < start + kBlock; ++pattern) {
      const float value = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
      const std::string fast = lumivant::FormatNumber(value);
      const std::string reference = lumivant::testing::ReferenceFormatNumber(value);
      if (fast == reference) continue;
      ++mismatches;
      const std::lock_guard lock(tally.print);
      if (tally.shown++ < kMismatchesShown) {
        std::printf("0x%08llX: \"%s\", reference \"%s\"\n",
                    static_cast<unsigned long long>(pattern), fast.c_str(), reference.c_str());
      }
    }
    tally.mismatches += mismatches;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads =
      argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : std::thread::hardware_concurrency();
  const auto started = std::chrono::steady_clock::now();
  Tally tally;
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < (threads > 0 ? threads : 1); ++i) {
    workers.emplace_back(CompareBlocks, std::ref(tally));
  }
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%llu bit patterns compared on %zu threads in %.1f s: %llu mismatches\n",
              static_cast<unsigned long long>(kPatterns), workers.size(), seconds,
              static_cast<unsigned long long>(tally.mismatches.load()));
  return tally.mismatches == 0 ? 0 : 1;
}

// Measures the real terminal through a pseudo-terminal, with the terminal probe of the e2e
// tests: the processor time spent waiting for a key, the bytes sent to the terminal for one
// character typed at a prompt, and how soon a lone Esc is recognised. Prints the figures; it
// asserts nothing. Run by tools/measure_terminal.sh.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/pty_session.h"

namespace {

using lumivant::e2e::PtySession;
using lumivant::e2e::SessionOptions;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

const std::string kProbe = TERMINAL_PROBE;

// User plus system time of a process so far, in milliseconds.
double ProcessorMs(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> values((std::istream_iterator<std::string>(fields)),
                                  std::istream_iterator<std::string>());
  // After the command name: state is field 3, utime field 14, stime field 15.
  const double ticks = std::stod(values.at(11)) + std::stod(values.at(12));
  return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void MeasureIdle(int seconds) {
  PtySession session(kProbe);
  session.WaitForText("probe:");
  session.WaitUntilStill();
  const double before = ProcessorMs(session.pid());
  const std::size_t bytes_before = session.bytes_received();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  session.WaitUntilStill(milliseconds(10));
  const double after = ProcessorMs(session.pid());
  std::printf("waiting %d s for a key: %.0f ms processor time (clock tick %.0f ms), %zu bytes\n",
              seconds, after - before, 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)),
              session.bytes_received() - bytes_before);
}

void MeasureEcho(const std::string& label, const std::vector<std::string>& characters) {
  SessionOptions options;
  options.arguments = {"echo"};
  PtySession session(kProbe, options);
  session.WaitForText("Type: ");
  session.WaitUntilStill();
  std::vector<std::size_t> counts;
  for (const std::string& character : characters) {
    const std::size_t before = session.bytes_received();
    session.Type(character);
    session.WaitUntilStill(milliseconds(60));
    counts.push_back(session.bytes_received() - before);
  }
  const std::size_t total = std::accumulate(counts.begin(), counts.end(), std::size_t{0});
  std::printf("%s: %zu characters, bytes each min %zu, mean %.1f, max %zu\n", label.c_str(),
              counts.size(), *std::min_element(counts.begin(), counts.end()),
              static_cast<double>(total) / static_cast<double>(counts.size()),
              *std::max_element(counts.begin(), counts.end()));
}

// Time from sending the bytes to the probe's line for them appearing.
void MeasureLatency(const std::string& label, const std::string& bytes, int repetitions) {
  PtySession session(kProbe);
  session.WaitForText("probe:");
  session.WaitUntilStill();
  std::vector<double> times;
  for (int n = 1; n <= repetitions; ++n) {
    const std::string line = "#" + std::to_string(n) + " ";
    const auto start = Clock::now();
    session.SendBytes(bytes);
    if (!session.WaitForText(line, milliseconds(3000), milliseconds(0))) break;
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    session.WaitUntilStill(milliseconds(50));
  }
  std::sort(times.begin(), times.end());
  if (times.empty()) {
    std::printf("%s: no answer\n", label.c_str());
    return;
  }
  std::printf("%s: median %.1f ms, max %.1f ms over %zu presses\n", label.c_str(),
              times[times.size() / 2], times.back(), times.size());
}

}  // namespace

int main() {
  MeasureIdle(5);
  std::vector<std::string> letters;
  for (char c = 'a'; c <= 't'; ++c) letters.emplace_back(1, c);
  MeasureEcho("ASCII letter echoed at a prompt", letters);
  MeasureEcho("e acute echoed at a prompt", std::vector<std::string>(20, "\u00e9"));
  MeasureLatency("letter shown (baseline)", "a", 10);
  MeasureLatency("lone Esc recognised and shown", "\x1b", 10);
  return 0;
}

// How long a key takes to show: the program at the focal-length prompt and a raw echo program,
// each on a pseudo-terminal of its own, keys written to them in turn. For each key, the time
// from writing it to the last byte of the update arriving (the update is over once something
// has come, the terminal has been still for a millisecond and the program sleeps), the bytes of
// the update, and the processor time the program spent on it (from the scheduler's count, in
// nanoseconds). Prints medians and their
// ratios; it asserts nothing. Usage: key_latency_measure [ROUNDS]; a round is a digit and a
// Backspace to each program. Run by tools/bench_table.py.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kProgram = LUMIVANT_BINARY;
const char* const kRawEcho = RAW_ECHO;
constexpr int kQuietMs = 1;
constexpr int kFirstByteTimeoutMs = 1000;
constexpr int kWarmUpRounds = 50;

struct Process {
  pid_t pid = -1;
  int master = -1;
};

Process Start(const char* program, const char* argument) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Process process;
  process.pid = forkpty(&process.master, nullptr, nullptr, &size);
  if (process.pid < 0) {
    std::perror("forkpty");
    std::exit(1);
  }
  if (process.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LUMIVANT_PRINTER", "/dev/null", 1);
    unsetenv("ESCDELAY");
    execl(program, program, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Not passed on to the next program started: each holds its own terminal only.
  fcntl(process.master, F_SETFD, FD_CLOEXEC);
  return process;
}

void Stop(const Process& process) {
  kill(process.pid, SIGTERM);
  waitpid(process.pid, nullptr, 0);
  close(process.master);
}

// Reads until the terminal has been still for `quiet_ms` (before the first byte, for
// `first_wait_ms` when given); gives what came and when the last of it did.
std::string ReadUntilQuiet(int master, int quiet_ms, Clock::time_point& last,
                           int first_wait_ms = -1) {
  std::string bytes;
  pollfd descriptor{master, POLLIN, 0};
  while (poll(&descriptor, 1, bytes.empty() && first_wait_ms >= 0 ? first_wait_ms : quiet_ms) > 0) {
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    last = Clock::now();
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

bool WaitForText(int master, std::string_view text) {
  std::string seen;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  Clock::time_point last;
  while (seen.find(text) == std::string::npos) {
    if (Clock::now() > deadline) return false;
    seen += ReadUntilQuiet(master, 50, last);
  }
  ReadUntilQuiet(master, 100, last);
  return true;
}

// Whether the process sleeps (waits for something), from its state in /proc.
bool Sleeping(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t end_of_name = stat.rfind(')');
  return end_of_name != std::string::npos && end_of_name + 2 < stat.size() &&
         stat[end_of_name + 2] == 'S';
}

// Nanoseconds the process has run, as the scheduler counts them.
long long RunNanoseconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
  long long nanoseconds = 0;
  file >> nanoseconds;
  return nanoseconds;
}

struct Samples {
  std::vector<double> latency_us;
  std::vector<double> processor_us;
  std::vector<double> bytes;
};

void Press(const Process& process, char key, Samples& samples) {
  const long long run_before = RunNanoseconds(process.pid);
  const Clock::time_point written = Clock::now();
  if (write(process.master, &key, 1) != 1) return;
  Clock::time_point last = written;
  std::string update = ReadUntilQuiet(process.master, kQuietMs, last, kFirstByteTimeoutMs);
  const Clock::time_point give_up = written + std::chrono::milliseconds(kFirstByteTimeoutMs);
  while (!Sleeping(process.pid) && Clock::now() < give_up) {
    update += ReadUntilQuiet(process.master, kQuietMs, last);
  }
  samples.latency_us.push_back(std::chrono::duration<double, std::micro>(last - written).count());
  samples.processor_us.push_back(static_cast<double>(RunNanoseconds(process.pid) - run_before) /
                                 1000.0);
  samples.bytes.push_back(static_cast<double>(update.size()));
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double value : values) sum += value;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

void Report(const char* key, const Samples& program, const Samples& echo) {
  const double program_latency = Median(program.latency_us);
  const double echo_latency = Median(echo.latency_us);
  const double program_processor = Median(program.processor_us);
  const double echo_processor = Median(echo.processor_us);
  std::printf("%s shown: program median %.1f us, raw echo median %.1f us, ratio %.2f\n", key,
              program_latency, echo_latency, program_latency / echo_latency);
  std::printf("%s processor time: program median %.1f us, raw echo median %.1f us, ratio %.2f\n",
              key, program_processor, echo_processor, program_processor / echo_processor);
  std::printf("%s bytes: program mean %.2f (min %.0f, max %.0f), raw echo mean %.2f\n", key,
              Mean(program.bytes), *std::min_element(program.bytes.begin(), program.bytes.end()),
              *std::max_element(program.bytes.begin(), program.bytes.end()), Mean(echo.bytes));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
  const Process program = Start(kProgram, "--no-title");
  if (!WaitForText(program.master, "press any key")) return 1;
  if (write(program.master, " ", 1) != 1 || !WaitForText(program.master, "Select:")) return 1;
  if (write(program.master, "d", 1) != 1 || !WaitForText(program.master, "Milimeters:")) return 1;
  const Process echo = Start(kRawEcho, nullptr);
  if (!WaitForText(echo.master, "ready")) return 1;

  Samples warm_up;
  for (int round = 0; round < kWarmUpRounds; ++round) {
    for (const Process* process : {&program, &echo}) {
      Press(*process, '5', warm_up);
      Press(*process, '\x7f', warm_up);
    }
  }
  Samples program_digits, echo_digits, program_backspaces, echo_backspaces;
  for (int round = 0; round < rounds; ++round) {
    const char digit = static_cast<char>('0' + round % 10);
    Press(program, digit, program_digits);
    Press(echo, digit, echo_digits);
    Press(program, '\x7f', program_backspaces);
    Press(echo, '\x7f', echo_backspaces);
  }
  Stop(program);
  Stop(echo);
  std::printf("%d digits and %d Backspaces to each, in turn\n", rounds, rounds);
  Report("digit", program_digits, echo_digits);
  Report("Backspace", program_backspaces, echo_backspaces);
  return 0;
}

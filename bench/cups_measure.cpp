// Measures printing to a print queue: the time from P on the worked depth-of-field chart to the
// job's document being complete at the queue's printer (median of 10), and the time from P to
// the notice screen when the scheduler is frozen. Prints the figures; it asserts nothing. Needs
// root, as the private scheduler of the end-to-end tests does.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e/private_scheduler.h"
#include "e2e/pty_session.h"

namespace {

using lumivant::e2e::PrivateScheduler;
using lumivant::e2e::PtySession;
using lumivant::e2e::SessionOptions;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kProgram = LUMIVANT_BINARY;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

std::unique_ptr<PtySession> StartAtChart(PrivateScheduler& scheduler) {
  SessionOptions options;
  options.arguments = {"--no-title"};
  options.printer_path = "cups:Chart";
  options.environment = {scheduler.ClientEnvironment()};
  auto session = std::make_unique<PtySession>(kProgram, options);
  session->WaitForText("press any key");
  session->Type(" d50\r1.8\r22\r120\r");
  session->WaitForText("Select:");
  session->WaitUntilStill(milliseconds(100));
  return session;
}

}  // namespace

int main() {
  PrivateScheduler scheduler;
  if (!scheduler.unavailable().empty()) {
    std::printf("not measured: %s\n", scheduler.unavailable().c_str());
    return 0;
  }
  scheduler.AddQueue("Chart");
  const auto chart = StartAtChart(scheduler);
  PtySession& session = *chart;
  std::vector<double> times;
  for (std::size_t job = 1; job <= 10; ++job) {
    const Clock::time_point pressed = Clock::now();
    session.Type("p");
    session.WaitUntil([&] { return scheduler.Documents("Chart").size() >= job; },
                      milliseconds(10000));
    times.push_back(Milliseconds(Clock::now() - pressed));
    session.WaitUntilStill(milliseconds(100));
  }
  std::sort(times.begin(), times.end());
  std::printf("P to a complete job: median %.1f ms over 10 (%.1f to %.1f)\n",
              (times[4] + times[5]) / 2, times.front(), times.back());

  const auto frozen = StartAtChart(scheduler);
  scheduler.Freeze();
  const Clock::time_point pressed = Clock::now();
  frozen->Type("p");
  frozen->WaitForText("LUMIVANT Ver. 1.0", milliseconds(20000));
  std::printf("frozen scheduler, P to the notice screen: %.0f ms\n",
              Milliseconds(Clock::now() - pressed));
  scheduler.Thaw();
  return 0;
}

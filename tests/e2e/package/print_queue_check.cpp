// Prints the worked depth-of-field chart to a print queue of a private print scheduler with the
// program named on the command line (the one an unpacked package holds), and checks that the job
// holds the bytes the program writes for the printer: a package that lacks the print-queue
// module, or whose module cannot load, fails here. Where no private scheduler can be started it
// says so and checks nothing.
//
// Usage: print_queue_check PROGRAM

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "e2e/private_scheduler.h"

namespace {

// What the command prints on its standard output, and whether it ended with status 0.
bool Run(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  return pclose(pipe) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: print_queue_check PROGRAM\n");
    return 2;
  }
  const std::string program = std::string("'") + argv[1] + "'";
  lumivant::e2e::PrivateScheduler scheduler;
  if (!scheduler.unavailable().empty()) {
    std::printf("print queue not checked: %s\n", scheduler.unavailable().c_str());
    return 0;
  }
  if (!scheduler.AddQueue("Chart")) {
    std::fprintf(stderr, "print_queue_check: the private scheduler took no queue\n");
    return 1;
  }
  const std::string chart = " dof 50 1.8 22 120";
  std::string expected;
  std::string printed;
  if (!Run(program + chart + " --crlf", expected) ||
      !Run(scheduler.ClientEnvironment() + " " + program + chart + " --printer=cups:Chart",
           printed)) {
    std::fprintf(stderr, "print_queue_check: %s did not print the chart\n", argv[1]);
    return 1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (scheduler.Documents("Chart").empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto documents = scheduler.Documents("Chart");
  if (documents.size() != 1 || documents[0] != expected) {
    std::fprintf(stderr, "print_queue_check: the print queue got %zu jobs, not the chart\n",
                 documents.size());
    return 1;
  }
  std::printf("print queue: one job of %zu bytes, the chart as printed\n", expected.size());
  return 0;
}

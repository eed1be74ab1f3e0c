#include "terminal/graphics_probe.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace lumivant {

namespace {

constexpr char kEscape = '\033';

// A query for a one-pixel image that is never shown: a terminal that speaks the protocol
// answers with the image number and OK.
constexpr std::string_view kKittyQuery = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\";
constexpr std::string_view kCellSizeQuery = "\033[16t";
constexpr std::string_view kDeviceAttributesQuery = "\033[c";

std::string_view Variable(const char* const* environment, std::string_view name) {
  for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view setting = *entry;
    // The '=' must follow the name directly, so TERM does not match TERM_PROGRAM=x. The size test
    // comes first and keeps the index in range.
    if (setting.size() > name.size() && setting.starts_with(name) && setting[name.size()] == '=') {
      return setting.substr(name.size() + 1);
    }
  }
  return {};
}

// The numbers of a reply. A number is whatever the terminal (or a user typing meanwhile) sent:
// past kNumberCeiling its digits no longer count, so that it stays an int and, being larger
// than anything a reply means, is refused where it is used.
constexpr int kNumberCeiling = 1'000'000;

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers;
  int number = 0;
  bool any = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (number <= kNumberCeiling) number = number * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      numbers.push_back(any ? number : 0);
      number = 0;
      any = false;
    }
  }
  numbers.push_back(any ? number : 0);
  return numbers;
}

// The length of the control sequence (ESC [ ...) at the start of `bytes`, or 0 when it is cut
// off.
std::size_t ControlSequenceLength(std::string_view bytes) {
  // Starts past ESC [, because '[' itself lies in the range of final bytes and would end the
  // sequence at once.
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) return i + 1;
    // The stray byte is left out of the length, so the caller looks at it next; it may be the ESC
    // of a real answer.
    if (c < 0x20 || c > 0x7E) return i;  // not a sequence after all: what came so far
  }
  return 0;
}

// The length of the application command (ESC _ ... ESC \) at the start of `bytes`, or 0 when
// it is cut off.
std::size_t ApplicationCommandLength(std::string_view bytes) {
  const std::size_t end = bytes.find("\033\\", 2);
  return end == std::string_view::npos ? 0 : end + 2;
}

}  // namespace

bool IsCellSize(int width, int height) {
  return width >= 1 && width <= kMaxCellPixels && height >= 1 && height <= kMaxCellPixels;
}

bool EnvironmentNamesKittyTerminal(const char* const* environment) {
  const std::string_view term = Variable(environment, "TERM");
  const std::string_view program = Variable(environment, "TERM_PROGRAM");
  return term.find("kitty") != std::string_view::npos ||
         term.find("ghostty") != std::string_view::npos ||
         !Variable(environment, "KITTY_WINDOW_ID").empty() || program == "WezTerm" ||
         program == "ghostty";
}

bool EnvironmentForbidsColour(const char* const* environment) {
  return !Variable(environment, "NO_COLOR").empty();
}

std::string ProbeQuery(bool ask_kitty) {
  std::string query;
  if (ask_kitty) query += kKittyQuery;
  query += kCellSizeQuery;
  query += kDeviceAttributesQuery;
  return query;
}

ProbeAnswer ParseProbeAnswer(std::string_view bytes) {
  ProbeAnswer answer;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::string_view rest = bytes.substr(i);
    if (rest[0] != kEscape || rest.size() < 2 || (rest[1] != '[' && rest[1] != '_')) {
      answer.other_bytes += rest[0];
      ++i;
      continue;
    }
    if (rest[1] == '[') {
      const std::size_t length = ControlSequenceLength(rest);
      if (length == 0) {
        answer.other_bytes += rest;
        break;
      }
      const std::string_view sequence = rest.substr(0, length);
      const std::string_view body = sequence.substr(2, length - 3);
      const char final_byte = sequence.back();
      if (final_byte == 'c' && body.starts_with('?')) {
        answer.complete = true;
        for (const int attribute : Parameters(body.substr(1))) {
          if (attribute == 4) answer.sixel = true;
        }
      } else if (final_byte == 't' && body.starts_with("6;")) {
        const std::vector<int> size = Parameters(body.substr(2));
        if (size.size() == 2 && IsCellSize(size[1], size[0])) {
          answer.cell_height = size[0];
          answer.cell_width = size[1];
        }
      } else {
        answer.other_bytes += sequence;
      }
      i += length;
      continue;
    }
    const std::size_t length = ApplicationCommandLength(rest);
    if (length == 0) {
      answer.other_bytes += rest;
      break;
    }
    const std::string_view command = rest.substr(2, length - 4);
    if (command.starts_with('G') && command.find(";OK") != std::string_view::npos) {
      answer.kitty = true;
    }
    i += length;
  }
  return answer;
}

ProbeAnswer ProbeTerminal(int input_fd, int output_fd, bool ask_kitty,
                          std::chrono::milliseconds timeout) {
  const std::string query = ProbeQuery(ask_kitty);
  std::size_t sent = 0;
  // A write may take only part of the query, so the rest is sent in turn.
  while (sent < query.size()) {
    const ssize_t written = write(output_fd, query.data() + sent, query.size() - sent);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return ProbeAnswer{};
    sent += static_cast<std::size_t>(written);
  }
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  std::string received;
  for (;;) {
    ProbeAnswer answer = ParseProbeAnswer(received);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Less than a millisecond left counts as 0 and ends the wait here, so poll never gets a
    // negative timeout, which would wait without limit.
    if (answer.complete || left.count() <= 0) return answer;
    pollfd descriptor{input_fd, POLLIN, 0};
    const int ready = poll(&descriptor, 1, static_cast<int>(left.count()));
    // The time left is worked out again from the fixed deadline, so interruptions do not lengthen
    // the wait.
    if (ready < 0 && errno == EINTR) continue;
    // On a timeout or failure, what was parsed so far is still returned, typed keys included.
    if (ready <= 0 || (descriptor.revents & POLLIN) == 0) return answer;
    char buffer[512];
    const ssize_t count = read(input_fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return answer;
    received.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace lumivant

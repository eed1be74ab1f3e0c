/*
 * Tries the write first and polls only when the pipe is full, going round until the byte is taken,
 * an error comes back or the deadline passes.
 */
#include "printer/pipe_write.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace lumivant {

int WriteToPipe(int fd, std::uint8_t byte, std::chrono::milliseconds limit, int watched,
                const std::function<bool()>& on_watched) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    const ssize_t written = ::write(fd, &byte, 1);
    if (written == 1) return 0;
    if (written < 0 && errno != EAGAIN && errno != EINTR) return errno;

    // Rounded up: with 0.4 ms left this waits 1 ms, where rounding down would give 0 and report a
    // timeout early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return ETIMEDOUT;
    pollfd descriptors[] = {{fd, POLLOUT, 0}, {watched, POLLIN, 0}};
    const int ready = ::poll(descriptors, watched >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) return errno;
    // An ended descriptor would stay ready and make each later poll return at once, so it is
    // dropped.
    if (watched >= 0 && descriptors[1].revents != 0 && !on_watched()) watched = -1;
    // Room, or a reader that has gone (POLLERR): the next write tells which.
  }
}

void IgnoreBrokenPipeSignal() {
  static const bool ignored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  static_cast<void>(ignored);
}

}  // namespace lumivant

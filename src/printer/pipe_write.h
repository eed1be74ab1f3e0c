#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace lumivant {

// How long the program at the other end of a pipe (the reader of a named pipe, a printer
// command) may take nothing before the printer counts as faulty: long enough for a print
// command busy with its last page, short enough that one that never reads cannot hold the
// program.
inline constexpr std::chrono::seconds kPipeTimeLimit{10};

// Writes `byte` to `fd`, the write end of a pipe that is set not to block, waiting at most
// `limit` for room. Meanwhile `watched` (when not -1) is watched too, and `on_watched` called
// whenever it has something to read, so that the reader is never stuck writing there while the
// program waits for it; `on_watched` returns false once `watched` has ended. Returns 0, or the
// errno of the failure: EPIPE when nothing reads the pipe any more, ETIMEDOUT when it took
// nothing within `limit`.
int WriteToPipe(int fd, std::uint8_t byte, std::chrono::milliseconds limit, int watched = -1,
                const std::function<bool()>& on_watched = {});

// From now on a write to a pipe whose reader has gone fails (EPIPE) instead of ending the program
// with SIGPIPE.
void IgnoreBrokenPipeSignal();

}  // namespace lumivant

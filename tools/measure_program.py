#!/usr/bin/env python3
"""Whole-program measurements of build/lumivant in a pseudo-terminal of 80 x 25.

  memory   peak resident memory after 1 and after N abandoned depth-of-field charts
           (a widest aperture of 0 divides by zero and returns to the notice screen)
  flash    peak resident memory after 1 and after N visits of G, each with ten units, their
           table at a film speed, and R back to the menu (medians of several runs)
  startup  time from start to the drawn main menu with the keys typed ahead (then Q),
           beside /bin/true started the same way

Usage: tools/measure_program.py [memory|flash|startup|all] [--binary build/lumivant]
                               [--abandons N] [--visits N]
"""
import argparse
import fcntl
import os
import pty
import statistics
import struct
import termios
import threading
import time

ABANDON = b"d50\r0\r22\r120\r "  # D, four entries, the division by zero, a key for the notice

# G, ten units "unit 1" to "unit 10" (guide number 10 n at 100), their table at 400, R.
FLASH_VISIT = (b"g" + b"e".join(b"unit %d\r%d\r100\r" % (n, 10 * n) for n in range(1, 11))
               + b"c400\rr")


def run_in_pty(argv, keys, env=None, wait_for=None):
    """Runs argv in a pty, feeds keys, drains output; gives (seconds, rusage, status).

    With wait_for, the keys are sent only once that text has been written: keys typed before
    the program has taken the terminal into raw mode would be cooked by the line discipline
    (Enter turned into a line feed)."""
    pid, master = pty.fork()
    if pid == 0:
        os.execve(argv[0], argv, env or dict(os.environ, TERM="xterm-256color"))
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.perf_counter()

    seen = threading.Event()

    def drain():
        received = b""
        try:
            while True:
                chunk = os.read(master, 65536)
                if not chunk:
                    break
                if not seen.is_set():
                    received += chunk
                    if wait_for is None or wait_for in received:
                        seen.set()
        except OSError:
            pass
        seen.set()

    reader = threading.Thread(target=drain, daemon=True)
    reader.start()
    if wait_for is not None:
        seen.wait(10)
    view = memoryview(keys)
    while view:
        try:
            written = os.write(master, view[:256])
        except OSError:
            break
        view = view[written:]
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(master)
    return elapsed, usage, os.waitstatus_to_exitcode(status)


def measure_memory(binary, abandons, runs=5):
    """Peak RSS medians (KiB) after 1 and after `abandons` abandoned charts."""
    env = dict(os.environ, TERM="xterm-256color")
    results = {}
    for count in (1, abandons):
        peaks = []
        for _ in range(runs):
            _, usage, status = run_in_pty([binary, "--no-title"], b" " + ABANDON * count + b"q",
                                          env, wait_for=b"press any key")
            if status != 0:
                print(f"abandons={count}: exit status {status}")
            peaks.append(usage.ru_maxrss)
        results[count] = statistics.median(peaks)
        print(f"abandons={count:5d}  peak RSS median {results[count]:.0f} KiB"
              f" (min {min(peaks)}, max {max(peaks)}, {runs} runs)")
    print(f"difference of the medians: {results[abandons] - results[1]:.0f} KiB")
    return results[1], results[abandons]


def measure_flash(binary, visits, runs=7):
    # Peak RSS differs by a few hundred KiB between identical runs (where the loader and the
    # allocator place things), so each case is run several times and the medians compared. The
    # control case types as many bytes as the N visits, but after one visit they are keys the
    # main menu ignores: what it adds comes from the amount of input, not from the feature.
    env = dict(os.environ, TERM="xterm-256color")
    cases = [
        (f"visits of G={1:5d}", b" " + FLASH_VISIT + b"q"),
        (f"visits of G={visits:5d}", b" " + FLASH_VISIT * visits + b"q"),
        ("control: 1 visit, then ignored keys",
         b" " + FLASH_VISIT + b"x" * (len(FLASH_VISIT) * (visits - 1)) + b"q"),
    ]
    medians = []
    for label, keys in cases:
        peaks = []
        for _ in range(runs):
            _, usage, status = run_in_pty([binary, "--no-title"], keys, env,
                                          wait_for=b"press any key")
            if status != 0:
                print(f"{label}: exit status {status}")
            peaks.append(usage.ru_maxrss)
        medians.append(statistics.median(peaks))
        print(f"{label:36s} peak RSS median {medians[-1]:.0f} KiB"
              f" (min {min(peaks)}, max {max(peaks)}, {runs} runs, {len(keys)} key bytes)")
    print(f"difference of the medians, {visits} visits - 1 visit: {medians[1] - medians[0]:.0f} KiB")
    print(f"difference of the medians, {visits} visits - control: {medians[1] - medians[2]:.0f} KiB")
    return medians


def measure_startup(binary, runs=40):
    env = dict(os.environ, TERM="xterm-256color")
    program = [run_in_pty([binary, "--no-title"], b" q", env)[0] for _ in range(runs)]
    true = [run_in_pty(["/bin/true"], b"", env)[0] for _ in range(runs)]
    p, t = statistics.median(program), statistics.median(true)
    print(f"start to drawn menu and quit: median {p * 1000:.2f} ms over {runs} runs")
    print(f"/bin/true the same way:       median {t * 1000:.2f} ms")
    print(f"ratio: {p / t:.1f}")
    return p, t


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", nargs="?", default="all",
                        choices=["memory", "flash", "startup", "all"])
    parser.add_argument("--binary", default="build/lumivant")
    parser.add_argument("--abandons", type=int, default=1000)
    parser.add_argument("--visits", type=int, default=1000)
    args = parser.parse_args()
    if args.what in ("memory", "all"):
        measure_memory(args.binary, args.abandons)
    if args.what in ("flash", "all"):
        measure_flash(args.binary, args.visits)
    if args.what in ("startup", "all"):
        measure_startup(args.binary)


if __name__ == "__main__":
    main()

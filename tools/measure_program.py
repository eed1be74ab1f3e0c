#!/usr/bin/env python3
"""Whole-program measurements of build/lumivant in a pseudo-terminal of 80 x 25.

  memory   peak resident memory after 1 and after N abandoned depth-of-field charts
           (a widest aperture of 0 divides by zero and returns to the notice screen)
  startup  time from start to the drawn main menu with the keys typed ahead (then Q),
           beside /bin/true started the same way

Usage: tools/measure_program.py [memory|startup|all] [--binary build/lumivant] [--abandons N]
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


def measure_memory(binary, abandons):
    env = dict(os.environ, TERM="xterm-256color")
    results = {}
    for count in (1, abandons):
        _, usage, status = run_in_pty([binary, "--no-title"], b" " + ABANDON * count + b"q", env,
                                     wait_for=b"press any key")
        results[count] = usage.ru_maxrss
        print(f"abandons={count:5d}  peak RSS {usage.ru_maxrss} KiB  exit status {status}")
    print(f"difference: {results[abandons] - results[1]} KiB")


def measure_startup(binary, runs=40):
    env = dict(os.environ, TERM="xterm-256color")
    program = [run_in_pty([binary, "--no-title"], b" q", env)[0] for _ in range(runs)]
    true = [run_in_pty(["/bin/true"], b"", env)[0] for _ in range(runs)]
    p, t = statistics.median(program), statistics.median(true)
    print(f"start to drawn menu and quit: median {p * 1000:.2f} ms over {runs} runs")
    print(f"/bin/true the same way:       median {t * 1000:.2f} ms")
    print(f"ratio: {p / t:.1f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", nargs="?", default="all", choices=["memory", "startup", "all"])
    parser.add_argument("--binary", default="build/lumivant")
    parser.add_argument("--abandons", type=int, default=1000)
    args = parser.parse_args()
    if args.what in ("memory", "all"):
        measure_memory(args.binary, args.abandons)
    if args.what in ("startup", "all"):
        measure_startup(args.binary)


if __name__ == "__main__":
    main()

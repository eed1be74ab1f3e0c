#!/usr/bin/env bash
# Measures the real terminal through a pseudo-terminal: processor time while waiting for a key,
# bytes sent per character typed at a prompt, how soon a lone Esc is recognised, and the bytes
# the program sends to redraw the depth-of-field chart in feet and the flash table for another
# film speed, each beside a full repaint, the title picture's time to draw and bytes, and how
# long a digit and a Backspace at a prompt take to show beside a raw echo program.
# Usage: tools/measure_terminal.sh   (builds the optimised build first)
set -euo pipefail
cd "$(dirname "$0")/.."
make build >/dev/null
./build/bench/terminal_measure
./build/bench/program_measure
./build/bench/flash_measure
./build/bench/title_measure
./build/bench/key_latency_measure

#!/usr/bin/env bash
# Measures the real terminal through a pseudo-terminal: processor time while waiting for a key,
# bytes sent per character typed at a prompt, and how soon a lone Esc is recognised.
# Usage: tools/measure_terminal.sh   (builds the optimised build first)
set -euo pipefail
cd "$(dirname "$0")/.."
make build >/dev/null
exec ./build/bench/terminal_measure

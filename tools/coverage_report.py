#!/usr/bin/env python3
"""The coverage of the suite's run in a coverage build, as gcovr reads its counters.

    tools/coverage_report.py BUILD_DIR [JOBS]

Writes BUILD_DIR/coverage/index.html (every source file of src/, line by line, with its
branches) and BUILD_DIR/coverage/summary.json (gcovr's summary per file), and prints the lines
and branches run in each folder of src/ and in all of them. Branches that only throw an
exception, and those the compiler made but no source can take, are left out (gcovr's
--exclude-throw-branches and --exclude-unreachable-branches): a branch counts when the code
can choose it.
"""

import json
import os
import subprocess
import sys
from collections import defaultdict


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = sys.argv[1]
    jobs = sys.argv[2] if len(sys.argv) == 3 else "2"
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = os.path.join(build, "coverage")
    os.makedirs(output, exist_ok=True)
    summary = os.path.join(output, "summary.json")
    subprocess.run(
        ["gcovr", "--root", root, "--filter", os.path.join(root, "src") + "/",
         "--exclude-throw-branches", "--exclude-unreachable-branches", "-j", jobs,
         "--html-details", os.path.join(output, "index.html"),
         "--html-title", "LUMIVANT coverage",
         "--json-summary", summary, build],
        check=True)
    with open(summary, encoding="utf-8") as file:
        files = json.load(file)["files"]

    folders = defaultdict(lambda: [0, 0, 0, 0])  # lines run, lines, branches run, branches
    for entry in files:
        folder = os.path.dirname(entry["filename"])
        counts = folders[folder]
        counts[0] += entry["line_covered"]
        counts[1] += entry["line_total"]
        counts[2] += entry["branch_covered"]
        counts[3] += entry["branch_total"]
    total = [sum(counts[i] for counts in folders.values()) for i in range(4)]

    def share(run, of):
        return f"{100 * run / of:5.1f}% {run:>5}/{of:<5}" if of else "    -            "

    print(f"{'folder':<24} {'lines run':<19} {'branches run':<19}")
    for folder in sorted(folders):
        counts = folders[folder]
        print(f"{folder:<24} {share(counts[0], counts[1])}  {share(counts[2], counts[3])}")
    print(f"{'all of src/':<24} {share(total[0], total[1])}  {share(total[2], total[3])}")
    print(f"line by line: {os.path.join(output, 'index.html')}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Every figure the project measures, in one table (Markdown), from the optimised build.

Runs the Google Benchmark programs and the measuring programs in build/bench (the key latency
beside a raw echo program among them), the whole-program
measurements of tools/measure_program.py and the command line's start, then prints one table
with the machine it ran on. Usage: tools/bench_table.py [--build build]
"""
import argparse
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import measure_program  # noqa: E402
import measure_extended  # noqa: E402


def run(argv):
    return subprocess.run(argv, capture_output=True, text=True, check=False).stdout


def find(pattern, text, default="?"):
    match = re.search(pattern, text)
    return match.group(1) if match else default


def format_number(build, rows):
    data = json.loads(run([f"{build}/bench/format_number_bench", "--benchmark_format=json",
                           "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"]))
    medians = {b["run_name"]: b["real_time"] for b in data["benchmarks"]
               if b.get("aggregate_name") == "median"}
    for values, label in (("chart", "chart-like values"), ("wide", "the whole float range")):
        own = medians.get(f"FormatNumberTime/{values}")
        library = medians.get(f"LibraryFormatTime/{values}")
        if own and library:
            rows.append((f"FormatNumber, {label}", f"{own:.0f} ns",
                         f"snprintf %.7G {library:.0f} ns, ratio {own / library:.2f}"))


def command_line(build, rows, runs=40):
    def median_time(argv):
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           stdin=subprocess.DEVNULL, check=False)
            times.append(time.perf_counter() - start)
        return statistics.median(times)
    chart = median_time([f"{build}/lumivant", "dof", "50", "1.8", "22", "120"])
    true = median_time(["/bin/true"])
    rows.append(("`lumivant dof 50 1.8 22 120`", f"{chart * 1000:.2f} ms",
                 f"/bin/true {true * 1000:.2f} ms, ratio {chart / true:.1f}"))


def terminal(build, rows):
    text = run([f"{build}/bench/terminal_measure"])
    rows.append(("processor time waiting 5 s for a key",
                 find(r"key: (\d+ ms) processor", text), "clock tick 10 ms"))
    rows.append(("bytes per letter typed at a prompt", find(r"ASCII.*mean ([\d.]+)", text), ""))
    rows.append(("lone Esc recognised", find(r"lone Esc.*median ([\d.]+ ms)", text), ""))
    text = run([f"{build}/bench/program_measure"])
    repaint = find(r"full repaint[^:]*:\s+(\d+)", text)
    ratio = find(r"ratio[^:]*:\s+([\d.]+)", text)
    rows.append(("bytes for the chart redrawn in feet", find(r"in feet \(C\):\s+(\d+)", text),
                 f"full repaint {repaint}, ratio {ratio}"))
    text = run([f"{build}/bench/flash_measure"])
    repaint = find(r"full repaint[^:]*:\s+(\d+)", text)
    ratio = find(r"new film speed to table\) / full repaint:\s+([\d.]+)", text)
    rows.append(("bytes for the flash table at another film speed",
                 find(r"to the table:\s+(\d+)", text), f"full repaint {repaint}, ratio {ratio}"))
    text = run([f"{build}/bench/title_measure"])
    notice = find(r"--no-title:\s+([\d.]+ ms)", text)
    rows.append(("start to the drawn title picture", find(r"title picture:\s+([\d.]+ ms)", text),
                 f"notice with --no-title {notice}"))
    sixel = find(r"sixel, cells of 10 x 20: (\d+)", text)
    rows.append(("title picture in character cells (256 colours)",
                 find(r"256 colours: (\d+) bytes", text) + " bytes", f"sixel {sixel} bytes"))


def key_latency(build, rows):
    text = run([f"{build}/bench/key_latency_measure"])
    for key in ("digit", "Backspace"):
        shown = re.search(rf"{key} shown: program median ([\d.]+) us, raw echo median ([\d.]+) us,"
                          rf" ratio ([\d.]+)", text)
        processor = re.search(rf"{key} processor time: program median ([\d.]+) us, raw echo median"
                              rf" ([\d.]+) us, ratio ([\d.]+)", text)
        if not shown or not processor:
            rows.append((f"{key} at a prompt shown", "not measured", text.strip()[-200:]))
            continue
        rows.append((f"{key} at a prompt shown (write to last byte)", f"{shown[1]} us",
                     f"raw echo {shown[2]} us, ratio {shown[3]}"))
        rows.append((f"processor time per {key} at a prompt", f"{processor[1]} us",
                     f"raw echo {processor[2]} us, ratio {processor[3]}"))
        rows.append((f"bytes per {key} at a prompt", find(rf"{key} bytes: program mean ([\d.]+)", text),
                     ""))


def cups(build, rows):
    text = run([f"{build}/bench/cups_measure"])
    if "not measured" in text:
        rows.append(("P to a complete print job", "not measured", text.strip()))
        return
    frozen = find(r"notice screen: (\d+ ms)", text)
    rows.append(("P to a complete print job", find(r"median ([\d.]+ ms)", text),
                 f"frozen scheduler to the notice: {frozen}"))


def program(build, rows):
    binary = f"{build}/lumivant"
    started, true = measure_program.measure_startup(binary)
    rows.append(("start to the drawn main menu, then Q", f"{started * 1000:.2f} ms",
                 f"/bin/true {true * 1000:.2f} ms, ratio {started / true:.1f}"))
    one, many = measure_program.measure_memory(binary, 1000)
    rows.append(("peak memory after 1 and after 1,000 abandons", f"{one:.0f} / {many:.0f} KiB",
                 "medians of 5 runs"))
    medians = measure_program.measure_flash(binary, 1000)
    rows.append(("peak memory after 1 and after 1,000 visits of G",
                 f"{medians[0]:.0f} / {medians[1]:.0f} KiB",
                 f"control with as many ignored keys {medians[2]:.0f} KiB"))


def start(build, rows):
    """The start as a terminal user meets it: bench/start_measure on fresh pseudo-terminals."""
    dialog = shutil.which("dialog")
    text = run([f"{build}/bench/start_measure", f"{build}/lumivant"] + ([dialog] if dialog else []))
    pair = r": \S.*? ([\d.]+) ms, .*? ([\d.]+) ms, ratio ([\d.]+)"

    def compared(label):
        match = re.search(re.escape(label) + pair, text)
        return match.groups() if match else ("?", "?", "?")
    own, true, ratio = compared("start to the drawn menu")
    beside = f"/bin/true {true} ms, ratio {ratio} (goal 3.5)"
    _, other, other_ratio = compared("start to the drawn menu beside dialog")
    beside += (f"; dialog --menu {other} ms, ratio {other_ratio} (goal 1.3)" if dialog
               else "; dialog is not installed")
    rows.append(("start to the drawn menu on a terminal (`--no-title`, keys typed ahead)",
                 f"{own} ms", beside))
    own, true, ratio = compared("lumivant dof 50 1.8 22 120")
    rows.append(("`lumivant dof 50 1.8 22 120` on a terminal", f"{own} ms",
                 f"/bin/true {true} ms, ratio {ratio} (goal 2.5)"))
    silent, answering, ratio = compared("keys typed ahead to the menu, title on")
    rows.append(("keys typed ahead to the menu on a silent terminal", f"{silent} ms",
                 f"answering terminal {answering} ms, ratio {ratio} (goal 1.2)"))
    title, notice, ratio = compared("start to the drawn title in character cells")
    rows.append(("start to the drawn title in character cells", f"{title} ms",
                 f"notice with --no-title {notice} ms, ratio {ratio} (goal 1.5)"))
    cells = find(r"title bytes, character cells[^:]*: (\d+)", text)
    sixel = find(r"title bytes, sixel: (\d+)", text)
    registers = find(r"\((\d+) colour registers\)", text)
    kitty = find(r"title bytes, kitty: (\d+)", text)
    rows.append(("bytes to the drawn title: cells / sixel / kitty", f"{cells} / {sixel} / {kitty}",
                 f"sixel in {registers} colour registers (goals 4 registers, 120,000 and 10,000 "
                 "bytes)"))
    own = find(r"main menu: lumivant (\d+) KiB", text)
    other = find(r"dialog --menu (\d+) KiB", text, None)
    rows.append(("resident memory at the main menu", f"{own} KiB",
                 "goal 6 MiB" + (f"; dialog --menu {other} KiB" if other else "")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    args = parser.parse_args()
    rows = []
    with open(os.devnull, "w") as quiet:
        stdout = sys.stdout
        sys.stdout = quiet  # the measuring functions tell as they go; the table says it all
        try:
            format_number(args.build, rows)
            command_line(args.build, rows)
            program(args.build, rows)
        finally:
            sys.stdout = stdout
    terminal(args.build, rows)
    key_latency(args.build, rows)
    cups(args.build, rows)
    start(args.build, rows)
    rows.extend(measure_extended.rows(args.build))
    cpu = find(r"model name\s*:\s*(.*)", open("/proc/cpuinfo").read())
    print(f"Measured {time.strftime('%Y-%m-%d')} on {cpu}, {os.cpu_count()} processors, "
          f"{platform.system()} {platform.release()}:\n")
    print("| figure | measured | beside |")
    print("|---|---|---|")
    for figure, value, beside in rows:
        print(f"| {figure} | {value} | {beside} |")


if __name__ == "__main__":
    main()

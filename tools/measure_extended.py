"""The extended types side by side: each operation of the program's expressions and each
feature's computation with the build's own type (long double) and with the portable one, as
rows of the bench table. Runs build/bench/extended_bench and extended_bench_portable."""
import json
import os
import subprocess

# Benchmark name: what the row says.
FIGURES = (
    ("Add", "one addition"),
    ("Subtract", "one subtraction"),
    ("Multiply", "one multiplication"),
    ("Divide", "one division (Divide)"),
    ("SquareRoot", "one square root (SquareRoot)"),
    ("Store", "a division stored as a single (Store)"),
    ("FromSingle", "a single stored and widened again"),
    ("TwoToThe", "a quotient as a power of two (TwoToThe)"),
    ("ChartRows/1", "the nine rows of a depth-of-field chart"),
    ("ChartRows/3", "its 22 rows in third stops"),
    ("RequiredAperture", "the required aperture"),
    ("FlashTable", "the flash table of ten units"),
)


def medians(program):
    """Median nanoseconds per operation (per item where the benchmark counts items)."""
    out = subprocess.run([program, "--benchmark_format=json", "--benchmark_repetitions=3", "--benchmark_min_time=0.1",
                          "--benchmark_report_aggregates_only=true"],
                         capture_output=True, text=True, check=True).stdout
    times = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        name = run["run_name"].removeprefix("BM_")
        items = run.get("items_per_second")
        times[name] = 1e9 / items if items else run["real_time"]
    return times


def rows(build):
    native_program = f"{build}/bench/extended_bench"
    portable_program = f"{build}/bench/extended_bench_portable"
    if not (os.path.exists(native_program) and os.path.exists(portable_program)):
        return [("portable extended type", "not measured",
                 "needs a build whose long double is the x87 format")]
    native = medians(native_program)
    portable = medians(portable_program)
    table = []
    for name, figure in FIGURES:
        if name in native and name in portable:
            table.append((f"portable extended type: {figure}", f"{portable[name]:.2f} ns",
                          f"long double {native[name]:.2f} ns, ratio {portable[name] / native[name]:.1f}"))
    return table


if __name__ == "__main__":
    for figure, value, beside in rows("build"):
        print(f"| {figure} | {value} | {beside} |")

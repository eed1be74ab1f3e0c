#!/usr/bin/env bash
# Runs libFuzzer targets side by side for a fixed time and sums up what each did.
#   tools/run_fuzzers.sh BUILD_DIR SECONDS TARGET...
# Each target starts from its seed corpus fuzz/corpus/TARGET/ and keeps what it finds in
# BUILD_DIR/corpus/TARGET/ (the seeds in the repository are left alone); a crashing input is
# saved in BUILD_DIR/artifacts/. The exit status is 1 when any target failed.
set -uo pipefail
build_dir=$1
seconds=$2
shift 2

mkdir -p "$build_dir/logs" "$build_dir/artifacts"
pids=()
for target in "$@"; do
  mkdir -p "$build_dir/corpus/$target" "fuzz/corpus/$target"
  "$build_dir/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build_dir/artifacts/$target-" \
    "$build_dir/corpus/$target" "fuzz/corpus/$target" >"$build_dir/logs/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!pids[@]}"; do
  target=${*:i+1:1}
  log="$build_dir/logs/$target.log"
  if wait "${pids[$i]}"; then
    # The last status line: "#runs DONE cov: edges ft: features corp: units/size ... exec/s: n".
    line=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    coverage=$(sed -n 's/.* cov: \([0-9]*\) ft: \([0-9]*\) corp: \([0-9]*\).*/\1 edges, \2 features, corpus \3/p' <<<"$line")
    echo "fuzz $target: ${seconds} s, $runs runs, $per_second exec/s, $coverage"
  else
    status=1
    echo "fuzz $target: FAILED (log $log, input saved in $build_dir/artifacts/)"
    grep -E -A12 'property failed|ERROR: (AddressSanitizer|libFuzzer)|runtime error' "$log" | head -n 40
  fi
done
exit $status

#!/usr/bin/env bash
# Builds the checked-out commit twice, each time from a clean checkout in a folder of its own
# (of different names and depths), and compares: the programs and modules must be the same byte
# for byte, and so must the Debian packages, made with SOURCE_DATE_EPOCH set from the commit's
# date.
#   tools/check_reproducible.sh [JOBS]
# The exit status is 1 when anything differs.
set -euo pipefail
jobs=${1:-2}
source_dir=$(git rev-parse --show-toplevel 2>/dev/null) ||
  { echo "check_reproducible.sh: builds a commit, so it needs a git checkout"; exit 1; }
commit=$(git -C "$source_dir" rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The program and its package from a fresh checkout in folder $1 of the scratch folder.
build_in() {
  local dir=$scratch/$1
  git clone --quiet --no-checkout "$source_dir" "$dir"
  git -C "$dir" checkout --quiet "$commit"
  cmake -S "$dir" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DLUMIVANT_BENCH=OFF >"$dir.log" 2>&1
  cmake --build "$dir/build" -j "$jobs" >>"$dir.log" 2>&1
  (cd "$dir/build" && cpack -G DEB >>"$dir.log" 2>&1)
}

first=one
second=another/build-folder
mkdir -p "$scratch/another"
build_in "$first" & first_pid=$!
build_in "$second" & second_pid=$!
failed=0
wait "$first_pid" || { echo "build in $first failed:"; tail -n 20 "$scratch/$first.log"; failed=1; }
wait "$second_pid" || { echo "build in $second failed:"; tail -n 20 "$scratch/$second.log"; failed=1; }
[ "$failed" = 0 ] || exit 1

status=0
# The program, its modules and the package, as the first build made them.
compared=$(cd "$scratch/$first/build" && ls lumivant modules/*.so lumivant_*_*.deb 2>/dev/null)
for file in $compared; do
  if cmp "$scratch/$first/build/$file" "$scratch/$second/build/$file"; then
    echo "$file: the same in both builds ($(sha256sum <"$scratch/$first/build/$file" | cut -c1-16))"
  else
    status=1
  fi
done
exit "$status"

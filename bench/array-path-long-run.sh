#!/usr/bin/env bash
# Compares the library's batch calls on arrays with its single-element calls on seeded random
# elements of both tools, in an optimised build (bench/array_path_long_run.cpp: bits, faults and
# the count of domain-error reports), and prints per process the elements compared, the
# differences (there must be none) and how many the lanes left to the scalar path.
#
#   bench/array-path-long-run.sh [build-dir] [count] [processes] [seed]
#
# build-dir defaults to build/release (configured with the release preset when it is not yet);
# count to 1000000000 elements per tool, split over `processes` processes per tool (default 2,
# so 4 at once), each with its own seed from `seed` on. Not part of the tests: about a
# microsecond an element on a shared core. Exit status 1 when anything differs.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/release}"
count="${2:-1000000000}"
processes="${3:-2}"
seed="${4:-20270103}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake --preset release -B "$build_dir" -DVARNOSK_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build_dir" --target array_path_long_run -j2 >/dev/null

echo "array path against the element calls: $count elements per tool in $processes processes" \
     "per tool, seeds from $seed, build $build_dir"
start=$(date +%s)
pids=()
for tool in gps triangle; do
    for ((p = 0; p < processes; p++)); do
        share=$(( count / processes + (p < count % processes ? 1 : 0) ))
        "$build_dir/bench/array_path_long_run" "$tool" "$share" "$(( seed + p ))" &
        pids+=($!)
    done
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
echo "wall time: $(( $(date +%s) - start )) s, exit status $status"
exit "$status"

#!/usr/bin/env bash
# Runs the comparison of the product with the MPFR reference over ten million seeded cases in
# an optimised build and prints the counts. It takes a while: here about 85 s per million cases
# on a shared core.
#
#   bench/reference-long-run.sh [build-dir] [cases] [seed]
#
# build-dir defaults to build/release (configured with the release preset when it is not yet);
# cases to 10000000; seed to the one the ctest run uses. Exit status 1 when any case differs.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/release}"
cases="${2:-10000000}"
seed="${3:-20261215}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake --preset release -B "$build_dir" >/dev/null
fi
cmake --build "$build_dir" --target reference_differential -j2 >/dev/null

echo "reference comparison: $cases cases, seed $seed, build $build_dir"
start=$(date +%s)
status=0
"$build_dir/tests/reference/reference_differential" --cases "$cases" --seed "$seed" --show 20 ||
    status=$?
echo "wall time: $(( $(date +%s) - start )) s, exit status $status"
exit "$status"

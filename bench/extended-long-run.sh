#!/usr/bin/env bash
# Compares every operation of the software extended arithmetic with the x87 on sixty million
# seeded cases each (tests/extended, the case generator of arithmetic_cases.cpp: exponents at
# and near every limit, subnormals, zeros, infinities, NaNs, constructed ties and near-ties,
# random operands), in an optimised build on x86-64, and prints the count of differences per
# operation (there must be none). The quotients are compared a second time through the two-word
# division that processors without a DIV instruction take (the divisor's reciprocal), which an
# x86-64 build otherwise runs only at compile time.
#
#   bench/extended-long-run.sh [build-dir] [count] [seed]
#
# build-dir defaults to build/release (configured with the release preset when it is not yet);
# count to 60000000 per operation; seed to the one the ctest run uses. Exit status 1 when any
# result differs.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/release}"
count="${2:-60000000}"
seed="${3:-20261215}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake --preset release -B "$build_dir" >/dev/null
fi
cmake --build "$build_dir" --target arithmetic_comparison arithmetic_comparison_portable_division \
    -j2 >/dev/null

echo "extended arithmetic: $count cases per operation, seed $seed, build $build_dir"
start=$(date +%s)
status=0
"$build_dir/tests/extended/arithmetic_comparison" compare --cases "$count" --seed "$seed" ||
    status=$?
echo "the quotients again, through the two-word division of processors without DIV:"
"$build_dir/tests/extended/arithmetic_comparison_portable_division" compare --cases "$count" \
    --seed "$seed" --operation divide || status=$?
echo "wall time: $(( $(date +%s) - start )) s, exit status $status"
exit "$status"

#!/usr/bin/env bash
# Compares the sine, cosine, arctangent and arcsine of numeric/ with GNU MPFR's correctly
# rounded values on a hundred million seeded arguments each (tests/functions, the families of
# argument_families.cpp), in an optimised build, and prints the counts per function and family:
# differences (there must be none) and how many arguments the accurate path decided.
#
#   bench/functions-long-run.sh [build-dir] [count] [seed]
#
# build-dir defaults to build/release (configured with the release preset when it is not yet);
# count to 100000000 per function; seed to the one the ctest run uses. The four functions run
# one after another; here about 15 minutes in all on a shared core. Exit status 1 when any
# value differs.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/release}"
count="${2:-100000000}"
seed="${3:-20261215}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake --preset release -B "$build_dir" >/dev/null
fi
cmake --build "$build_dir" --target function_comparison -j2 >/dev/null

echo "function comparison: $count arguments per function, seed $seed, build $build_dir"
start=$(date +%s)
status=0
"$build_dir/tests/functions/function_comparison" --count "$count" --seed "$seed" --show 20 ||
    status=$?
echo "wall time: $(( $(date +%s) - start )) s, exit status $status"
exit "$status"

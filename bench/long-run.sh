#!/usr/bin/env bash
# The long comparisons, far beyond what the ctest run does, in an optimised build; each prints
# its counts and exits with status 1 when any result differs (there must be none).
#
#   bench/long-run.sh extended  [build-dir] [count] [seed]
#   bench/long-run.sh functions [build-dir] [count] [seed]
#   bench/long-run.sh reference [build-dir] [count] [seed]
#   bench/long-run.sh array     [build-dir] [count] [seed] [processes]
#
# extended: every operation of the software extended arithmetic against the x87 on 60,000,000
#   seeded cases each by default (tests/extended, the case generator of arithmetic_cases.cpp:
#   exponents at and near every limit, subnormals, zeros, infinities, NaNs, constructed ties and
#   near-ties, random operands), on x86-64, with the count of differences per operation. The
#   quotients are compared a second time through the two-word division that processors without
#   a DIV instruction take (the divisor's reciprocal), which an x86-64 build otherwise runs only
#   at compile time.
# functions: the sine, cosine, arctangent and arcsine of numeric/ against GNU MPFR's correctly
#   rounded values on 100,000,000 seeded arguments each by default (tests/functions, the
#   families of argument_families.cpp), with the counts per function and family: differences
#   and how many arguments the accurate path decided. The four run one after another; here
#   about 15 minutes in all on a shared core.
# reference: the product against the MPFR reference over 10,000,000 seeded cases by default;
#   here about 85 s per million cases on a shared core.
# array: the library's batch calls on arrays against its single-element calls on 1,000,000,000
#   seeded random elements of each tool by default (bench/array_path_long_run.cpp: bits, faults
#   and the count of domain-error reports), split over `processes` processes per tool (default
#   4, so 8 at once), each with its own seed from `seed` on; per process the elements compared,
#   the differences and how many the lanes left to the scalar path. About a microsecond an
#   element on a shared core: 10^9 per tool in about 4 minutes on 8 cores.
#
# build-dir defaults to build/release (configured with the release preset when it is not yet);
# seed to the one the ctest run uses.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: bench/long-run.sh extended|functions|reference|array [build-dir] [count] [seed]"
which="${1:?$usage}"
case "$which" in
    extended)
        default_count=60000000
        targets=(arithmetic_comparison arithmetic_comparison_portable_division)
        ;;
    functions)
        default_count=100000000
        targets=(function_comparison)
        ;;
    reference)
        default_count=10000000
        targets=(reference_differential)
        ;;
    array)
        default_count=1000000000
        targets=(array_path_long_run)
        ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
build_dir="${2:-build/release}"
count="${3:-$default_count}"
seed="${4:-20261215}"

processes="${5:-4}"

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake --preset release -B "$build_dir" >/dev/null
fi

cmake --build "$build_dir" --target "${targets[@]}" -j2 >/dev/null

start=$(date +%s)
status=0
case "$which" in
    extended)
        echo "extended arithmetic: $count cases per operation, seed $seed, build $build_dir"
        "$build_dir/tests/extended/arithmetic_comparison" compare --cases "$count" \
            --seed "$seed" || status=$?
        echo "the quotients again, through the two-word division of processors without DIV:"
        "$build_dir/tests/extended/arithmetic_comparison_portable_division" compare \
            --cases "$count" --seed "$seed" --operation divide || status=$?
        ;;
    functions)
        echo "function comparison: $count arguments per function, seed $seed, build $build_dir"
        "$build_dir/tests/functions/function_comparison" --count "$count" --seed "$seed" \
            --show 20 || status=$?
        ;;
    reference)
        echo "reference comparison: $count cases, seed $seed, build $build_dir"
        "$build_dir/tests/reference/reference_differential" --cases "$count" --seed "$seed" \
            --show 20 || status=$?
        ;;
    array)
        echo "array path against the element calls: $count elements per tool in $processes" \
             "processes per tool, seeds from $seed, build $build_dir"
        pids=()
        for tool in gps triangle; do
            for ((p = 0; p < processes; p++)); do
                share=$(( count / processes + (p < count % processes ? 1 : 0) ))
                "$build_dir/bench/array_path_long_run" "$tool" "$share" "$(( seed + p ))" &
                pids+=($!)
            done
        done
        for pid in "${pids[@]}"; do
            wait "$pid" || status=1
        done
        ;;
esac
echo "wall time: $(( $(date +%s) - start )) s, exit status $status"
exit "$status"

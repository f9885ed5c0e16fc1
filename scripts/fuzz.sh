#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer and the address and
# undefined-behaviour sanitizers in build/fuzz, runs each over its corpus, and keeps every input
# that broke a property or crashed as a regression file in tests/fuzz/regressions/<target>/,
# where the corpus replay of every ctest run picks it up.
#
#   scripts/fuzz.sh [seconds-per-target] [target...]
#
# Targets: number_entry number_display line_reader batch degrees_minutes_seconds (all by
# default). FUZZ_PARALLEL sets how
# many run at once (default 1). Logs go to build/fuzz/logs/<target>.log; the corpus that a run
# grows stays in build/fuzz/corpus/<target>/ for the next run. Exits 1 when a run found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(number_entry number_display line_reader batch degrees_minutes_seconds)
fi
parallel=${FUZZ_PARALLEL:-1}
build=build/fuzz

# What configuring the project needs, then clang with its sanitizer and libFuzzer runtimes.
scripts/install-deps.sh test
missing=()
for package in clang libclang-rt-14-dev; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

# Every library is instrumented for coverage and the sanitizers; only the fuzz binaries link
# libFuzzer's main.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DVARNOSK_FUZZ=ON -DVARNOSK_BUILD_WINDOW=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

# Longer inputs where the code has longer paths: lines that straddle the reader's 64 KiB reads.
max_len_of() {
    case "$1" in
        line_reader) echo 200000 ;;
        batch) echo 16384 ;;
        *) echo 4096 ;;
    esac
}

run_target() {
    local target=$1
    local corpus=$build/corpus/$target artifacts=$build/artifacts/$target/
    local seeds=tests/fuzz/corpus/$target regressions=tests/fuzz/regressions/$target
    mkdir -p "$corpus" "$artifacts" "$build/logs"
    local inputs=("$corpus" "$seeds")
    [ -d "$regressions" ] && inputs+=("$regressions")
    # A run stops at its first crash; the status is read from the artifacts below.
    "$build/tests/fuzz/fuzz_$target" "${inputs[@]}" -max_total_time="$seconds" \
        -max_len="$(max_len_of "$target")" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts" -print_final_stats=1 >"$build/logs/$target.log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
    rm -rf "$build/artifacts/$target"
    echo "fuzzing $target for ${seconds}s"
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

found=0
printf '%-16s %12s %10s %8s %8s %8s %s\n' target executions exec/s cov ft corpus crashes
for target in "${targets[@]}"; do
    log=$build/logs/$target.log
    stat() { grep -o "^stat::$1: *[0-9]*" "$log" | grep -o '[0-9]*$' || echo '?'; }
    last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1)
    field() { echo "$last" | grep -o "$1: [0-9]*" | grep -o '[0-9]*$' || echo '?'; }
    crashes=()
    for artifact in "$build/artifacts/$target"/*; do
        [ -e "$artifact" ] || continue
        mkdir -p "tests/fuzz/regressions/$target"
        cp "$artifact" "tests/fuzz/regressions/$target/"
        crashes+=("tests/fuzz/regressions/$target/$(basename "$artifact")")
        found=1
    done
    printf '%-16s %12s %10s %8s %8s %8s %s\n' "$target" "$(stat number_of_executed_units)" \
        "$(stat average_exec_per_sec)" "$(field cov)" "$(field ft)" "$(field corp | head -1)" \
        "${crashes[*]:-none}"
done
exit "$found"

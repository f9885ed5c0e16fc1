#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs every test with ctest: first the normal
# build, then the same tests with the extended format computed by our own software arithmetic
# (checked against the x87), then under the address and undefined-behaviour sanitizers, then the
# Windows programs and installer, cross-built with MinGW-w64 and tested under Wine, then the web
# page and the Node command, built with emscripten and tested in headless Chromium and Node, then
# the aarch64 programs, cross-built and tested under qemu-user.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test

presets=(default software-extended asan windows web aarch64)
if [ "$(dpkg --print-architecture)" != amd64 ]; then
    # Without an x87 the default build computes with the software type already, and the Windows
    # and aarch64 builds are cross-built and tested on x86-64.
    presets=(default asan web)
fi
for preset in "${presets[@]}"; do
    echo "=== $preset build ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

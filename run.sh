#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the optimised program and starts its window.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh run
cmake --preset release -DVARNOSK_BUILD_TESTS=OFF -DVARNOSK_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the window on; use build/release/cli/varnosk-calc to compute without one." >&2
    exit 1
fi
if [ ! -x build/release/app/varnosk ]; then
    echo "The window is not built yet; use build/release/cli/varnosk-calc meanwhile." >&2
    exit 1
fi
exec build/release/app/varnosk

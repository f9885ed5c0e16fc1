#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the optimised program and starts its window.
#   ./run.sh --web [PORT]   builds the web page instead and serves it on 127.0.0.1 (port 8017)
set -euo pipefail
cd "$(dirname "$0")"

if [ "${1:-}" = "--web" ]; then
    scripts/install-deps.sh web
    cmake --preset web -DVARNOSK_BUILD_TESTS=OFF >/dev/null
    cmake --build --preset web --target varnosk_site
    port="${2:-8017}"
    echo "Varnosk in the browser: http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
fi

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

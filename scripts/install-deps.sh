#!/usr/bin/env bash
# Installs with apt-get whatever of the project's Debian 12 packages is missing.
#   scripts/install-deps.sh run    what building and starting the program needs
#   scripts/install-deps.sh web    what building the web page and the Node command needs
#   scripts/install-deps.sh python what building the Python module with pip and running it with
#                                  pandas and Dask needs
#   scripts/install-deps.sh test   all of that, plus what the tests need
set -euo pipefail

run_packages=(cmake make g++ libhwy-dev qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core)
# The Windows build: MinGW-w64, NSIS, Wine with its fonts and the X libraries that its display
# driver loads at run time (recommended, so not pulled in by --no-install-recommends).
windows_test_packages=(g++-mingw-w64-x86-64-posix nsis wine wine64 fonts-wine libxrender1 libxrandr2
                       libxi6 libxcursor1 libxcomposite1 libxinerama1 libxfixes3 libxxf86vm1)
# The web page and the Node command: emscripten, the parser its optimiser runs on, the font the
# page's font is cut from and what cuts it; the page's tests drive Chromium.
web_packages=(emscripten node-acorn fonts-liberation2 python3-fonttools python3-brotli)
web_test_packages=(chromium chromium-driver python3-selenium)
# The aarch64 build: Debian's cross compiler and libraries, its tests under qemu-user.
aarch64_test_packages=(g++-aarch64-linux-gnu libc6-dev-arm64-cross libstdc++-12-dev-arm64-cross
                       qemu-user)
# The sanitizer preset builds with Clang; its sanitizer runtimes are only a recommendation of it.
clang_test_packages=(clang libclang-rt-14-dev)
# The window tests run in DejaVu Sans alone and again beside Liberation Sans, which most desktops
# have and the window prefers.
font_test_packages=(fonts-liberation)
# The Python module and its tests: pybind11 and Python's headers to build it, numpy and pandas to
# run it, Dask on a local cluster, pytest and hypothesis; build, venv, pip, setuptools and wheel
# for the wheel and `pip install .`; pkgconf for the library's pkg-config file.
python_packages=(libhwy-dev pybind11-dev python3-dev python3-numpy python3-pandas python3-dask
                 python3-distributed python3-venv python3-pip python3-setuptools python3-wheel)
python_test_packages=("${python_packages[@]}" python3-pytest python3-hypothesis python3-build
                      python3-xarray python3-mypy python3-pyproj
                      pkgconf)
test_packages=(libgtest-dev libgmock-dev locales libmpfr-dev libgmp-dev xvfb openbox xdotool xclip
               x11-utils wmctrl xauth python3 dbus-daemon libglib2.0-bin at-spi2-core dpkg-dev file
               lintian appstream desktop-file-utils groff-base man-db "${web_packages[@]}"
               "${web_test_packages[@]}" "${clang_test_packages[@]}" "${font_test_packages[@]}"
               "${python_test_packages[@]}")
# The Windows and aarch64 builds are cross-built and tested on x86-64 machines only (test.sh).
if [ "$(dpkg --print-architecture)" = amd64 ]; then
    test_packages+=("${windows_test_packages[@]}" "${aarch64_test_packages[@]}")
fi

case "${1:-run}" in
    run) wanted=("${run_packages[@]}") ;;
    web) wanted=("${run_packages[@]}" "${web_packages[@]}") ;;
    python) wanted=(cmake make g++ "${python_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [run|web|python|test]" >&2; exit 2 ;;
esac
# The page's tests install axe-core and Lighthouse with npm. A Node.js that brings its own npm
# (the nodejs package of NodeSource, for one) provides it, and Debian's npm would conflict with it.
if [ "${1:-run}" = test ] && ! command -v npm >/dev/null; then
    wanted+=(npm)
fi

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"

#!/usr/bin/env bash
# Installs with apt-get whatever of the project's Debian 12 packages is missing.
#   scripts/install-deps.sh run    what building and starting the program needs
#   scripts/install-deps.sh test   that, plus what the tests need
set -euo pipefail

run_packages=(cmake make g++ qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core)
# The Windows build: MinGW-w64, NSIS, Wine with its fonts and the X libraries that its display
# driver loads at run time (recommended, so not pulled in by --no-install-recommends).
windows_test_packages=(g++-mingw-w64-x86-64-posix nsis wine wine64 fonts-wine libxrender1 libxrandr2
                       libxi6 libxcursor1 libxcomposite1 libxinerama1 libxfixes3 libxxf86vm1)
# The sanitizer preset builds with Clang; its sanitizer runtimes are only a recommendation of it.
clang_test_packages=(clang libclang-rt-14-dev)
# The window tests run in DejaVu Sans alone and again beside Liberation Sans, which most desktops
# have and the window prefers.
font_test_packages=(fonts-liberation)
test_packages=(libgtest-dev libgmock-dev locales libmpfr-dev libgmp-dev xvfb openbox xdotool xclip
               x11-utils wmctrl xauth python3 dbus-daemon libglib2.0-bin at-spi2-core dpkg-dev file
               lintian appstream desktop-file-utils groff-base man-db "${windows_test_packages[@]}"
               "${clang_test_packages[@]}" "${font_test_packages[@]}")

case "${1:-run}" in
    run) wanted=("${run_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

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

#!/usr/bin/env bash
# Makes the Debian package of a build tree into a folder of its own, for the package tests.
#   build_package.sh CPACK BUILD_DIR FOLDER PACKAGE
set -euo pipefail
cpack=$1
build_dir=$2
folder=$3
package=$4

rm -rf "$folder"
mkdir -p "$folder"
if ! "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$folder" >"$folder/cpack.log" 2>&1; then
    cat "$folder/cpack.log"
    echo "FAIL: cpack -G DEB failed"
    exit 1
fi
if [ ! -f "$package" ]; then
    echo "FAIL: no $(basename "$package"); cpack made: $(cd "$folder" && ls ./*.deb 2>/dev/null)"
    exit 1
fi
echo "$(basename "$package"): $(stat -c %s "$package") bytes"

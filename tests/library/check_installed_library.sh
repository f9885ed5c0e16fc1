#!/usr/bin/env bash
# The library as a user's own project gets it: `cmake --install --component dev` into a scratch
# prefix, then the example of examples/ built against that prefix alone, once as a CMake project
# (find_package(Varnosk)) and once by hand with pkg-config, each run and its output compared.
#   check_installed_library.sh CMAKE BUILD_DIR EXAMPLES_DIR WORK CXX LIBDIR
set -euo pipefail
cmake=$1
build_dir=$2
examples=$3
work=$4
cxx=$5
libdir=$6   # lib, or Debian's multiarch lib/x86_64-linux-gnu

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
"$cmake" --install "$build_dir" --component dev --prefix "$prefix" >"$work/install.log" ||
    fail "cmake --install: $(cat "$work/install.log")"

installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sed 's|VarnoskTargets-[a-z]*\.cmake|VarnoskTargets-CONFIG.cmake|' | sort)
expected=$(sort <<LIST
include/varnosk/domain_error_hook.h
include/varnosk/exceptions.h
include/varnosk/varnosk.h
$libdir/cmake/Varnosk/VarnoskConfig.cmake
$libdir/cmake/Varnosk/VarnoskConfigVersion.cmake
$libdir/cmake/Varnosk/VarnoskTargets-CONFIG.cmake
$libdir/cmake/Varnosk/VarnoskTargets.cmake
$libdir/libvarnosk.a
$libdir/pkgconfig/varnosk.pc
share/doc/libvarnosk-dev/changelog.Debian.gz
share/doc/libvarnosk-dev/copyright
share/lintian/overrides/libvarnosk-dev
LIST
)
[ "$installed" = "$expected" ] || fail "installed files:"$'\n'"$installed"$'\n'"expected:"$'\n'"$expected"

want=$(cat <<'OUTPUT'
gps texts: 1119.7950070891 172.801392194187
triangle: 38.650249457423 116.030345875717 53.9696541242827
reported: asin: DOMAIN error
EInvalidOp: Invalid floating point operation
failed: 'abc' is not a valid floating point value
one degree of latitude from the equator and from 89 degrees north: 111319.488894368 m, 111319.488894367 m
OUTPUT
)

# A CMake project of its own; warnings of the public header stop the build.
"$cmake" -S "$examples" -B "$work/cmake-project" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" \
    >"$work/configure.log" 2>&1 || fail "configuring the example: $(cat "$work/configure.log")"
"$cmake" --build "$work/cmake-project" >"$work/build.log" 2>&1 ||
    fail "building the example: $(cat "$work/build.log")"
got=$("$work/cmake-project/varnosk_example")
[ "$got" = "$want" ] || fail "the CMake-built example printed:"$'\n'"$got"

# By hand, with what pkg-config says, in C++17: the public header asks no more of a compiler.
export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
flags=$(pkg-config --cflags varnosk)
libs=$(pkg-config --libs varnosk)
"$cxx" -std=c++17 -Wall -Wextra -Werror $flags "$examples/varnosk_example.cpp" $libs \
    -o "$work/by-hand" || fail "building the example with pkg-config's flags: $flags $libs"
got=$("$work/by-hand")
[ "$got" = "$want" ] || fail "the example built with pkg-config printed:"$'\n'"$got"
echo "installed: $(wc -l <<<"$installed") files; the example built with CMake and with pkg-config ($libs) prints the window's digits"

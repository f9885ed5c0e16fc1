#!/usr/bin/env bash
# Checks the packages for other programs, as check_package.sh checks the programs' package: their
# control fields and files, then a real dpkg install into a scratch root (nothing of the system
# touched), where the example program builds against the installed library with pkg-config and
# Debian's python3 imports the installed module and computes; removing them takes every file
# away again.
#   check_library_packages.sh VERSION EXAMPLE DEV_PACKAGE [PYTHON_PACKAGE]
set -euo pipefail
version=$1
example=$2
dev=$3
python=${4:-}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
field() { dpkg-deb -f "$1" "$2"; }
has_files() {
    local deb=$1
    shift
    local contents
    contents=$(dpkg-deb -c "$deb")
    for path in "$@"; do
        grep -Eq " \./$path\$" <<<"$contents" || fail "$(basename "$deb") lacks /$path"
    done
    owners=$(awk '{print $2}' <<<"$contents" | sort -u)
    [ "$owners" = root/root ] || fail "$(basename "$deb"): owners other than root/root: $owners"
}

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
[ "$(field "$dev" Package)" = libvarnosk-dev ] || fail "package name $(field "$dev" Package)"
[ "$(field "$dev" Version)" = "$version" ] || fail "version $(field "$dev" Version)"
[ "$(field "$dev" Section)" = libdevel ] || fail "section $(field "$dev" Section)"
has_files "$dev" usr/include/varnosk/varnosk.h usr/include/varnosk/exceptions.h \
    usr/include/varnosk/domain_error_hook.h \
    "usr/lib/$multiarch/libvarnosk.a" "usr/lib/$multiarch/pkgconfig/varnosk.pc" \
    "usr/lib/$multiarch/cmake/Varnosk/VarnoskConfig.cmake" \
    usr/share/doc/libvarnosk-dev/copyright usr/share/doc/libvarnosk-dev/changelog.Debian.gz
debs=("$dev")
if [ -n "$python" ]; then
    [ "$(field "$python" Package)" = python3-varnosk ] || fail "package name $(field "$python" Package)"
    [ "$(field "$python" Section)" = python ] || fail "section $(field "$python" Section)"
    depends=$(field "$python" Depends)
    for needed in python3-numpy "python3 (>= " libstdc++6; do
        [[ ", $depends" == *", $needed"* ]] || fail "python3-varnosk's Depends lacks $needed: $depends"
    done
    has_files "$python" usr/lib/python3/dist-packages/varnosk/__init__.py \
        usr/lib/python3/dist-packages/varnosk/__init__.pyi \
        usr/lib/python3/dist-packages/varnosk/py.typed \
        'usr/lib/python3/dist-packages/varnosk/_varnosk\.cpython-[0-9]+-[a-z0-9_]+-linux-gnu\.so' \
        usr/share/doc/python3-varnosk/copyright
    debs+=("$python")
fi

# shellcheck source=scratch_root.sh
source "$(dirname "$0")/scratch_root.sh"
run_dpkg --install "${debs[@]}"

export PKG_CONFIG_PATH=$root/usr/lib/$multiarch/pkgconfig
# shellcheck disable=SC2046
g++ -std=c++17 $(pkg-config --cflags varnosk) "$example" $(pkg-config --libs varnosk) \
    -o "$scratch/example" || fail "the example does not build against the installed library"
"$scratch/example" | grep -q '^gps texts: 1119.7950070891 172.801392194187$' ||
    fail "the example printed: $("$scratch/example")"
if [ -n "$python" ]; then
    PYTHONPATH=$root/usr/lib/python3/dist-packages PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c "
import varnosk
assert varnosk.__file__.startswith('$root'), varnosk.__file__
texts = varnosk.text(varnosk.triangle('200', '180', '10'))
assert texts.tolist() == ['38.650249457423', '116.030345875717', '53.9696541242827'], texts
" || fail "Debian's python3 cannot use the installed module"
fi

run_dpkg --purge libvarnosk-dev ${python:+python3-varnosk}
left=$(cd "$root" && find . -path ./var -prune -o ! -type d -print)
[ -z "$left" ] || fail "removing the packages left: $left"
echo "$(for deb in "${debs[@]}"; do basename "$deb"; done | tr '\n' ' ')installed, used and removed"

#!/usr/bin/env bash
# Makes the Debian package of a build tree in a scratch folder and checks what a user gets from
# it: both programs, the desktop entry and the icon, the Qt runtime among the dependencies, and a
# packaged varnosk-calc that computes.
#   check_package.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1
build_dir=$2
version=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

if ! "$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    fail "cpack -G DEB failed"
fi
deb="$scratch/varnosk_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(cd "$scratch" && ls ./*.deb 2>/dev/null)"

[ "$(dpkg-deb -f "$deb" Package)" = varnosk ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed: $depends"
done

contents=$(dpkg-deb -c "$deb")
for path in usr/bin/varnosk usr/bin/varnosk-calc usr/share/applications/varnosk.desktop \
    usr/share/icons/hicolor/scalable/apps/varnosk.svg; do
    grep -q " \./$path\$" <<<"$contents" || fail "the package lacks /$path"
done
for program in usr/bin/varnosk usr/bin/varnosk-calc; do
    grep " \./$program\$" <<<"$contents" | grep -q '^-rwxr-xr-x' || fail "/$program is not executable"
done

dpkg-deb -x "$deb" "$scratch/root"
grep -Eq '^Exec=varnosk( |$)' "$scratch/root/usr/share/applications/varnosk.desktop" ||
    fail "the desktop entry does not start varnosk"
result=$(LC_ALL=C "$scratch/root/usr/bin/varnosk-calc" gps 22.53458 113.920587 22.5246 113.92195167)
[ "$result" = $'1119.7950070891\t172.801392194187' ] || fail "packaged varnosk-calc printed '$result'"

echo "$(basename "$deb"): $(wc -l <<<"$contents") entries; Depends: $depends"

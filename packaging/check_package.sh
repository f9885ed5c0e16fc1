#!/usr/bin/env bash
# Checks what a user gets from the Debian package: its control fields and dependencies, every
# file where Debian puts it with the right modes, and then a real dpkg install into a scratch
# root (a database of its own, nothing of the system touched): the programs compute, the manual
# pages open, and removing the package takes every file away again.
#   check_package.sh PACKAGE VERSION
set -euo pipefail
deb=$1
version=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = varnosk ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version)"
[ "$(field Section)" = math ] || fail "section $(field Section)"
[ -n "$(field Homepage)" ] || fail "no Homepage field"
depends=$(field Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-qpa-plugins; do
    [[ ", $depends," == *", $needed "* || ", $depends," == *", $needed,"* ]] ||
        fail "Depends lacks $needed: $depends"
done

# Where Debian puts each file; the manual pages and the changelog compressed.
files=(usr/bin/varnosk usr/bin/varnosk-calc
    usr/share/man/man1/varnosk.1.gz usr/share/man/man1/varnosk-calc.1.gz
    usr/share/applications/io.github.varnosk.varnosk.desktop
    usr/share/metainfo/io.github.varnosk.varnosk.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/varnosk.svg
    usr/share/doc/varnosk/copyright usr/share/doc/varnosk/changelog.Debian.gz)
contents=$(dpkg-deb -c "$deb")
for path in "${files[@]}"; do
    grep -q " \./$path\$" <<<"$contents" || fail "the package lacks /$path"
done
unexpected=$(grep -v '^-' <<<"$contents" | grep -v '^d' || true)
[ -z "$unexpected" ] || fail "entries that are neither files nor folders: $unexpected"
owners=$(awk '{print $2}' <<<"$contents" | sort -u)
[ "$owners" = root/root ] || fail "owners other than root/root: $owners"
while read -r mode _ _ _ _ path; do
    case "$path" in
        */) wanted=drwxr-xr-x ;;
        ./usr/bin/*) wanted=-rwxr-xr-x ;;
        *) wanted=-rw-r--r-- ;;
    esac
    [ "$mode" = "$wanted" ] || fail "$path has mode $mode, not $wanted"
done <<<"$contents"

# A real install into a scratch root.
# shellcheck source=scratch_root.sh
source "$(dirname "$0")/scratch_root.sh"
run_dpkg --install "$deb"
for path in "${files[@]}"; do
    [ -f "$root/$path" ] || fail "dpkg did not install /$path"
done
grep -Eq '^Exec=varnosk( |$)' "$root/usr/share/applications/io.github.varnosk.varnosk.desktop" ||
    fail "the desktop entry does not start varnosk"
result=$(LC_ALL=C "$root/usr/bin/varnosk-calc" gps 22.53458 113.920587 22.5246 113.92195167)
[ "$result" = $'1119.7950070891\t172.801392194187' ] || fail "installed varnosk-calc printed '$result'"
for page in varnosk varnosk-calc; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>/dev/null |
        grep -q "^NAME" || fail "man cannot show the installed $page(1)"
done
gzip -t "$root/usr/share/doc/varnosk/changelog.Debian.gz" || fail "the changelog is no gzip file"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$root/usr/share/doc/varnosk/copyright" || fail "the copyright file is not machine-readable"

run_dpkg --purge varnosk
left=$(cd "$root" && find . -path ./var -prune -o ! -type d -print)
[ -z "$left" ] || fail "removing the package left: $left"
[ ! -e "$root/var/lib/dpkg/info/varnosk.list" ] || fail "dpkg still lists the package"

echo "$(basename "$deb"): $(wc -l <<<"$contents") entries, installed and removed; Depends: $depends"

#!/usr/bin/env bash
# Checks what a desktop and a software centre read about the program: the desktop entry and the
# AppStream metadata pass their validators with nothing to report, and they agree with each
# other and with the repository.
#   check_desktop_metadata.sh DESKTOP_FILE METAINFO_FILE SOURCE_DIR
set -euo pipefail
desktop=$1
metainfo=$2
source_dir=$3
fail() {
    echo "FAIL: $*"
    exit 1
}

desktop-file-validate "$desktop" || fail "desktop-file-validate reports the above"
# --strict fails on anything but pedantic hints, which are shown all the same.
appstreamcli validate --no-net --strict --pedantic "$metainfo" || fail "appstreamcli reports the above"

id=$(basename "$metainfo" .metainfo.xml)
[ "$(basename "$desktop")" = "$id.desktop" ] || fail "the desktop entry is not named $id.desktop"
tag() {  # the texts of an element of the metadata, one a line
    grep -o "<$1[^>]*>[^<]*</$1>" "$metainfo" | sed 's/<[^>]*>//g'
}
[ "$(tag id)" = "$id" ] || fail "the metadata's id is $(tag id), its file name says $id"
[ "$(tag launchable)" = "$id.desktop" ] || fail "the metadata launches $(tag launchable)"
[ "$(tag binary | sort | tr '\n' ' ')" = "varnosk varnosk-calc " ] ||
    fail "the metadata provides $(tag binary | tr '\n' ' ')"
grep -qx 'Exec=varnosk' "$desktop" || fail "the desktop entry does not start varnosk"
for image in $(tag image); do
    [ -f "$source_dir/docs/${image##*/docs/}" ] || fail "the screenshot $image is not in docs/"
done
echo "$(basename "$desktop") and $(basename "$metainfo"): valid"

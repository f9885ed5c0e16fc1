#!/usr/bin/env bash
# Formats a manual page as man shows it and as lintian checks it, and fails on any warning:
# an unknown macro, a line that cannot be broken, a character that has no glyph.
#   check_manual_page.sh PAGE
set -euo pipefail
page=$1

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1 >/dev/null)
warnings+=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" \
    2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "FAIL: $page:"
    echo "$warnings"
    exit 1
fi
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    grep -q "^$section\$" <<<"$text" || { echo "FAIL: $page has no $section section"; exit 1; }
done
echo "$page: $(wc -l <<<"$text") lines, no warnings"

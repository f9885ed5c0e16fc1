#!/usr/bin/env bash
# Runs lintian on packages and fails on any error or warning. Informational tags are shown but
# pass: several of them (such as the hardening flags that Debian's own build adds) only apply to
# packages built from a Debian source package.
#   lintian_package.sh PACKAGE...
set -euo pipefail

if ! command -v lintian >/dev/null; then
    echo "FAIL: lintian is not installed (scripts/install-deps.sh test installs it)"
    exit 1
fi
if ! lintian --fail-on error,warning --display-info --tag-display-limit 0 "$@"; then
    echo "FAIL: lintian reports the errors or warnings above"
    exit 1
fi
for package in "$@"; do
    echo "$(basename "$package"): lintian reports no error and no warning"
done

#!/bin/sh
# Runs a Windows program of the build under the tests' Wine session (wine_session.py start).
#   wine-run.sh SESSION_DIR PROGRAM [ARGUMENT...]
# The exit code is the program's.
set -eu
session=$1
shift
if [ ! -f "$session/environment" ]; then
    echo "wine-run.sh: no Wine session in $session; the test windows.session.start makes one" >&2
    exit 1
fi
. "$session/environment"
exec wine "$@"

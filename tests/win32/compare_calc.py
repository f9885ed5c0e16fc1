#!/usr/bin/env python3
"""varnosk-calc.exe under Wine against the Linux varnosk-calc, line for line.

usage: compare_calc.py --session DIR --windows-calc EXE --linux-calc PROGRAM
                       --case-writer PROGRAM --work DIR [--cases N] [--seed S]

tests/support/calc_comparison.py says what both programs run. The Windows program must end every
line it writes, on standard output and on standard error, with CRLF; with those CRs taken out it
must write the same bytes and exit with the same code as the Linux one, the sentences of the help
text that differ on purpose aside. On Windows the comma cases run with the user's decimal symbol
set to "," as the Region settings set it. A decimal symbol of two characters on Windows, like a
Linux locale without a one-byte separator, falls back to ".".
"""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import calc_comparison  # noqa: E402
from calc_comparison import Failure as ComparisonFailure  # noqa: E402
from wine_session import Failure, load_environment, set_decimal_separator  # noqa: E402

# The ANSI code page of the tests' Wine session.
ANSI_CODE_PAGE = "cp1252"

# The help text's sentences that differ on purpose (cli/help_notes*.cpp): Linux's, Windows'.
HELP_DIFFERENCES = [
    (b"The decimal separator follows LC_ALL, LC_NUMERIC or LANG.",
     b"The decimal separator is the user's (Region settings)."),
    (b"The manual page varnosk-calc(1) says more.\n", b""),
]


def in_utf8(line):
    """A line of the Windows program in UTF-8, as the Linux one writes it. The program writes
    its arguments back in the ANSI code page, as Windows programs do (the session's is
    Windows-1252), and JSON and the texts of a UTF-8 file in UTF-8."""
    try:
        line.decode("utf-8")
        return line
    except UnicodeDecodeError:
        return line.decode(ANSI_CODE_PAGE).encode("utf-8")


def without_crs(windows_bytes, stream, name):
    """The Windows output with its CRLF line ends made LF and each line in UTF-8; fails on a line
    end without its CR."""
    bare = windows_bytes.count(b"\n") - windows_bytes.count(b"\r\n")
    if bare:
        raise ComparisonFailure(f"{name}: {bare} line(s) on standard {stream} end in LF without CR")
    return b"\n".join(in_utf8(line) for line in windows_bytes.replace(b"\r\n", b"\n").split(b"\n"))


def with_windows_help(linux_bytes):
    for linux_sentence, windows_sentence in HELP_DIFFERENCES:
        linux_bytes = linux_bytes.replace(linux_sentence, windows_sentence)
    return linux_bytes


def main():
    parser = argparse.ArgumentParser()
    for option in ("--session", "--windows-calc", "--linux-calc", "--case-writer", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--cases", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=20261215)
    args = parser.parse_args()

    wine_env = load_environment(args.session)
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    linux_envs = calc_comparison.linux_environments(work)
    runs = calc_comparison.planned_runs(
        args.case_writer, args.cases, args.seed, work,
        [("a decimal symbol of two characters", ["triangle", "200.5", "180", "10"], None, "::")])
    windows_separator = "."

    def run_windows(argv, stdin_path, separator, file_name):
        nonlocal windows_separator
        if separator != windows_separator:
            set_decimal_separator(wine_env, separator)
            windows_separator = separator
        env = wine_env
        if any(not word.isascii() for word in argv):
            # Wine reads a command line by the Unix locale's character set, and under "C" it has
            # no degree sign: under a UTF-8 locale of the same Windows locale (en-US) the program
            # gets its arguments as a Windows user's typing gives them, in the ANSI code page.
            env = dict(wine_env, LC_ALL="C.UTF-8")
        return calc_comparison.run_program(["wine", args.windows_calc] + argv, env, stdin_path,
                                           work, file_name + ".windows")

    try:
        failed = calc_comparison.compare_all(
            runs, args.linux_calc, lambda separator: linux_envs.get(separator, linux_envs["."]),
            run_windows, "Windows", without_crs, work, with_windows_help)
    finally:
        set_decimal_separator(wine_env, ".")
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failure, ComparisonFailure, OSError, subprocess.SubprocessError) as failure:
        print(f"compare_calc.py: {failure}", file=sys.stderr)
        sys.exit(1)

#!/usr/bin/env python3
"""Another build of varnosk-calc against the build machine's own, line for line.

usage: compare_same_calc.py --linux-calc PROGRAM --case-writer PROGRAM --work DIR
                            [--cases N] [--seed S] [--label NAME] -- COMMAND...

COMMAND starts the build under test: the Node command (node varnosk-calc.js), or a program of
another processor through its emulator (the build's wrapper script). calc_comparison.py says what
both programs run. The build under test must write the same bytes on standard output and standard
error and exit with the same code as the Linux one; it is given the same environment, so the comma
cases find the same locale name in LC_ALL.
"""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import calc_comparison  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    for option in ("--linux-calc", "--case-writer", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--cases", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=20261215)
    parser.add_argument("--label", default="other build")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("the command of the build under test is missing")

    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    environments = calc_comparison.linux_environments(work)
    runs = calc_comparison.planned_runs(args.case_writer, args.cases, args.seed, work)

    def run_other(argv, stdin_path, separator, file_name):
        return calc_comparison.run_program(command + argv, environments[separator], stdin_path,
                                           work, file_name + ".other")

    failed = calc_comparison.compare_all(runs, args.linux_calc, environments.get, run_other,
                                         args.label, lambda text, stream, name: text, work)
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (calc_comparison.Failure, OSError, subprocess.SubprocessError) as failure:
        print(f"compare_same_calc.py: {failure}", file=sys.stderr)
        sys.exit(1)

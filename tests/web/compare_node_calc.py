#!/usr/bin/env python3
"""The Node command (build/web/cli/varnosk-calc.js) against the Linux varnosk-calc, line for line.

usage: compare_node_calc.py --node NODE --node-calc JS --linux-calc PROGRAM
                            --case-writer PROGRAM --work DIR [--cases N] [--seed S]

tests/support/calc_comparison.py says what both programs run. The Node command must write the
same bytes on standard output and standard error and exit with the same code as the Linux one;
it is given the same environment, so the comma cases find the same locale name in LC_ALL.
"""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import calc_comparison  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    for option in ("--node", "--node-calc", "--linux-calc", "--case-writer", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--cases", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=20261215)
    args = parser.parse_args()

    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    environments = calc_comparison.linux_environments(work)
    runs = calc_comparison.planned_runs(args.case_writer, args.cases, args.seed, work)

    def run_node(argv, stdin_path, separator, file_name):
        return calc_comparison.run_program([args.node, args.node_calc] + argv,
                                           environments[separator], stdin_path, work,
                                           file_name + ".node")

    failed = calc_comparison.compare_all(runs, args.linux_calc, environments.get, run_node, "Node",
                                         lambda text, stream, name: text, work)
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (calc_comparison.Failure, OSError, subprocess.SubprocessError) as failure:
        print(f"compare_node_calc.py: {failure}", file=sys.stderr)
        sys.exit(1)

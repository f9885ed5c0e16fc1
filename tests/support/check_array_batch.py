#!/usr/bin/env python3
"""varnosk-calc's batch, computed a block of cases at a time in the array calls, against the same
program computing case by case (its test-only option --element-by-element).

usage: check_array_batch.py --case-writer PROGRAM --work DIR [--cases N] [--seed S] -- COMMAND...

COMMAND starts the program under test (a path, or an emulator and a path). Both ways must give the
same bytes on standard output and on standard error, the same bytes with both streams into one
file (so the reports keep their places among the output lines), and the same exit code, on:
- the reference comparison's seeded cases and every path of the command (calc_comparison.py);
- bad lines of every kind among good ones, faults and domain errors among them, each kind at every
  place within a block of cases and across the blocks' ends, in each line format;
- blocks ended early by long comments and by a line too long to read.
"""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import calc_comparison  # noqa: E402

# The command's block of cases.
BLOCK = 4096

# Lines of each kind for each tool: results, faults of the reading and of the computation, domain
# errors that go on and ones that end in a fault, lines that are no case.
MIXED_LINES = {
    "gps": [
        b"22.53458 113.920587 22.5246 113.92195167",
        b"6e17 0 0 0",                     # a domain error, then results
        b"1e-300 0 0 1e10",                # a fault of the computation
        b"22.5 abc x 1",                   # a text that is no number
        b"1E400 0 0 0",                    # beyond the double range
        b"1 2 3",                          # too few fields
        b"1 2 3 4 5 6 7",                  # too many
        b"",
        b"# a comment",
        b"22.53458\x00 113.920587 22.5246 113.92195167",
        b"\xff\xfe 1 2 3",
        b"1\r2 3 4 5",
        b"22,53458 113.920587 22.5246 113.92195167",
        b"22.5,\"1\"\"2\x00\",1,2",
        b"22.53458,113.920587,22.5246,113.92195167",
        b"22d32m4.488sN\t113d55m14.1132sE\t22:31:28.56\tE113:55:19.026012",
        b"22:60N 0 0 0",                   # minutes of 60
        b"0 0 0 180",
        b"-90 0 90 0",
        b"1e300 1e300 -1e300 1e-300",
        b"0.5 0.25 0.125 0.0625",
    ],
    "triangle": [
        b"200 180 10",
        b"2.9 3.3 90",                     # a domain error, then a fault
        b"-200 180 10",
        b"0 1 10",
        b"1E-100 1E-100 10",
        b"1e200 1e200 90",                 # squares beyond the double range
        b"x y z",
        b"200\t180",
        b"",
        b"# comment",
        b"3,4,90",
        b"\"200\",180,10",
        b"1 1 180",
        b"1 1 0",
        b"5 5 60",
        b"1e-320 1e-320 45",
        b"7 24 90\r",
    ],
}


def mixed_input(tool, header=False):
    """Each kind at every place within a block: the kinds' count is odd, so over that many blocks
    line i's kind, i modulo the count, meets every offset; some lines more cross the last end."""
    kinds = list(MIXED_LINES[tool])
    if len(kinds) % 2 == 0:
        kinds.append(kinds[0])
    count = len(kinds) * BLOCK + 77
    lines = [kinds[i % len(kinds)] for i in range(count)]
    if header:
        lines.insert(0, b"lat1,lon1,lat2,lon2" if tool == "gps" else b"a,b,A")
    return b"\n".join(lines) + b"\n"


def staged_input(tool):
    """Blocks ended by their bytes rather than their cases: comments of a third of a megabyte, a
    line beyond the length limit, and cases with domain errors and faults between them."""
    kinds = MIXED_LINES[tool]
    lines = []
    for i in range(40):
        lines.append(b"# " + b"x" * (350 * 1024 + i))
        lines.extend(kinds[(i + k) % len(kinds)] for k in range(i * 13 % 50))
        if i % 9 == 4:
            lines.append(b"1" * (1024 * 1024 + 3))
    return b"\n".join(lines)  # the last line without its line end


def run_combined(argv, env, stdin_path, folder, name):
    """Both streams into one file, as `2>&1` does."""
    path = os.path.join(folder, name + ".both")
    with open(stdin_path, "rb") as stdin, open(path, "wb") as both:
        status = subprocess.run(argv, stdin=stdin, stdout=both, stderr=both, env=env, cwd=folder,
                                timeout=900).returncode
    with open(path, "rb") as both:
        return status, both.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--case-writer", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--cases", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=20261215)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("the command of the program under test is missing")

    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    environments = calc_comparison.linux_environments(work)
    runs = calc_comparison.planned_runs(args.case_writer, args.cases, args.seed, work)
    extra = []
    for tool in ("gps", "triangle"):
        extra.append((f"mixed-{tool}", [tool], mixed_input(tool), "."))
        extra.append((f"mixed-{tool}-header", [tool], mixed_input(tool, header=True), "."))
        extra.append((f"mixed-{tool}-comma", [tool], mixed_input(tool), ","))
        extra.append((f"staged-{tool}", [tool], staged_input(tool), "."))
    for name, argv, data, separator in extra:
        path = os.path.join(work, name + ".in")
        with open(path, "wb") as stdin:
            stdin.write(data)
        runs.append((name, argv, path, separator))

    failed = 0
    for name, argv, stdin_path, separator in runs:
        env = environments[separator]
        file_name = name.split(" ")[0]
        ways = {}
        for way, option in (("arrays", []), ("elements", ["--element-by-element"])):
            separate = calc_comparison.run_program(command + option + argv, env, stdin_path, work,
                                                   f"{file_name}.{way}")
            ways[way] = (separate.status, separate.out, separate.err,
                         run_combined(command + option + argv, env, stdin_path, work,
                                      f"{file_name}.{way}"))
        arrays, elements = ways["arrays"], ways["elements"]
        problems = [what for what, left, right in (
            ("exit code", arrays[0], elements[0]), ("standard output", arrays[1], elements[1]),
            ("standard error", arrays[2], elements[2]), ("both streams", arrays[3], elements[3]))
            if left != right]
        if problems:
            failed += 1
            print(f"DIFFERENT {name}: {', '.join(problems)} (files {file_name}.*)")
        else:
            lines, reports = arrays[1].count(b"\n"), arrays[2].count(b"\n")
            print(f"same      {name}: {lines} line(s), {reports} report(s), exit code {arrays[0]}")
    print(f"{len(runs) - failed} of {len(runs)} runs the same")
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (calc_comparison.Failure, OSError, subprocess.SubprocessError) as failure:
        print(f"check_array_batch.py: {failure}", file=sys.stderr)
        sys.exit(1)

#!/usr/bin/env python3
"""A cross-built varnosk-calc against the build machine's own, line for line.

usage: compare_calc.py --reference-calc PROGRAM --calc PROGRAM --case-writer PROGRAM --work DIR
                       [--cases N] [--seed S] [--label NAME] [--wine-session DIR]

The reference is the build machine's varnosk-calc (x87 arithmetic on x86-64). The program under
test is a Linux program of another processor, started as given (through its emulator: the build's
wrapper script), or with --wine-session a Windows program under that Wine session
(tests/windows/windows_calc.py says what differs on Windows on purpose).

Both programs get the same input: the reference comparison's seeded cases, which the case writer
puts into batch files (one a tool and decimal separator), and a set of command lines and batch
inputs that reach every path of the command (options, usage errors, failures, domain errors, CRLF
input, a Ctrl+Z byte). Each must write the same bytes on standard output and standard error and
exit with the same code. The comma cases run with a comma as decimal separator: on Linux under a
German locale (LC_ALL, made with localedef in the work folder), on Windows with the user's decimal
symbol set to ",".
"""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True

COMMA_LOCALE = "de_DE.UTF-8"

# (name, arguments, standard input): every path of the command beside the generated cases, with
# "." as separator.
FIXED_RUNS = [
    ("gps example", ["gps", "22.53458", "113.920587", "22.5246", "113.92195167"], None),
    ("triangle example", ["triangle", "200", "180", "10"], None),
    ("negative side", ["triangle", "-200", "180", "10"], None),
    ("blanks", ["triangle", " 200 ", "180", " 10"], None),
    ("domain error", ["triangle", "2.9", "3.3", "90"], None),
    ("domain error, goes on", ["gps", "6e17", "0", "0", "0"], None),
    ("not a number", ["gps", "22.5", "abc", "x", "1"], None),
    ("overflow", ["triangle", "1E400", "180", "10"], None),
    ("version", ["--version"], None),
    ("help", ["--help"], None),
    ("no tool", [], None),
    ("unknown tool", ["sine", "1"], None),
    ("too few operands", ["gps", "1", "2"], None),
    ("batch with CRLF, comments, blank lines and bad rows",
     ["triangle"], b"# a\tb\tangle\r\n\r\n200 180 10\r\n200\t180\r\n2.9\t3.3\t90\r\nx y z\r\n"),
    ("batch with a Ctrl+Z byte, which is data", ["gps"],
     b"1\t2\t3\t4\x1a\n22.53458\t113.920587\t22.5246\t113.92195167\n"),
    ("batch, last line without its line end", ["gps"], b"0 0 0 180"),
    ("batch of comma-separated values with a header", ["gps"],
     b"lat1,lon1,lat2,lon2\r\n22.53458,113.920587,22.5246,113.92195167\r\n\"1\",x,3,4\r\n"),
]


class Failure(Exception):
    pass


# What ends the comparison with a message rather than a trace; the Windows side adds its own.
EXPECTED_FAILURES = [Failure, OSError, subprocess.SubprocessError]


class LinuxCalc:
    """A Linux program of another processor: the same locale, the very same bytes."""

    def __init__(self, program, label):
        self.program = program
        self.label = label

    def extra_runs(self):
        return []

    def prepare(self, linux_env, _separator):
        return linux_env

    def command(self, argv):
        return [self.program] + argv

    def as_linux_output(self, data, _stream, _name):
        """The output as the build machine's program would write it; ValueError where it
        cannot be."""
        return data

    def linux_output_as_expected(self, data):
        return data

    def finish(self):
        pass


class Run:
    def __init__(self, name, out, err, status):
        self.name, self.out, self.err, self.status = name, out, err, status


def run_program(argv, env, stdin_path, folder, name):
    """Runs into files, never pipes: Wine's helper processes must not hold a pipe of ours."""
    out_path = os.path.join(folder, name + ".out")
    err_path = os.path.join(folder, name + ".err")
    with open(stdin_path, "rb") as stdin, open(out_path, "wb") as out, open(err_path, "wb") as err:
        status = subprocess.run(argv, stdin=stdin, stdout=out, stderr=err, env=env, cwd=folder,
                                timeout=900).returncode
    with open(out_path, "rb") as out, open(err_path, "rb") as err:
        return Run(name, out.read(), err.read(), status)


def comma_locale_for_linux(work):
    folder = os.path.join(work, "locales")
    target = os.path.join(folder, COMMA_LOCALE)
    if not os.path.isdir(target):
        os.makedirs(folder, exist_ok=True)
        made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", target],
                              capture_output=True, text=True)
        if not os.path.isdir(target):
            raise Failure(f"localedef made no {COMMA_LOCALE} (package locales): {made.stderr}")
    return {"LOCPATH": folder}


def differences(expected, seen, input_lines, label):
    """Describes the first differing lines of one stream."""
    expected_lines = expected.split(b"\n")
    seen_lines = seen.split(b"\n")
    found = []
    for number in range(max(len(expected_lines), len(seen_lines))):
        left = expected_lines[number] if number < len(expected_lines) else b"<missing>"
        right = seen_lines[number] if number < len(seen_lines) else b"<missing>"
        if left != right:
            case = input_lines[number] if number < len(input_lines) else b""
            found.append(f"  line {number + 1}: input {case!r}\n    build machine: {left!r}\n"
                         f"    {label + ':':14} {right!r}")
    return found


def compare(reference, tested, calc, input_lines):
    """The ways in which two runs differ; empty when they agree."""
    problems = []
    if reference.status != tested.status:
        problems.append(f"  exit code: build machine {reference.status}, "
                        f"{calc.label} {tested.status}")
    for stream in ("out", "err"):
        try:
            seen = calc.as_linux_output(getattr(tested, stream), stream, tested.name)
        except ValueError as wrong_line_ends:
            problems.append(f"  {wrong_line_ends}")
            continue
        expected = calc.linux_output_as_expected(getattr(reference, stream))
        found = differences(expected, seen, input_lines if stream == "out" else [], calc.label)
        if found:
            problems.append(f"  standard {stream}: {len(found)} line(s) differ; the first:")
            problems.extend(found[:5])
    return problems


def main():
    parser = argparse.ArgumentParser()
    for option in ("--reference-calc", "--calc", "--case-writer", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--cases", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=20261215)
    parser.add_argument("--label", default="target")
    parser.add_argument("--wine-session")
    args = parser.parse_args()
    # The programs run in the work folder.
    for option in ("reference_calc", "calc", "case_writer"):
        setattr(args, option, os.path.abspath(getattr(args, option)))

    if args.wine_session:
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                        "windows"))
        from windows_calc import WindowsCalc, Failure as WineFailure
        EXPECTED_FAILURES.append(WineFailure)
        calc = WindowsCalc(args.calc, args.wine_session)
    else:
        calc = LinuxCalc(args.calc, args.label)
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    linux_env = dict(os.environ)
    comma_env = comma_locale_for_linux(work)

    subprocess.run([args.case_writer, str(args.cases), str(args.seed), work], check=True)
    point = dict(linux_env, LC_ALL="C")
    comma = dict(linux_env, LC_ALL=COMMA_LOCALE, **comma_env)
    runs = []  # (name, argv tail, input file, Linux environment, decimal separator)
    for tool in ("gps", "triangle"):
        for separator in (".", ","):
            name = f"{tool}-{'comma' if separator == ',' else 'point'}"
            runs.append((name, [tool], os.path.join(work, name + ".txt"),
                         comma if separator == "," else point, separator))
    fixed = [(name, argv, stdin_bytes, ".") for name, argv, stdin_bytes in FIXED_RUNS]
    fixed += calc.extra_runs()
    for number, (name, argv, stdin_bytes, separator) in enumerate(fixed):
        stdin_path = os.path.join(work, f"fixed-{number}.in")
        with open(stdin_path, "wb") as stdin:
            stdin.write(stdin_bytes or b"")
        runs.append((f"fixed-{number} ({name})", argv, stdin_path, point, separator))

    failed = 0
    total_lines = 0
    try:
        for name, argv, stdin_path, linux_run_env, separator in runs:
            file_name = name.split(" ")[0]
            reference = run_program([args.reference_calc] + argv, linux_run_env, stdin_path, work,
                                    file_name + ".reference")
            tested = run_program(calc.command(argv), calc.prepare(linux_run_env, separator),
                                 stdin_path, work, file_name + ".tested")
            with open(stdin_path, "rb") as stdin:
                input_lines = stdin.read().split(b"\n")
            problems = compare(reference, tested, calc, input_lines)
            lines = reference.out.count(b"\n")
            total_lines += lines
            if problems:
                failed += 1
                print(f"DIFFERENT {name}:")
                print("\n".join(problems))
            else:
                print(f"same      {name}: {lines} line(s), exit code {reference.status}")
    finally:
        calc.finish()
    print(f"{len(runs) - failed} of {len(runs)} runs the same, {total_lines} output lines compared")
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Exception as failure:
        if not isinstance(failure, tuple(EXPECTED_FAILURES)):
            raise
        print(f"compare_calc.py: {failure}", file=sys.stderr)
        sys.exit(1)

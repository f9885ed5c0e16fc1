#!/usr/bin/env python3
"""varnosk-calc.exe under Wine against the Linux varnosk-calc, line for line.

usage: compare_calc.py --session DIR --windows-calc EXE --linux-calc PROGRAM
                       --case-writer PROGRAM --work DIR [--cases N] [--seed S]

Both programs get the same input: the reference comparison's seeded cases, which the case writer
puts into batch files (one a tool and decimal separator), and a set of command lines and batch
inputs that reach every path of the command (options, usage errors, failures, domain errors, CRLF
input, a Ctrl+Z byte). The Windows program must end every line it writes, on standard output and
on standard error, with CRLF; with those CRs taken out it must write the same bytes and exit with
the same code as the Linux one. The comma cases run with a comma as decimal separator: on Linux
under a German locale (LC_ALL, made with localedef in the work folder), on Windows with the user's
decimal symbol set to "," as the Region settings set it. A decimal symbol of two characters on
Windows, like a Linux locale without a one-byte separator, falls back to ".".
"""

import argparse
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_session import Failure, load_environment, set_decimal_separator  # noqa: E402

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

# The same under a comma as decimal separator: CSV as spreadsheets write it there.
FIXED_COMMA_RUNS = [
    ("batch of semicolon-separated values", ["gps"],
     b"lat1;lon1;lat2;lon2\r\n22,53458;113,920587;22,5246;113,92195167\r\n1;x;3;4\r\n"),
    ("batch of comma-separated values, numbers quoted", ["triangle"],
     b'a,b,A\r\n"200","180,5",10\r\n"2,9","3,3","90"\r\n'),
]


# The help text's sentences that differ on purpose (cli/help_notes*.cpp): Linux's, Windows'.
HELP_DIFFERENCES = [
    (b"The decimal separator follows LC_ALL, LC_NUMERIC or LANG.",
     b"The decimal separator is the user's (Region settings)."),
    (b"The manual page varnosk-calc(1) says more.\n", b""),
]


class Run:
    def __init__(self, name, out, err, status):
        self.name, self.out, self.err, self.status = name, out, err, status


def run_program(argv, env, stdin_path, folder, name):
    """Runs into files, never pipes: Wine's helper processes must not hold a pipe of ours."""
    out_path = os.path.join(folder, name + ".out")
    err_path = os.path.join(folder, name + ".err")
    with open(stdin_path, "rb") as stdin, open(out_path, "wb") as out, open(err_path, "wb") as err:
        status = subprocess.run(argv, stdin=stdin, stdout=out, stderr=err, env=env, cwd=folder,
                                timeout=600).returncode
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


def without_crs(windows_bytes, stream, name):
    """The Windows output with its CRLF line ends made LF; fails on a line end without its CR."""
    bare = windows_bytes.count(b"\n") - windows_bytes.count(b"\r\n")
    if bare:
        raise Failure(f"{name}: {bare} line(s) on standard {stream} end in LF without CR")
    return windows_bytes.replace(b"\r\n", b"\n")


def differences(linux, windows, input_lines):
    """Describes the first differing lines of one stream."""
    linux_lines = linux.split(b"\n")
    windows_lines = windows.split(b"\n")
    found = []
    for number in range(max(len(linux_lines), len(windows_lines))):
        left = linux_lines[number] if number < len(linux_lines) else b"<missing>"
        right = windows_lines[number] if number < len(windows_lines) else b"<missing>"
        if left != right:
            case = input_lines[number] if number < len(input_lines) else b""
            found.append(f"  line {number + 1}: input {case!r}\n    Linux:   {left!r}\n"
                         f"    Windows: {right!r}")
    return found


def compare(linux, windows, input_lines):
    """The ways in which two runs differ; empty when they agree."""
    problems = []
    if linux.status != windows.status:
        problems.append(f"  exit code: Linux {linux.status}, Windows {windows.status}")
    for stream in ("out", "err"):
        try:
            windows_text = without_crs(getattr(windows, stream), stream, windows.name)
        except Failure as failure:
            problems.append(f"  {failure}")
            continue
        linux_text = getattr(linux, stream)
        for linux_sentence, windows_sentence in HELP_DIFFERENCES:
            linux_text = linux_text.replace(linux_sentence, windows_sentence)
        found = differences(linux_text, windows_text,
                            input_lines if stream == "out" else [])
        if found:
            problems.append(f"  standard {stream}: {len(found)} line(s) differ; the first:")
            problems.extend(found[:5])
    return problems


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
    linux_env = dict(os.environ)
    comma_env = comma_locale_for_linux(work)

    subprocess.run([args.case_writer, str(args.cases), str(args.seed), work], check=True)
    point = (dict(linux_env, LC_ALL="C"), ".")
    comma = (dict(linux_env, LC_ALL=COMMA_LOCALE, **comma_env), ",")
    runs = []  # (name, argv tail, input file, (Linux environment, Windows decimal symbol))
    for tool in ("gps", "triangle"):
        for separator in ("point", "comma"):
            name = f"{tool}-{separator}"
            runs.append((name, [tool], os.path.join(work, name + ".txt"),
                         comma if separator == "comma" else point))
    fixed = [(name, argv, stdin_bytes, point) for name, argv, stdin_bytes in FIXED_RUNS]
    fixed += [(name, argv, stdin_bytes, comma) for name, argv, stdin_bytes in FIXED_COMMA_RUNS]
    fixed.append(("a decimal symbol of two characters", ["triangle", "200.5", "180", "10"], None,
                  (point[0], "::")))
    for number, (name, argv, stdin_bytes, separators) in enumerate(fixed):
        stdin_path = os.path.join(work, f"fixed-{number}.in")
        with open(stdin_path, "wb") as stdin:
            stdin.write(stdin_bytes or b"")
        runs.append((f"fixed-{number} ({name})", argv, stdin_path, separators))

    failed = 0
    total_lines = 0
    windows_separator = "."
    try:
        for name, argv, stdin_path, (linux_run_env, separator) in runs:
            file_name = name.split(" ")[0]
            linux = run_program([args.linux_calc] + argv, linux_run_env, stdin_path, work,
                                file_name + ".linux")
            if separator != windows_separator:
                set_decimal_separator(wine_env, separator)
                windows_separator = separator
            windows = run_program(["wine", args.windows_calc] + argv, wine_env, stdin_path, work,
                                  file_name + ".windows")
            with open(stdin_path, "rb") as stdin:
                input_lines = stdin.read().split(b"\n")
            problems = compare(linux, windows, input_lines)
            lines = linux.out.count(b"\n")
            total_lines += lines
            if problems:
                failed += 1
                print(f"DIFFERENT {name}:")
                print("\n".join(problems))
            else:
                print(f"same      {name}: {lines} line(s), exit code {linux.status}")
    finally:
        set_decimal_separator(wine_env, ".")
    print(f"{len(runs) - failed} of {len(runs)} runs the same, {total_lines} output lines compared")
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failure, OSError, subprocess.SubprocessError) as failure:
        print(f"compare_calc.py: {failure}", file=sys.stderr)
        sys.exit(1)

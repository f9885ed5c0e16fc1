"""A cross-built varnosk-calc against the Linux one, line for line: what the Windows program under
Wine (tests/win32/compare_calc.py), the Node program and a program of another processor under
its emulator (compare_same_calc.py) are held to.

Both programs get the same input: the reference comparison's seeded cases, which the case writer
puts into batch files (one a tool and decimal separator), the first of them also traced and as
JSON, and a set of command lines and batch inputs that reach every path of the command (options,
usage errors, failures, domain errors, CRLF input, a Ctrl+Z byte, the trace, JSON, coordinates in
degrees, minutes and seconds). Each run must give the same bytes on standard output and standard error
and the same exit code, after the other program's output has been put through its driver's
`normalise` (Windows: its CRLF line ends) and the Linux output through `normalise_linux`. The comma cases run with a comma as decimal
separator: on Linux under a German locale (LC_ALL, made with localedef in the work folder), and
as each driver sets it for its own program.
"""

import os
import subprocess


class Failure(Exception):
    pass


COMMA_LOCALE = "de_DE.UTF-8"

# How many of each tool's seeded cases also run with --trace and with --json --trace.
TRACED_CASES = 300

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
    ("trace of the worked example",
     ["--trace", "gps", "22.53458", "113.920587", "22.5246", "113.92195167"], None),
    ("trace of a domain error and a fault", ["--trace", "triangle", "2.9", "3.3", "90"], None),
    ("trace of an overflow, the option after the tool",
     ["gps", "1e-300", "--trace", "0", "0", "1e10"], None),
    ("JSON", ["--json", "triangle", "200", "180", "10"], None),
    ("JSON with the trace, an operand that is no number",
     ["--json", "--trace", "gps", "22.5", "a\\b\"", "x", "1"], None),
    ("traced batch", ["--trace", "triangle"],
     b"# a\tb\tangle\r\n200 180 10\r\n200\t180\r\n2.9\t3.3\t90\r\n1E-100 1E-100 10\n"),
    ("JSON batch with the trace, a header, a comment and a line of three fields",
     ["--json", "--trace", "gps"],
     b"lat1,lon1,lat2,lon2\r\n22.53458,113.920587,22.5246,113.92195167\r\n# x\n"
     b"6e17\t0\t0\t0\n1,2,3\n"),
    ("degrees, minutes and seconds in letters and colons",
     ["gps", "22d32m4.488sN", "113d55m14.1132sE", "22:31:28.56", "E113:55:19.026012"], None),
    ("degrees, minutes and seconds with marks, traced",
     ["--trace", "gps", "22\u00b032'4.488\"N", "113\u00b055'14.1132\"e", "22\u00ba31'28.56''n",
      "113\u00b055.3171002'E"], None),
    ("minutes of 60", ["gps", "22:60N", "0", "0", "0"], None),
    ("a latitude's hemisphere on a longitude", ["--json", "gps", "0", "22\u00b030'N", "0", "0"],
     None),
    ("coordinates in a batch of UTF-8, as JSON", ["--json", "gps"],
     "22\u00b032'4.488\"N\t113\u2032\t0\t0\n22\u00b032\u20324.488\u2033N\t0:0E\t0:0:0S\t-1:0\n"
     "N22d32m\t-0:0:1\t0\t1E400\n".encode("utf-8")),
]

# The runs above whose operands are coordinates in the command's own forms (degrees, minutes and
# seconds): the window and the page read numbers by the entry rule alone (the Python module reads
# them as the command does).
COORDINATE_FORM_RUNS = {
    "degrees, minutes and seconds in letters and colons",
    "degrees, minutes and seconds with marks, traced",
    "minutes of 60",
    "a latitude's hemisphere on a longitude",
    "coordinates in a batch of UTF-8, as JSON",
}
assert COORDINATE_FORM_RUNS <= {name for name, _, _ in FIXED_RUNS}

# The same under a comma as decimal separator: CSV as spreadsheets write it there.
FIXED_COMMA_RUNS = [
    ("batch of semicolon-separated values", ["gps"],
     b"lat1;lon1;lat2;lon2\r\n22,53458;113,920587;22,5246;113,92195167\r\n1;x;3;4\r\n"),
    ("batch of comma-separated values, numbers quoted", ["triangle"],
     b'a,b,A\r\n"200","180,5",10\r\n"2,9","3,3","90"\r\n'),
]


class Run:
    def __init__(self, name, out, err, status):
        self.name, self.out, self.err, self.status = name, out, err, status


def run_program(argv, env, stdin_path, folder, name):
    """Runs into files, never pipes: helper processes (Wine's) must not hold a pipe of ours."""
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


def differences(linux, other, input_lines, other_name):
    """Describes the first differing lines of one stream."""
    linux_lines = linux.split(b"\n")
    other_lines = other.split(b"\n")
    found = []
    for number in range(max(len(linux_lines), len(other_lines))):
        left = linux_lines[number] if number < len(linux_lines) else b"<missing>"
        right = other_lines[number] if number < len(other_lines) else b"<missing>"
        if left != right:
            case = input_lines[number] if number < len(input_lines) else b""
            found.append(f"  line {number + 1}: input {case!r}\n    Linux:   {left!r}\n"
                         f"    {other_name + ':':8} {right!r}")
    return found


def compare(linux, other, input_lines, other_name, normalise, normalise_linux):
    """The ways in which two runs differ; empty when they agree. normalise(bytes, stream, run)
    gives the other program's stream in the form they are compared in, or raises Failure;
    normalise_linux(bytes) the Linux program's."""
    problems = []
    if linux.status != other.status:
        problems.append(f"  exit code: Linux {linux.status}, {other_name} {other.status}")
    for stream in ("out", "err"):
        try:
            other_text = normalise(getattr(other, stream), stream, other.name)
        except Failure as failure:
            problems.append(f"  {failure}")
            continue
        found = differences(normalise_linux(getattr(linux, stream)), other_text,
                            input_lines if stream == "out" else [], other_name)
        if found:
            problems.append(f"  standard {stream}: {len(found)} line(s) differ; the first:")
            problems.extend(found[:5])
    return problems


def planned_runs(case_writer, cases, seed, work, extra_fixed=()):
    """Writes the seeded cases and the fixed inputs into `work`; gives (name, argv tail, input
    path, separator) for each run, separator "." or "," (or what an extra run asks for)."""
    subprocess.run([case_writer, str(cases), str(seed), work], check=True)
    runs = []
    for tool in ("gps", "triangle"):
        for separator in ("point", "comma"):
            name = f"{tool}-{separator}"
            runs.append((name, [tool], os.path.join(work, name + ".txt"),
                         "," if separator == "comma" else "."))
    # The trace and JSON of the first cases of each tool: every step of every path they take.
    for tool in ("gps", "triangle"):
        with open(os.path.join(work, f"{tool}-point.txt"), "rb") as cases_file:
            first = b"".join(cases_file.readlines()[:TRACED_CASES])
        traced_path = os.path.join(work, f"{tool}-traced.txt")
        with open(traced_path, "wb") as traced:
            traced.write(first)
        runs.append((f"{tool}-traced", ["--trace", tool], traced_path, "."))
        runs.append((f"{tool}-json", ["--json", "--trace", tool], traced_path, "."))
    fixed = [(name, argv, stdin_bytes, ".") for name, argv, stdin_bytes in FIXED_RUNS]
    fixed += [(name, argv, stdin_bytes, ",") for name, argv, stdin_bytes in FIXED_COMMA_RUNS]
    for number, (name, argv, stdin_bytes, separator) in enumerate(fixed + list(extra_fixed)):
        stdin_path = os.path.join(work, f"fixed-{number}.in")
        with open(stdin_path, "wb") as stdin:
            stdin.write(stdin_bytes or b"")
        runs.append((f"fixed-{number} ({name})", argv, stdin_path, separator))
    return runs


def linux_environments(work):
    """The Linux program's environment for each separator."""
    linux_env = dict(os.environ)
    return {".": dict(linux_env, LC_ALL="C"),
            ",": dict(linux_env, LC_ALL=COMMA_LOCALE, **comma_locale_for_linux(work))}


def compare_all(runs, linux_calc, linux_env_of, run_other, other_name, normalise, work,
                normalise_linux=lambda text: text):
    """Runs both programs on every planned run; prints a line each and a summary; returns the
    number of runs that differ. run_other(argv tail, input path, separator, file name) -> Run."""
    failed = 0
    total_lines = 0
    for name, argv, stdin_path, separator in runs:
        file_name = name.split(" ")[0]
        linux = run_program([linux_calc] + argv, linux_env_of(separator), stdin_path, work,
                            file_name + ".linux")
        other = run_other(argv, stdin_path, separator, file_name)
        with open(stdin_path, "rb") as stdin:
            input_lines = stdin.read().split(b"\n")
        problems = compare(linux, other, input_lines, other_name, normalise, normalise_linux)
        lines = linux.out.count(b"\n")
        total_lines += lines
        if problems:
            failed += 1
            print(f"DIFFERENT {name}:")
            print("\n".join(problems))
        else:
            print(f"same      {name}: {lines} line(s), exit code {linux.status}")
    print(f"{len(runs) - failed} of {len(runs)} runs the same, {total_lines} output lines compared")
    return failed

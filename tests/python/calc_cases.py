"""The reference comparison's cases as varnosk-calc reads them and as the module gets them, and
the comparison of the module's rows with varnosk-calc's lines. compare_with_calc.py and
dask_comparison.py use it."""

import csv
import io
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import calc_comparison  # noqa: E402

OPERANDS = {"gps": ["lat1", "lon1", "lat2", "lon2"], "triangle": ["a", "b", "angle"]}
SEPARATORS = {"point": ".", "comma": ","}


def read_case_file(path, limit=None):
    """The operand texts of a case file of the case writer: one line a case, tab-separated."""
    with open(path, "rb") as source:
        lines = source.read().decode("utf-8", "surrogateescape").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [line.split("\t") for line in lines[:limit]]


def write_csv(rows, tool, path):
    """The cases as CSV with a header and every field quoted: varnosk-calc and pandas both read
    exactly the texts back, blanks, commas and quotes included, and no line is taken for a
    comment or a header."""
    with open(path, "w", newline="", encoding="utf-8", errors="surrogateescape") as sink:
        writer = csv.writer(sink, quoting=csv.QUOTE_ALL, lineterminator="\r\n")
        writer.writerow(OPERANDS[tool])
        writer.writerows(rows)


def calc_rows(tool, csv_path, separator, calc, environments, work):
    """varnosk-calc's answer to a CSV file: its rows after the header line of result names, and
    the numbers of the lines (1 the header) whose domain errors it reported, by text."""
    run = calc_comparison.run_program([calc, tool], environments[separator], csv_path, work,
                                      os.path.basename(csv_path))
    text = run.out.decode("utf-8", "surrogateescape")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    reports = {}
    for line in run.err.decode("utf-8", "surrogateescape").splitlines():
        number, _, message = line.partition(": ")
        if "DOMAIN error" in message:
            reports.setdefault(message, set()).add(int(number.split()[1]))
    return rows[1:], reports


def module_rows(frame):
    """The rows of varnosk.frame(..., errors="column", texts=True) as varnosk-calc writes its
    lines: the result texts, or ERROR and the error box's text."""
    error = frame.columns[-1]
    results = list(frame.columns[:-1])
    rows = []
    for values in frame.itertuples(index=False):
        message = getattr(values, error)
        rows.append(["ERROR", message] if message else [getattr(values, r) for r in results])
    return rows


def differences(expected, got, cases, label, shown=5):
    """Describes the rows that differ; empty when none does."""
    found = []
    if len(expected) != len(got):
        found.append(f"{label}: {len(expected)} rows from varnosk-calc, {len(got)} here")
    for number, (left, right) in enumerate(zip(expected, got)):
        if left != right:
            found.append(f"{label}: case {number + 1} {cases[number]!r}\n"
                         f"    varnosk-calc: {left!r}\n    module:       {right!r}")
            if len(found) > shown:
                found.append(f"{label}: more rows differ")
                break
    return found

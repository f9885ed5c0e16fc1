#!/usr/bin/env python3
"""The module against varnosk-calc on the reference comparison's seeded cases and on every path
of the command: the same result texts and the same failures, row for row.

usage: compare_with_calc.py --calc PROGRAM --case-writer PROGRAM --work DIR [--cases N] [--seed S]

Each case file of the case writer (a tool and a decimal separator) is given to varnosk-calc as
CSV, and to the module as texts and as the stored doubles (varnosk.read_number, then the tool on
float64 values, for the cases whose texts read: in a DataFrame, and as numpy arrays, Series,
xarray DataArrays and dask arrays), each on one thread and on two, and through the ufuncs. The
domain errors that varnosk-calc reports must be the module's DomainWarning: the same text, as
many cases, the first the same. The command lines of calc_comparison.FIXED_RUNS that compute one
case must give the same line or the same message, those in the command's own forms of
coordinates (degrees, minutes and seconds) among them.
"""

import argparse
import os
import subprocess
import sys
import warnings

import numpy as np
import pandas as pd

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import calc_cases  # noqa: E402
from calc_cases import calc_comparison  # noqa: E402

import varnosk  # noqa: E402


def domain_warnings(caught):
    return {w.message.text: (w.message.count, w.message.position) for w in caught
            if isinstance(w.message, varnosk.DomainWarning)}


def expected_domain(reports):
    """varnosk-calc's reports as the module words them: line 2 is case 0."""
    return {text: (len(lines), min(lines) - 2) for text, lines in reports.items()}


def compare_file(tool, separator_name, args, environments):
    separator = calc_cases.SEPARATORS[separator_name]
    cases = calc_cases.read_case_file(os.path.join(args.work, f"{tool}-{separator_name}.txt"))
    csv_path = os.path.join(args.work, f"{tool}-{separator_name}.csv")
    calc_cases.write_csv(cases, tool, csv_path)
    expected, reports = calc_cases.calc_rows(tool, csv_path, separator, args.calc, environments,
                                             args.work)
    frame = pd.DataFrame(cases, columns=calc_cases.OPERANDS[tool], dtype=object)
    problems = []
    label = f"{tool}, decimal {separator!r}"
    for threads in (1, 2):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            got = varnosk.frame(frame, tool, errors="column", texts=True, threads=threads,
                                decimal=separator)
        problems += calc_cases.differences(expected, calc_cases.module_rows(got), cases,
                                           f"{label}, texts, threads={threads}")
        if domain_warnings(caught) != expected_domain(reports):
            problems.append(f"{label}: domain errors {domain_warnings(caught)}, varnosk-calc "
                            f"{expected_domain(reports)}")
    # The stored doubles of the texts that read, through the tool on float64 values.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", varnosk.FaultWarning)
        doubles = pd.DataFrame({name: varnosk.read_number(frame[name], errors="nan",
                                                          decimal=separator)
                                for name in frame.columns})
    # The entry rule reads no text as NaN: NaN is a text that did not read.
    read = np.flatnonzero(~doubles.isna().any(axis=1).to_numpy()).tolist()
    for threads in (1, 2):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", varnosk.DomainWarning)
            got = varnosk.frame(doubles.iloc[read], tool, errors="column", texts=True,
                                threads=threads, decimal=separator)
        problems += calc_cases.differences([expected[row] for row in read],
                                           calc_cases.module_rows(got), [cases[r] for r in read],
                                           f"{label}, doubles, threads={threads}")
    problems += compare_array_kinds(tool, doubles.iloc[read], [expected[r] for r in read],
                                    [cases[r] for r in read], separator, label)
    print(f"{label}: {len(cases)} cases, {len(read)} of them also as doubles, "
          f"{sum(row[0] == 'ERROR' for row in expected)} failing, domain errors "
          f"{expected_domain(reports)}: {'DIFFERENT' if problems else 'same'}")
    return problems


def array_rows(results, decimal):
    """The results of a tool on arrays (errors="coerce") as varnosk-calc's rows: the texts, or
    ERROR where every result is NaN and the row failed."""
    texts = [varnosk.text(np.asarray(r, dtype=np.float64), decimal=decimal) for r in results]
    return [list(row) for row in zip(*texts)]


def compare_array_kinds(tool, doubles, expected, cases, separator, label):
    """The stored doubles through the tool itself, as arrays of each kind it takes, on one
    thread and on two; a failed row is NaN in each result."""
    import dask.array as da
    import xarray as xr

    function = getattr(varnosk, tool)
    columns = [doubles[name].to_numpy() for name in doubles.columns]
    kinds = {
        "ndarray": lambda: columns,
        "Series": lambda: [doubles[name] for name in doubles.columns],
        "xarray": lambda: [xr.DataArray(c, dims=("case",)) for c in columns],
        "dask": lambda: [da.from_array(c, chunks=7919) for c in columns],
    }
    # A failed row's texts, as array_rows gives them: NAN for each result.
    failed = ["NAN"] * len(varnosk.frame_meta(tool).columns)
    wanted = [failed if row[0] == "ERROR" else row for row in expected]
    problems = []
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        results = getattr(varnosk, f"{tool}_ufunc")(*columns)
    problems += calc_cases.differences(wanted, array_rows(results, separator), cases,
                                       f"{label}, ufunc")
    for kind, arguments in kinds.items():
        for threads in (1, 2):
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                results = function(*arguments(), errors="coerce", threads=threads)
                if kind == "dask":
                    results = da.compute(*results)
            problems += calc_cases.differences(wanted, array_rows(results, separator), cases,
                                               f"{label}, {kind}, threads={threads}")
    return problems


def compare_command_lines(args, environments):
    """The fixed command lines that compute one case, through the scalar calls."""
    problems = []
    for name, argv, stdin in calc_comparison.FIXED_RUNS:
        if stdin is not None or not argv or argv[0] not in calc_cases.OPERANDS \
                or len(argv) != len(calc_cases.OPERANDS[argv[0]]) + 1:
            continue
        run = subprocess.run([args.calc] + argv, env=environments["."], capture_output=True)
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            try:
                results = getattr(varnosk, argv[0])(*argv[1:])
                line = "\t".join(varnosk.text(r) for r in results) + "\n"
                got = (0, line.encode(), b"")
            except varnosk.Error as error:
                # These messages end in a letter: the error box adds its period.
                got = (1, b"", (error.message + ".\n").encode())
        reports = "".join(f"{w.message.text}\n" for w in caught
                          if isinstance(w.message, varnosk.DomainWarning)).encode()
        got = (got[0], got[1], reports + got[2])
        if got != (run.returncode, run.stdout, run.stderr):
            problems.append(f"command line {name!r}: varnosk-calc "
                            f"{(run.returncode, run.stdout, run.stderr)}, module {got}")
        else:
            print(f"same      command line {name}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    for option in ("--calc", "--case-writer", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--cases", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=20261215)
    args = parser.parse_args()
    args.work, args.calc = os.path.abspath(args.work), os.path.abspath(args.calc)
    os.makedirs(args.work, exist_ok=True)
    environments = calc_comparison.linux_environments(args.work)
    calc_comparison.planned_runs(args.case_writer, args.cases, args.seed, args.work)
    problems = compare_command_lines(args, environments)
    for tool in calc_cases.OPERANDS:
        for separator_name in calc_cases.SEPARATORS:
            problems += compare_file(tool, separator_name, args, environments)
    print("\n".join(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Dask against varnosk-calc on a generated CSV of ROWS GPS cases and ROWS triangle cases, as the
README shows it: each CSV read with dask.dataframe.read_csv(..., dtype=str), the results computed
with varnosk.dask_frame (varnosk.frame on each partition) and written out with to_csv, on a LocalCluster of two
worker processes on 127.0.0.1 (dashboard off), which import the installed package as users'
workers do. The rows written must be varnosk-calc's lines, result for result and failure for
failure.

usage: dask_comparison.py --calc PROGRAM --case-writer PROGRAM --work DIR [--rows N]

Run it with the interpreter of the environment the package is installed in.
"""

import argparse
import csv
import math
import os
import shutil
import subprocess
import sys
import time

import dask.dataframe as dd
from dask.distributed import Client, LocalCluster

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import calc_cases  # noqa: E402
from calc_cases import calc_comparison  # noqa: E402

import varnosk  # noqa: E402

# The case writer's share of cases of each tool with "." as decimal separator is above this.
SMALLEST_SHARE = 0.40


def installed_module():
    import varnosk as module
    return module.__file__


def quiet_domain_errors():
    """The workers' domain errors go unshown: varnosk-calc's reports are compared elsewhere."""
    import warnings
    warnings.simplefilter("ignore", varnosk.DomainWarning)


def cases_of(args):
    """ROWS cases of each tool from the case writer, as CSV files; gives their paths and rows."""
    count = math.ceil(args.rows / SMALLEST_SHARE)
    subprocess.run([args.case_writer, str(count), "20261216", args.work], check=True)
    made = {}
    for tool in calc_cases.OPERANDS:
        rows = calc_cases.read_case_file(os.path.join(args.work, f"{tool}-point.txt"), args.rows)
        if len(rows) < args.rows:
            raise SystemExit(f"FAIL: the case writer gave {len(rows)} {tool} cases")
        path = os.path.join(args.work, f"{tool}.csv")
        calc_cases.write_csv(rows, tool, path)
        made[tool] = (path, rows)
    return made


def written_rows(folder):
    """The rows of the CSV files that to_csv wrote, partition after partition."""
    rows = []
    for name in sorted(os.listdir(folder), key=lambda n: int(n.split(".")[0])):
        with open(os.path.join(folder, name), newline="", encoding="utf-8") as source:
            reader = csv.reader(source)
            next(reader)
            for row in reader:
                rows.append(["ERROR", row[-1]] if row[-1] else row[:-1])
    return rows


def main():
    parser = argparse.ArgumentParser()
    for option in ("--calc", "--case-writer", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--rows", type=int, default=1_000_000)
    args = parser.parse_args()
    args.work, args.calc = os.path.abspath(args.work), os.path.abspath(args.calc)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    environments = {".": dict(os.environ, LC_ALL="C")}
    started = time.monotonic()
    made = cases_of(args)
    print(f"cases written in {time.monotonic() - started:.1f} s")
    problems = []
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None,
                      local_directory=os.path.join(args.work, "workers")) as cluster, \
            Client(cluster) as client:
        client.run(quiet_domain_errors)
        modules = client.run(installed_module)
        print(f"workers {sorted(modules)} import {sorted(set(modules.values()))}")
        if any(not path.startswith(sys.prefix) for path in modules.values()):
            problems.append(f"the workers do not import the installed package: {modules}")
        for tool, (path, cases) in made.items():
            started = time.monotonic()
            points = dd.read_csv(path, dtype=str, keep_default_na=False, blocksize=16_000_000)
            results = varnosk.dask_frame(points, tool, errors="column", texts=True)
            out = os.path.join(args.work, f"{tool}-results")
            results.to_csv(os.path.join(out, "*.csv"), index=False)
            elapsed = time.monotonic() - started
            got = written_rows(out)
            started = time.monotonic()
            expected, _ = calc_cases.calc_rows(tool, path, ".", args.calc, environments,
                                               args.work)
            calc_time = time.monotonic() - started
            found = calc_cases.differences(expected, got, cases, f"{tool} through Dask")
            problems += found
            print(f"{tool}: {len(cases)} rows in {points.npartitions} partitions, read, computed "
                  f"and written in {elapsed:.1f} s (varnosk-calc {calc_time:.1f} s); "
                  f"{sum(r[0] == 'ERROR' for r in expected)} "
                  f"failing; {'DIFFERENT' if found else 'same as varnosk-calc'}")
    print("\n".join(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

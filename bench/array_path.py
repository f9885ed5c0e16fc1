#!/usr/bin/python3
"""The array path's figures: the library's batch call on arrays (bench/array_path.cpp, on each
instruction set the processor has) and its loop over the single-element calls, beside numpy's
usual float64 formulas on the same 10^6 elements: the haversine distance and bearing for GPS, the
law of cosines with Heron's area and two arcsines for triangles. Each round times numpy in this
process and then runs one round of array_path; each figure is the median over the rounds of its
ratio to numpy in the same round, in CPU time.

    bench/array_path.py [--build build/release] [--rounds 7]

Needs the release build's array_path and make_cases (bench/run builds them).
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
from python_bench import numpy_haversine_bearing  # noqa: E402


def numpy_triangle(a, b, angle):
    """The third side, and the two other angles from their sines, as numpy users write them."""
    c = np.sqrt(a * a + b * b - 2 * a * b * np.cos(np.radians(angle)))
    s = (a + b + c) / 2
    area = np.sqrt(s * (s - a) * (s - b) * (s - c))
    angle_b = np.degrees(np.arcsin(2 * area / (b * c)))
    angle_c = np.degrees(np.arcsin(2 * area / (a * c)))
    return c, angle_b, angle_c


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--rounds", type=int, default=7)
    options = parser.parse_args()
    bench = os.path.join(options.build, "bench")
    count = 1_000_000
    for tool, formula in (("gps", numpy_haversine_bearing), ("triangle", numpy_triangle)):
        path = f"/tmp/array_path_{tool}_{os.getpid()}.txt"
        with open(path, "w") as cases:
            subprocess.run([os.path.join(bench, "make_cases"), tool, str(count)], stdout=cases,
                           check=True)
        columns = [np.ascontiguousarray(c) for c in np.loadtxt(path, unpack=True)]
        formula(*columns)  # numpy's first call allocates and loads what later calls reuse
        ratios = {}
        fallback = None
        for _ in range(options.rounds):
            start = time.process_time()
            formula(*columns)
            numpy_ns = (time.process_time() - start) / count * 1e9
            output = subprocess.run([os.path.join(bench, "array_path"), tool, path, "1"],
                                    capture_output=True, text=True, check=True).stdout
            for line in output.splitlines():
                name, value = line.rsplit(" ", 1) if not line.startswith("fallback") else (None, None)
                if name is None:
                    fallback = line
                    continue
                ratios.setdefault(name, []).append(float(value) / numpy_ns)
            ratios.setdefault("numpy (ns an element)", []).append(numpy_ns)
        os.remove(path)
        print(f"{tool}: {fallback}")
        for name, values in sorted(ratios.items()):
            print(f"  {name:24} {statistics.median(values):8.2f}  "
                  f"({min(values):.2f} - {max(values):.2f}, {len(values)} rounds)")


if __name__ == "__main__":
    main()

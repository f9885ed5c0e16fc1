"""The Python module's figures for bench/measure.py: varnosk.gps on 10^6 float64 pairs beside
numpy's usual haversine and bearing, pyproj's spherical Geod.inv and the C++ library's own loop;
varnosk.triangle on 10^6 float64 triangles beside numpy's law of cosines with Heron's area;
calls on four Python floats beside the same formulas written with math;
10^6 rows of texts beside varnosk-calc's batch on the same rows; Dask with two workers beside one
on 10^7 rows (context).

The module is the release build's (BUILD/python); the cases are make_cases's GPS lines: points
as a receiver logs them, the end within a degree of the start, six decimals. Each round runs
every figure and its floor back to back in a shuffled order; single-threaded figures are timed
in CPU time, the figures with threads and the Dask cluster in elapsed time.
"""

import math
import os
import random
import subprocess
import sys
import time

import numpy as np

EARTH_DIAMETER = 2 * 6378137.0


def numpy_haversine_bearing(lat1, lon1, lat2, lon2):
    """The haversine distance and initial bearing as numpy users write them."""
    phi1, phi2 = np.radians(lat1), np.radians(lat2)
    dphi = phi2 - phi1
    dlam = np.radians(lon2 - lon1)
    a = np.sin(dphi / 2) ** 2 + np.cos(phi1) * np.cos(phi2) * np.sin(dlam / 2) ** 2
    distance = EARTH_DIAMETER * np.arcsin(np.sqrt(a))
    y = np.sin(dlam) * np.cos(phi2)
    x = np.cos(phi1) * np.sin(phi2) - np.sin(phi1) * np.cos(phi2) * np.cos(dlam)
    bearing = np.degrees(np.arctan2(y, x)) % 360
    return distance, bearing


def math_haversine_bearing(lat1, lon1, lat2, lon2):
    """The same formulas on four Python floats, as they are written with math."""
    radians = math.pi / 180
    a = (math.sin((lat2 - lat1) * radians / 2) ** 2 + math.cos(lat1 * radians)
         * math.cos(lat2 * radians) * math.sin((lon2 - lon1) * radians / 2) ** 2)
    distance = EARTH_DIAMETER * math.asin(math.sqrt(a))
    bearing = math.degrees(math.atan2((lon2 - lon1) * math.cos((lat1 + lat2) * radians / 2),
                                      lat2 - lat1)) % 360
    return distance, bearing


def cpu(function):
    """CPU seconds of one call in this process."""
    start = time.process_time()
    function()
    return time.process_time() - start


def elapsed(function):
    start = time.perf_counter()
    function()
    return time.perf_counter() - start


def read_columns(path):
    with open(path) as source:
        rows = [line.split() for line in source]
    return [np.array(column) for column in zip(*rows)]


def measure(build, rounds, directory, add_row, note, run_with_input):
    sys.path.insert(0, os.path.join(build, "python"))
    import varnosk
    import pyproj

    count = 1_000_000
    path = os.path.join(directory, f"python-gps-{count}.txt")
    with open(path, "wb") as sink:
        subprocess.run([f"{build}/bench/make_cases", "gps", str(count)], stdout=sink, check=True)
    texts = read_columns(path)
    values = [varnosk.read_number(column) for column in texts]
    triangle_path = os.path.join(directory, f"python-triangle-{count}.txt")
    with open(triangle_path, "wb") as sink:
        subprocess.run([f"{build}/bench/make_cases", "triangle", str(count)], stdout=sink,
                       check=True)
    sides = [varnosk.read_number(column) for column in read_columns(triangle_path)]
    # Here, not at the top: array_path takes numpy's haversine from this file.
    from array_path import numpy_triangle
    # numpy's first call on arrays of this size allocates what its later calls reuse.
    numpy_haversine_bearing(*values)
    numpy_triangle(*sides)
    geod = pyproj.Geod(a=6378137, b=6378137)
    calc = f"{build}/cli/varnosk-calc"
    loop = f"{build}/bench/library_loop"

    def library_loop():
        output = subprocess.run([loop, path, "1"], check=True, capture_output=True, text=True)
        return float(output.stdout.split()[0]) * count * 1e-9

    # Calls on Python floats, one case a call: the first cases, as often over as a figure of
    # arrays takes, so that each figure's cost is per case either way.
    scalar_cases = [tuple(float(v[k]) for v in values) for k in range(10_000)] * (count // 10_000)

    def scalar_calls(function):
        return cpu(lambda: [function(*case) for case in scalar_cases])

    figures = {
        "module, scalars": lambda: scalar_calls(varnosk.gps),
        "math, scalars": lambda: scalar_calls(math_haversine_bearing),
        "module": lambda: cpu(lambda: varnosk.gps(*values)),
        "module, 2 threads": lambda: elapsed(lambda: varnosk.gps(*values, threads=2)),
        "numpy": lambda: cpu(lambda: numpy_haversine_bearing(*values)),
        "module, triangle": lambda: cpu(lambda: varnosk.triangle(*sides)),
        "numpy, triangle": lambda: cpu(lambda: numpy_triangle(*sides)),
        "numpy, elapsed": lambda: elapsed(lambda: numpy_haversine_bearing(*values)),
        "pyproj": lambda: cpu(lambda: geod.inv(values[1], values[0], values[3], values[2])),
        "library loop": library_loop,
        "module, texts": lambda: cpu(lambda: [varnosk.text(r) for r in varnosk.gps(*texts)]),
        "varnosk-calc": lambda: run_with_input([calc, "gps"], path)[0],
    }
    note(f"python: {rounds} rounds of {len(figures)} figures on {count:,} GPS cases")
    samples = {name: [] for name in figures}
    for _ in range(rounds):
        order = list(figures)
        random.shuffle(order)
        for name in order:
            samples[name].append(figures[name]() / count * 1e9)  # ns a case
    section = "python module"
    add_row(section, "varnosk.gps vs numpy haversine + bearing (CPU, ns a pair)",
            samples["module"], samples["numpy"], "ns", 1.5)
    add_row(section, "varnosk.triangle vs numpy law of cosines + Heron + arcsines (CPU, ns)",
            samples["module, triangle"], samples["numpy, triangle"], "ns", 1.5)
    add_row(section, "varnosk.gps threads=2 vs numpy haversine + bearing (elapsed, ns a pair)",
            samples["module, 2 threads"], samples["numpy, elapsed"], "ns", 2.0)
    add_row(section, "varnosk.gps on four Python floats vs the formulas with math (CPU, ns a call)",
            samples["module, scalars"], samples["math, scalars"], "ns", 4.0)
    add_row(section, "varnosk.gps vs pyproj Geod(a=b=6378137).inv (CPU, ns a pair)",
            samples["module"], samples["pyproj"], "ns", 0.5)
    add_row(section, "varnosk.gps vs the C++ library's loop (CPU, ns a pair)",
            samples["module"], samples["library loop"], "ns", 1.1)
    add_row(section, "texts in, texts out: varnosk.gps + varnosk.text vs varnosk-calc gps (CPU)",
            samples["module, texts"], samples["varnosk-calc"], "ns", 1.0)
    dask_workers(build, max(2, rounds // 3), directory, add_row, note)


def dask_workers(build, rounds, directory, add_row, note):
    """Dask on a LocalCluster of two worker processes beside one, on 10^7 rows of a CSV read as
    texts: read, computed, the distances summed."""
    import dask.dataframe as dd
    from dask.distributed import Client, LocalCluster
    import varnosk

    count = 10_000_000
    path = os.path.join(directory, f"python-gps-{count}.txt")
    with open(path, "wb") as sink:
        subprocess.run([f"{build}/bench/make_cases", "gps", str(count)], stdout=sink, check=True)
    note(f"python: Dask, {rounds} rounds of one and two workers on {count:,} rows")

    def run(workers):
        with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                          host="127.0.0.1", dashboard_address=None,
                          local_directory=os.path.join(directory, "dask")) as cluster, \
                Client(cluster):
            points = dd.read_csv(path, sep=" ", header=None, dtype=str, keep_default_na=False,
                                 names=["lat1", "lon1", "lat2", "lon2"], blocksize=32_000_000)
            results = points.map_partitions(varnosk.frame, "gps", meta=varnosk.frame_meta("gps"))
            return elapsed(lambda: results["distance_m"].sum().compute())

    samples = {1: [], 2: []}
    for _ in range(rounds):
        for workers in random.sample([1, 2], 2):
            samples[workers].append(run(workers))
    add_row("python module", "Dask on 10^7 rows: two workers vs one (elapsed, s)", samples[2],
            samples[1], "s")

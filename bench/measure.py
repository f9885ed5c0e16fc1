#!/usr/bin/env python3
"""Runs every benchmark of bench/ and prints one table: each figure, its floor, their ratio.

Each figure is the median of several runs and each run of a figure is interleaved with a run of
its floor, so that whatever else the machine is doing weighs on both alike. A ratio is computed
per round (figure / floor of the same round); the table shows the median ratio and the spread
(lowest to highest) over the rounds.

Usage: bench/measure.py BUILD_DIR [--software-build DIR] [--rounds N] [--markdown FILE]

The web page's figures (bench/web_page.py) and the Node command's come from the web preset's
build, BENCH_WEB_BUILD_DIR (default build/web).
"""

import argparse
import json
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The start-up rows run under the real-window test's own Xvfb and openbox.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import time

from xsession import XSession  # noqa: E402

ROWS = []


def note(text):
    print(text, file=sys.stderr, flush=True)


def add_row(section, figure, values, floors, unit, goal=None):
    """One table row from paired samples: values[i] and floors[i] come from the same round.

    goal: None (context only); a number, the highest ratio allowed; ("at least", x), the lowest
    ratio allowed; ("under", x), a bound on every sample of both columns, in their unit.
    """
    ROWS.append(dict(section=section, figure=figure, values=values, floors=floors, unit=unit,
                     ratios=[v / f for v, f in zip(values, floors)], goal=goal))


# ---------------------------------------------------------------------------------------------
# Processes


MEASURED_RUN = None  # path of bench/measured_run in the build
TIMEOUT = 120  # seconds; no single run comes near it


def measured(argv, until_line, env=None, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL):
    """Runs argv through measured_run, returns (elapsed ms, peak resident KB, CPU ms)."""
    with tempfile.NamedTemporaryFile("r", suffix=".txt") as report:
        command = [MEASURED_RUN] + (["--until-line"] if until_line else []) + [report.name] + argv
        process = subprocess.Popen(command, env=env, stdin=stdin, stdout=stdout,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            code = process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)  # measured_run and what it started
            process.wait()
            raise RuntimeError(f"{' '.join(argv)} took more than {TIMEOUT} s")
        if code != 0:
            raise RuntimeError(f"{' '.join(argv)} exited with {code}")
        milliseconds, kilobytes, cpu = report.read().split()
    return float(milliseconds), int(kilobytes), float(cpu)


def run_until_line(argv, env):
    """Starts argv, returns (ms until its first line of output, peak resident KB, CPU ms)."""
    return measured(argv, True, env=env)


def run_with_input(argv, input_path):
    """Runs argv on a file, output dropped; returns (CPU seconds, peak resident KB).

    CPU time, not elapsed time: with the output dropped the run is pure computation, and on a
    shared machine the elapsed time mostly measures the other users."""
    with open(input_path, "rb") as source:
        _, kilobytes, cpu = measured(argv, False, stdin=source)
    return cpu / 1000, kilobytes


# ---------------------------------------------------------------------------------------------
# 1. The computations, entry and display (Google Benchmark)

CORE_PAIRS = [
    ("CalcDistance", "BM_CalcDistance", "BM_CalcDistanceFloor", 1.15),
    ("CalcBearing", "BM_CalcBearing", "BM_CalcBearingFloor", 1.15),
    ("CalcDistance + CalcBearing", "BM_GpsPair", "BM_GpsPairFloor", 1.15),
    ("SolveTriangle", "BM_SolveTriangle", "BM_SolveTriangleFloor", 1.15),
    ("readNumber vs from_chars", "BM_ReadNumber", "BM_ReadNumberFloor", 1.0),
    ("floatToText vs to_chars(17)", "BM_FloatToText", "BM_FloatToTextFloor", 1.0),
    ("GeographicLib sphere vs CalcDistance + CalcBearing", "BM_GeographicLibSphere",
     "BM_GpsPair", None),
    ("CalcDistance + CalcBearing vs the same with the C library's functions", "BM_GpsPair",
     "BM_GpsPairCLibrary", 1.0),
    ("SolveTriangle vs the same with the C library's functions", "BM_SolveTriangle",
     "BM_SolveTriangleCLibrary", 1.0),
    ("sin vs sinl, angles from -pi to pi", "BM_Sine", "BM_SineCLibrary", 2.0),
    ("cos vs cosl, angles from -pi to pi", "BM_Cosine", "BM_CosineCLibrary", 2.0),
    ("atan vs atanl, tangents of angles up to a right angle", "BM_Arctangent",
     "BM_ArctangentCLibrary", 2.0),
    ("asin vs asinl, sines from -1 to 1", "BM_Arcsine", "BM_ArcsineCLibrary", 2.0),
]


def core(build, rounds):
    """Each round runs every pair once, in a shuffled order, the two sides of a pair back to back
    in a random order of their own: a pair's figure and floor see the same machine."""
    note(f"core_bench: {rounds} rounds of {len(CORE_PAIRS)} pairs")
    samples = {}  # (pair, benchmark) -> CPU time per iteration, one a round
    for _ in range(rounds):
        pairs = list(enumerate(CORE_PAIRS))
        random.shuffle(pairs)
        for pair, (_, name, floor, _) in pairs:
            output = subprocess.run(
                [f"{build}/bench/core_bench", f"--benchmark_filter=^({name}|{floor})$",
                 "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.2",
                 "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
            for entry in json.loads(output)["benchmarks"]:
                # CPU time: the other users of a shared machine delay a run without adding to it.
                samples.setdefault((pair, entry["run_name"]), []).append(entry["cpu_time"])
    for pair, (figure, name, floor, goal) in enumerate(CORE_PAIRS):
        add_row("computations", figure, samples[(pair, name)], samples[(pair, floor)], "ns", goal)


# ---------------------------------------------------------------------------------------------
# 2. Batch throughput of varnosk-calc


def make_file(build, directory, tool, count):
    path = os.path.join(directory, f"{tool}-{count}.txt")
    with open(path, "wb") as sink:
        subprocess.run([f"{build}/bench/make_cases", tool, str(count)], stdout=sink, check=True)
    return path


# The highest ratio to calc_floor allowed for each tool's batch.
BATCH_GOALS = {"gps": 1.15, "triangle": 1.20}


def throughput(build, rounds, directory):
    calc = f"{build}/cli/varnosk-calc"
    floor = f"{build}/bench/calc_floor"
    large, small = 1_000_000, 100_000
    for tool in ("gps", "triangle"):
        note(f"throughput: {tool}, {rounds} interleaved rounds")
        big = make_file(build, directory, tool, large)
        little = make_file(build, directory, tool, small)
        times, floors, memory_big, memory_little = [], [], [], []
        for _ in range(rounds):
            order = [0, 1]
            random.shuffle(order)
            for which in order:
                if which == 0:
                    seconds, _ = run_with_input([floor, tool], big)
                    floors.append(seconds)
                else:
                    seconds, peak = run_with_input([calc, tool], big)
                    times.append(seconds)
                    memory_big.append(peak)
            memory_little.append(run_with_input([calc, tool], little)[1])
        add_row("varnosk-calc batch", f"{tool}: 1,000,000 lines vs calc_floor", times, floors,
                "s", BATCH_GOALS[tool])
        add_row("varnosk-calc batch", f"{tool}: peak memory, 1,000,000 vs 100,000 lines",
                memory_big, memory_little, "KB", ("under", 8 * 1024))
    if shutil.which("GeodSolve"):
        note("throughput: GeodSolve")
        path = os.path.join(directory, f"gps-{large}.txt")
        ours, floor_rates, theirs = [], [], []
        for _ in range(3):  # GeodSolve takes seconds a run
            theirs.append(large / run_with_input(["GeodSolve", "-i", "-e", "6378137", "0"],
                                                 path)[0])
            ours.append(large / run_with_input([calc, "gps"], path)[0])
            floor_rates.append(large / run_with_input([floor, "gps"], path)[0])
        add_row("varnosk-calc batch", "gps lines per second vs GeodSolve -i -e 6378137 0",
                ours, theirs, "lines/s", ("at least", 20))
        add_row("varnosk-calc batch", "calc_floor gps lines per second vs GeodSolve",
                floor_rates, theirs, "lines/s", None)


# ---------------------------------------------------------------------------------------------
# 2b. The software extended arithmetic against the x87

# Each operation in a dependent chain (extended_bench.cpp); the square root's chain adds 1.
EXTENDED_PAIRS = [
    ("add, in registers", "BM_SoftwareAdd", "BM_X87Add", 3.0),
    ("subtract, in registers", "BM_SoftwareSubtract", "BM_X87Subtract", None),
    ("multiply, in registers", "BM_SoftwareMultiply", "BM_X87Multiply", 3.0),
    ("divide, in registers", "BM_SoftwareDivide", "BM_X87Divide", 3.0),
    ("square root (+ 1), in registers", "BM_SoftwareSquareRoot", "BM_X87SquareRoot", 3.0),
    ("add, through memory", "BM_SoftwareAddInMemory", "BM_X87AddInMemory", None),
    ("multiply, through memory", "BM_SoftwareMultiplyInMemory", "BM_X87MultiplyInMemory", None),
    ("divide, through memory", "BM_SoftwareDivideInMemory", "BM_X87DivideInMemory", None),
    ("square root (+ 1), through memory", "BM_SoftwareSquareRootInMemory",
     "BM_X87SquareRootInMemory", None),
]

# The same benchmarks of core_bench, built on each arithmetic.
BUILD_PAIRS = [
    ("CalcDistance + CalcBearing, software build vs x87 build", "BM_GpsPair", 2.5),
    ("SolveTriangle, software build vs x87 build", "BM_SolveTriangle", 2.5),
    ("sin, software build vs x87 build", "BM_Sine", None),
    ("asin, software build vs x87 build", "BM_Arcsine", None),
]


def google_benchmark(binary, names):
    """CPU time per iteration of each named benchmark of one run of `binary`."""
    output = subprocess.run(
        [binary, f"--benchmark_filter=^({'|'.join(names)})$",
         "--benchmark_enable_random_interleaving=true", "--benchmark_min_time=0.2",
         "--benchmark_format=json"], check=True, capture_output=True, text=True).stdout
    return {entry["run_name"]: entry["cpu_time"] for entry in json.loads(output)["benchmarks"]}


def software(build, software_build, rounds, directory):
    note(f"extended_bench: {rounds} rounds of {len(EXTENDED_PAIRS)} pairs")
    samples = {}
    for _ in range(rounds):
        pairs = list(EXTENDED_PAIRS)
        random.shuffle(pairs)
        for figure, ours, x87, _ in pairs:
            times = google_benchmark(f"{build}/bench/extended_bench", [ours, x87])
            samples.setdefault(ours, []).append(times[ours])
            samples.setdefault(x87, []).append(times[x87])
    for figure, ours, x87, goal in EXTENDED_PAIRS:
        add_row("software extended arithmetic", f"{figure}: software vs x87", samples[ours],
                samples[x87], "ns", goal)

    note(f"core_bench on both arithmetics: {rounds} rounds")
    names = [name for _, name, _ in BUILD_PAIRS]
    on_software, on_x87 = {}, {}
    for _ in range(rounds):
        order = [0, 1]
        random.shuffle(order)
        for which in order:
            binary = f"{software_build if which == 0 else build}/bench/core_bench"
            for name, time in google_benchmark(binary, names).items():
                (on_software if which == 0 else on_x87).setdefault(name, []).append(time)
    for figure, name, goal in BUILD_PAIRS:
        add_row("software extended arithmetic", figure, on_software[name], on_x87[name], "ns",
                goal)

    for tool in ("gps", "triangle"):
        note(f"varnosk-calc {tool} on both arithmetics, {rounds} interleaved rounds")
        path = os.path.join(directory, f"{tool}-1000000.txt")
        if not os.path.exists(path):
            path = make_file(build, directory, tool, 1_000_000)
        ours, theirs = [], []
        for _ in range(rounds):
            order = [0, 1]
            random.shuffle(order)
            for which in order:
                calc = f"{software_build if which == 0 else build}/cli/varnosk-calc"
                (ours if which == 0 else theirs).append(run_with_input([calc, tool], path)[0])
        add_row("software extended arithmetic",
                f"varnosk-calc {tool}, 1,000,000 lines: software build vs x87 build (CPU)", ours,
                theirs, "s", 2.5)


# ---------------------------------------------------------------------------------------------
# 2c. The Node command against the native one

NODE_LINES = 200_000


def node_batch(build, web_build, rounds, directory):
    """The web preset's varnosk-calc.js (the core in WebAssembly, on our software extended
    arithmetic) against the native release varnosk-calc (the x87), the same GPS lines, each run
    as a user starts it: the .js file is a program of its own (#!/usr/bin/env node). CPU time of
    the whole process, Node's start and its compiling of the WebAssembly included."""
    node_calc = os.path.join(web_build, "cli", "varnosk-calc.js")
    if not os.path.exists(node_calc):
        note(f"node: {node_calc} not built")
        return
    note(f"node: varnosk-calc.js gps against varnosk-calc gps, {rounds} interleaved rounds")
    path = make_file(build, directory, "gps", NODE_LINES)
    on_node, native = [], []
    for _ in range(rounds):
        order = [0, 1]
        random.shuffle(order)
        for which in order:
            if which == 0:
                on_node.append(run_with_input([node_calc, "gps"], path)[0])
            else:
                native.append(run_with_input([f"{build}/cli/varnosk-calc", "gps"], path)[0])
    add_row("varnosk-calc batch", "gps, 200,000 lines: Node (WebAssembly) vs native (CPU)",
            on_node, native, "s", 3.0)


# ---------------------------------------------------------------------------------------------
# 3. Start-up to the first frame


def startup(build, rounds):
    programs = {"probe": [f"{build}/bench/startup_probe"],
                "minimal": [f"{build}/bench/startup_minimal"],
                "xlib": [f"{build}/bench/startup_xlib"]}
    programs = {name: argv for name, argv in programs.items() if os.path.exists(argv[0])}
    if "minimal" not in programs:
        note("start-up: not built (no Qt)")
        return
    note(f"start-up: {', '.join(programs)} under Xvfb and openbox, {rounds} interleaved rounds")
    samples = {name: [] for name in programs}
    with XSession() as display:
        env = dict(display.env, QT_QPA_PLATFORM="xcb", QT_FONT_DPI="96")
        for name, argv in programs.items():  # one unmeasured run each, to warm the file cache
            run_until_line(argv, env)
        for _ in range(rounds):
            names = list(programs)
            random.shuffle(names)
            for name in names:
                samples[name].append(run_until_line(programs[name], env))
    minimal = samples["minimal"]
    if "probe" in samples:
        probe = samples["probe"]
        # The judged figure: the CPU time of the whole run, quitting included, which the
        # machine's other users inflate far less than the elapsed time to the first frame.
        add_row("start-up", "varnosk CPU time, start to exit, vs minimal Qt (ms)",
                [p[2] for p in probe], [m[2] for m in minimal], "ms", 1.05)
        add_row("start-up", "varnosk peak memory vs minimal Qt (KB)", [p[1] for p in probe],
                [m[1] for m in minimal], "KB", 1.05)
        add_row("start-up", "varnosk to first frame vs minimal Qt (ms)", [p[0] for p in probe],
                [m[0] for m in minimal], "ms", None)
    if "xlib" in samples:
        xlib = samples["xlib"]
        add_row("start-up", "minimal Qt to first frame vs Xlib (ms)", [m[0] for m in minimal],
                [x[0] for x in xlib], "ms", None)
        add_row("start-up", "minimal Qt peak memory vs Xlib (KB)", [m[1] for m in minimal],
                [x[1] for x in xlib], "KB", None)


# ---------------------------------------------------------------------------------------------
# 4. Command latency in the window (Qt Test, offscreen)


def latency(build, rounds):
    program = f"{build}/bench/command_latency"
    if not os.path.exists(program):
        note("latency: not built (no window yet)")
        return
    note(f"latency: {rounds} rounds")
    samples = {}
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for _ in range(rounds):
        with tempfile.NamedTemporaryFile(suffix=".xml") as report:
            subprocess.run([program, "-o", f"{report.name},xml", "-minimumvalue", "100"], env=env,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=TIMEOUT)
            samples_of_round = parse_qtest_xml(report.name)
        for name, value in samples_of_round.items():
            samples.setdefault(name, []).append(value)
    for press in ("Gps", "Angle"):
        window, floor = samples.get(f"press{press}"), samples.get(f"corePress{press}")
        if window and floor:
            add_row("window", f"press of \"{press}\" to last result vs its core work (us)",
                    window, floor, "us", None)


def parse_qtest_xml(path):
    import xml.etree.ElementTree as ElementTree
    values = {}
    for function in ElementTree.parse(path).getroot().iter("TestFunction"):
        for result in function.iter("BenchmarkResult"):
            if result.get("metric") == "WalltimeMilliseconds":
                # The value is already per iteration, in milliseconds.
                values[function.get("name")] = float(result.get("value")) * 1000
    return values


# ---------------------------------------------------------------------------------------------
# The table


def fmt(value, unit):
    if unit == "KB":
        return f"{value:,.0f} KB"
    if unit == "lines/s":
        return f"{value:,.0f}/s"
    if unit == "s":
        return f"{value:.3f} s"
    return f"{value:.3g} {unit}" if value < 100 else f"{value:,.0f} {unit}"


def verdict(row, ratio):
    goal = row["goal"]
    if goal is None:
        return "context"
    if isinstance(goal, tuple) and goal[0] == "at least":
        return f">= {goal[1]:g}: {'met' if ratio >= goal[1] else 'MISSED'}"
    if isinstance(goal, tuple) and goal[0] == "under":
        worst = max(row["values"] + row["floors"])
        return f"< {fmt(goal[1], row['unit'])}: {'met' if worst < goal[1] else 'MISSED'}"
    return f"<= {goal:.2f}: {'met' if ratio <= goal else 'MISSED'}"


def table(markdown_path):
    lines = ["| figure | measured | floor | ratio | spread (rounds) | goal |",
             "|---|---:|---:|---:|---|---|"]
    section = None
    for row in ROWS:
        if row["section"] != section:
            section = row["section"]
            lines.append(f"| **{section}** | | | | | |")
        ratios = row["ratios"]
        ratio = statistics.median(ratios)
        lines.append(f"| {row['figure']} | {fmt(statistics.median(row['values']), row['unit'])} | "
                     f"{fmt(statistics.median(row['floors']), row['unit'])} | {ratio:.3f} | "
                     f"{min(ratios):.3f} - {max(ratios):.3f} ({len(ratios)}) | "
                     f"{verdict(row, ratio)} |")
    text = "\n".join(lines)
    print(text)
    if markdown_path:
        with open(markdown_path, "w") as out:
            out.write(text + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--markdown")
    parser.add_argument("--only",
                        choices=["core", "throughput", "software", "node", "startup", "latency",
                                 "web", "python"],
                        action="append")
    parser.add_argument("--software-build",
                        help="a build on the software extended arithmetic, for its section")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    global MEASURED_RUN
    MEASURED_RUN = f"{build}/bench/measured_run"
    only = set(args.only or ["core", "throughput", "software", "node", "startup", "latency",
                             "web", "python"])
    if not args.software_build:
        only.discard("software")
    web_build = os.path.abspath(os.environ.get(
        "BENCH_WEB_BUILD_DIR", os.path.join(os.path.dirname(__file__), "..", "build", "web")))
    with tempfile.TemporaryDirectory(prefix="varnosk-bench-") as directory:
        if "core" in only:
            core(build, args.rounds)
        if "throughput" in only:
            throughput(build, args.rounds, directory)
        if "software" in only:
            software(build, os.path.abspath(args.software_build), args.rounds, directory)
        if "node" in only:
            node_batch(build, web_build, args.rounds, directory)
        if "startup" in only:
            startup(build, max(3 * args.rounds, 45))  # a start-up is short: many rounds
        if "latency" in only:
            latency(build, args.rounds)
        if "web" in only:
            import web_page
            web_page.measure(web_build, args.rounds, add_row, note)
        if "python" in only:
            import python_bench
            python_bench.measure(build, args.rounds, directory, add_row, note, run_with_input)
    table(args.markdown)


if __name__ == "__main__":
    main()

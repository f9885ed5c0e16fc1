#!/usr/bin/env python3
"""varnosk-calc --trace and --json against its plain output, on the reference comparison's seeded
cases.

usage: check_trace_and_json.py VARNOSK_CALC CASE_WRITER WORK_DIR [--cases N] [--seed S]

The case writer puts the cases into one batch file a tool and decimal separator. For each file:
- the result lines with --trace are the plain ones, line for line, once the trace's lines are
  taken out; every case has trace lines before its line, and the constants come once, first;
- the trace's lines are comments to the command: the traced output given back as input leaves
  the plain command nothing to compute but its result lines, which it answers as before;
- --json (with and without --trace) gives one JSON object a case, each parsing on its own, with
  the texts of the plain line: the results, or the error message; the stored doubles of the
  results read back as the displayed results' doubles; with --trace the steps are those of the
  trace lines, value for value.
"""

import argparse
import csv
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_examples import comma_locale_folder  # noqa: E402


def run(calc, options, tool, input_path, env):
    with open(input_path, "rb") as source:
        done = subprocess.run([calc] + options + [tool], stdin=source, capture_output=True,
                              env=env, timeout=600)
    return done.stdout.decode("utf-8", "surrogateescape").split("\n")[:-1]


def trace_fields(line):
    return line[2:].split("\t")


def check_file(calc, tool, path, env, comma):
    failures = []
    with open(path, "rb") as source:
        inputs = source.read().decode("utf-8", "surrogateescape").split("\n")[:-1]
    # Input lines that batch mode copies rather than computes.
    copied = [not line or line.startswith("#") for line in inputs]
    plain = run(calc, [], tool, path, env)
    traced = run(calc, ["--trace"], tool, path, env)

    # The traced output: constants, then for each input line its trace (for a case) and its line.
    constants = 0
    while constants < len(traced) and trace_fields(traced[constants])[0] == "constant":
        constants += 1
    if constants == 0:
        failures.append(f"{path}: --trace gave no constants first")
    position = constants
    for number, (line, plain_line) in enumerate(zip(inputs, plain)):
        steps = 0
        if not copied[number] and not is_no_case(plain_line):
            while position < len(traced) and traced[position].startswith("# ") and \
                    trace_fields(traced[position])[0] in ("operand", "CalcDistance",
                                                          "CalcBearing", "SolveTriangle"):
                position += 1
                steps += 1
            if steps == 0:
                failures.append(f"{path}:{number + 1}: no trace before {plain_line!r}")
        if position >= len(traced) or traced[position] != plain_line:
            failures.append(f"{path}:{number + 1}: traced {traced[position:position + 1]!r}, "
                            f"plain {plain_line!r}")
            break
        position += 1
    if position != len(traced):
        failures.append(f"{path}: {len(traced) - position} traced lines left over")

    # Given back as input, a trace is comments.
    trace_only = os.path.join(os.path.dirname(path), os.path.basename(path) + ".trace")
    with open(trace_only, "wb") as out:
        out.write("".join(line + "\n" for line in traced
                          if line.startswith("# ")).encode("utf-8", "surrogateescape"))
    if run(calc, [], tool, trace_only, env) != [line for line in traced if line.startswith("# ")]:
        failures.append(f"{path}: the trace's lines are not copied as comments")

    cases = [(number, plain_line) for number, plain_line in enumerate(plain)
             if not copied[number]]
    for options in (["--json"], ["--json", "--trace"]):
        objects = run(calc, options, tool, path, env)
        if len(objects) != len(cases):
            failures.append(f"{path} {options}: {len(objects)} objects for {len(cases)} cases")
            continue
        for (number, plain_line), text in zip(cases, objects):
            try:
                case = json.loads(text)
            except ValueError as error:
                failures.append(f"{path}:{number + 1} {options}: not JSON ({error}): {text!r}")
                continue
            problem = compare_case(case, number, plain_line, comma, options)
            if problem:
                failures.append(f"{path}:{number + 1} {options}: {problem}")
        if "--trace" in options:
            failures += compare_steps(path, objects, traced)
    print(f"{path}: {len(inputs)} lines, {len(cases)} cases, {len(traced)} traced lines, "
          f"{len(failures)} failures")
    return failures


def plain_fields(line):
    """The fields of an output line, in the format of its input line."""
    if line.startswith("ERROR\t"):
        return line.split("\t", 1)
    if line.startswith("ERROR,") or line.startswith("ERROR;"):
        return next(csv.reader([line], delimiter=line[5]))
    if "\t" in line:
        return line.split("\t")
    return next(csv.reader([line], delimiter=";" if ";" in line else ","))


def is_no_case(plain_line):
    """An error of a line that has the wrong number of fields: nothing was computed."""
    fields = plain_fields(plain_line)
    return fields[0] == "ERROR" and fields[1].startswith("expected ")


def compare_case(case, number, plain_line, comma, options):
    if case.get("line") != number + 1:
        return f"line {case.get('line')!r}"
    fields = plain_fields(plain_line)
    if is_no_case(plain_line):
        if case["error"] != {"class": None, "message": fields[1]} or case["operands"] is not None:
            return f"{case!r} for {plain_line!r}"
        return None
    if fields[0] == "ERROR":
        if case["results"] is not None or case["error"] is None:
            return f"{case!r} for {plain_line!r}"
        if case["error"]["message"] != fields[1]:
            return f"message {case['error']['message']!r}, plain {fields[1]!r}"
        return None
    if case["error"] is not None or case["results"] is None:
        return f"{case!r} for {plain_line!r}"
    if list(case["results"].values()) != fields:
        return f"results {case['results']!r}, plain {plain_line!r}"
    # Each stored double shows as its text (15 digits of it, NaN as NAN).
    for text, value in zip(fields, case["result_values"].values()):
        if value is None:
            if text != "NAN":
                return f"no value for {text!r}"
            continue
        shown = text.replace(",", ".") if comma else text
        if abs(float(value) - float(shown)) > abs(float(value)) * 1e-14:
            return f"value {value!r} for the text {text!r}"
    if "--trace" in options and not case["steps"]:
        return "no steps"
    return None


def compare_steps(path, objects, traced):
    """The JSON steps against the trace lines, value for value."""
    lines = [trace_fields(line) for line in traced if line.startswith("# ")]
    lines = [line for line in lines if line[0] != "constant"]
    steps = []
    for text in objects:
        for step in json.loads(text)["steps"]:
            fields = [step["section"], step["name"], step["kind"]]
            if step["kind"] == "double":
                fields += [step["bits"]]
            elif step["kind"] == "extended":
                fields += [step["value"], step["bits"]]
            elif step["kind"] == "condition":
                fields += ["true" if step["holds"] else "false"]
            elif step["kind"] == "fault":
                fields += [step["class"]]
            steps.append(fields)
    wanted = []
    for line in lines:
        fields = line[:3]
        if line[2] == "double":
            fields += [line[4]]
        elif line[2] == "extended":
            fields += line[3:5]
        elif line[2] in ("condition", "fault"):
            fields += [line[3]]
        wanted.append(fields)
    if steps != wanted:
        first = next(k for k in range(min(len(steps), len(wanted))) if steps[k] != wanted[k]) \
            if any(a != b for a, b in zip(steps, wanted)) else min(len(steps), len(wanted))
        return [f"{path}: JSON step {first + 1} {steps[first:first + 1]!r}, "
                f"trace {wanted[first:first + 1]!r}"]
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("calc")
    parser.add_argument("case_writer")
    parser.add_argument("work")
    parser.add_argument("--cases", type=int, default=20000)
    parser.add_argument("--seed", type=int, default=20261215)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    subprocess.run([args.case_writer, str(args.cases), str(args.seed), args.work], check=True)
    env = {key: value for key, value in os.environ.items()
           if key not in ("LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE")}
    failures = []
    for tool in ("gps", "triangle"):
        failures += check_file(args.calc, tool, os.path.join(args.work, f"{tool}-point.txt"),
                               dict(env, LC_ALL="C"), False)
        comma = dict(env, LC_ALL="de_DE.UTF-8", LOCPATH=comma_locale_folder())
        failures += check_file(args.calc, tool, os.path.join(args.work, f"{tool}-comma.txt"),
                               comma, True)
    for failure in failures[:20]:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

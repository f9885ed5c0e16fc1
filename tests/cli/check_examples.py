#!/usr/bin/env python3
"""Runs the varnosk-calc examples that a document shows and compares what they print.

usage: check_examples.py VARNOSK_CALC DOCUMENT...

An example is a line "$ command" inside a ```sh block of a Markdown file or an .EX/.EE block of a
manual page, followed by the lines it prints. Standard output and standard error are shown in
one stream there, so the lines shown must be the two streams interleaved, each in its order.
The command runs in bash with the built varnosk-calc first on PATH and no locale set; one that
names de_DE gets that locale, compiled into a folder of our own.
"""

import os
import re
import subprocess
import sys
import tempfile

ROFF_ESCAPES = {"-": "-", "e": "\\", "&": "", "(aq": "'", "(dq": '"', "(ti": "~", "(ha": "^",
                "(rs": "\\"}


def unescape_roff(line):
    def replace(match):
        escape = match.group(1)
        if escape not in ROFF_ESCAPES:
            raise ValueError(f"unknown escape \\{escape} in: {line}")
        return ROFF_ESCAPES[escape]

    return re.sub(r"\\(\(..|.)", replace, line)


def example_blocks(path):
    """The lines of each example block, as they would be typed and shown."""
    with open(path, encoding="utf-8") as document:
        lines = document.read().split("\n")
    manual = not path.endswith(".md")
    blocks, block = [], None
    for line in lines:
        if block is None:
            if (manual and line == ".EX") or (not manual and line.startswith("```sh")):
                block = []
        elif (manual and line == ".EE") or (not manual and line.startswith("```")):
            blocks.append(block)
            block = None
        elif manual:
            if not line.startswith("."):
                block.append(unescape_roff(line))
        else:
            block.append(line)
    return blocks


def examples(path):
    """(command, the lines it shows) for each "$ " line."""
    found = []
    for block in example_blocks(path):
        current = None
        for line in block:
            if line.startswith("$ "):
                current = (line[2:], [])
                found.append(current)
            elif current is not None:
                current[1].append(line)
    return found


def comma_locale_folder():
    """A folder holding de_DE.UTF-8, made once for the user and shared with the C++ tests."""
    folder = os.path.join(tempfile.gettempdir(), f"varnosk-locales-{os.getuid()}")
    if not os.path.exists(os.path.join(folder, "de_DE.UTF-8", "LC_NUMERIC")):
        os.makedirs(folder, exist_ok=True)
        scratch = os.path.join(folder, f"making-{os.getpid()}")
        subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", scratch],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            os.rename(scratch, os.path.join(folder, "de_DE.UTF-8"))
        except OSError:
            subprocess.run(["rm", "-rf", scratch])  # another process was first
    return folder


def interleaves(shown, out, err):
    """Whether `shown` is `out` and `err` interleaved, each kept in its order."""
    i = j = 0
    for line in shown:
        if i < len(out) and out[i] == line:
            i += 1
        elif j < len(err) and err[j] == line:
            j += 1
        else:
            return False
    return i == len(out) and j == len(err)


def check(calc, path):
    failures = 0
    found = examples(path)
    for command, shown in found:
        env = {key: value for key, value in os.environ.items()
               if key not in ("LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE")}
        env["PATH"] = os.path.dirname(os.path.abspath(calc)) + os.pathsep + env.get("PATH", "")
        if "de_DE" in command:
            env["LOCPATH"] = comma_locale_folder()
        run = subprocess.run(["bash", "-c", command], env=env, capture_output=True, timeout=60)
        out = run.stdout.decode("utf-8", "replace").splitlines()
        err = run.stderr.decode("utf-8", "replace").splitlines()
        if not interleaves(shown, out, err):
            failures += 1
            print(f"FAIL: {path}: $ {command}\n  shows:  {shown}\n  stdout: {out}\n"
                  f"  stderr: {err}")
    print(f"{path}: {len(found)} examples, {failures} differ")
    return failures == 0 and len(found) > 0


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    results = [check(argv[1], path) for path in argv[2:]]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

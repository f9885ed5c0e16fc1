#!/usr/bin/env python3
"""The Node command when its standard streams fail, as the Linux command's tests check it.

A full disk (/dev/full) and a reader gone (Node itself ignores SIGPIPE) end the run with status 1
and "varnosk-calc: write error: ..."; a non-blocking pipe drained slowly gets every line whole
and in order; a directory as standard input is a read error, not the end of the input; a
non-blocking input is waited for; and a control character of an operand is escaped in the
messages, as on Linux. A closed standard stream is not among them: Node opens /dev/null in its
place before the program starts.

usage: check_node_streams.py NODE VARNOSK_CALC_JS
"""

import fcntl
import os
import subprocess
import sys
import tempfile
import time

CASES = "".join(f"{k % 90} {k % 7} -1.5 {k % 1000}\n" for k in range(100_000))
INVALID = "' is not a valid floating point value."


class Failure(Exception):
    pass


def start(command, stdin, stdout, args=("gps",)):
    """The command with the given standard input and output, its standard error collected."""
    return subprocess.Popen(command + list(args), stdin=stdin, stdout=stdout, stderr=subprocess.PIPE)


def finish(process, what, status, err):
    _, seen = process.communicate(timeout=120)
    seen = seen.decode(errors="replace")
    if process.returncode != status or seen != err:
        raise Failure(f"{what}: status {process.returncode}, standard error {seen!r};"
                      f" expected {status} and {err!r}")
    print(f"{what}: status {status}, {err.strip() or 'nothing on standard error'}")


def expected_lines(command, work):
    path = os.path.join(work, "cases.txt")
    with open(path, "w") as cases:
        cases.write(CASES)
    with open(path) as cases:
        result = subprocess.run(command + ["gps"], stdin=cases, capture_output=True, timeout=300)
    if result.returncode != 0:
        raise Failure(f"the cases themselves give status {result.returncode}")
    return path, result.stdout


def check_write_errors(command, cases):
    no_space = "varnosk-calc: write error: No space left on device\n"
    with open("/dev/full", "w") as full:
        for args, what in ((("gps",), "a batch"), (("gps", "0", "0", "1", "1"), "one case")):
            with open(cases) as stdin:
                finish(start(command, stdin, full, args), f"{what} into /dev/full", 1, no_space)
    read_end, write_end = os.pipe()
    with open(cases) as stdin:
        process = start(command, stdin, write_end)
    os.close(write_end)
    os.read(read_end, 64)
    os.close(read_end)
    finish(process, "a reader gone after one block", 1, "varnosk-calc: write error: Broken pipe\n")


def check_slow_non_blocking_reader(command, cases, expected):
    read_end, write_end = os.pipe()
    fcntl.fcntl(write_end, fcntl.F_SETFL, fcntl.fcntl(write_end, fcntl.F_GETFL) | os.O_NONBLOCK)
    with open(cases) as stdin:
        process = start(command, stdin, write_end)
    os.close(write_end)
    received = bytearray()
    while chunk := os.read(read_end, 8192):
        received += chunk
        time.sleep(0.0002)
    os.close(read_end)
    if received != expected:
        raise Failure(f"a slow reader of a non-blocking pipe got {len(received)} bytes, not"
                      f" {len(expected)}, or other ones")
    finish(process, f"a slow reader of a non-blocking pipe, {len(expected)} bytes whole", 0, "")


def check_read_errors(command):
    directory = os.open("/", os.O_RDONLY | os.O_DIRECTORY)
    try:
        finish(start(command, directory, subprocess.DEVNULL), "a directory as standard input", 1,
               "varnosk-calc: read error: Is a directory\n")
    finally:
        os.close(directory)
    read_end, write_end = os.pipe()
    fcntl.fcntl(read_end, fcntl.F_SETFL, fcntl.fcntl(read_end, fcntl.F_GETFL) | os.O_NONBLOCK)
    process = subprocess.Popen(command + ["gps"], stdin=read_end, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    os.close(read_end)
    for _ in range(3):
        time.sleep(0.2)
        os.write(write_end, b"0 0 1 1\n")
    os.close(write_end)
    out, err = process.communicate(timeout=60)
    if process.returncode != 0 or out.count(b"\n") != 3 or err:
        raise Failure(f"a non-blocking input written slowly: status {process.returncode},"
                      f" {out!r}, {err!r}")
    print("a non-blocking input written slowly: 3 lines answered, status 0")


def check_control_characters(command):
    for args, stdin, out, err in (
        (["gps"], "\x1b]0;TITLE\x07 0 0 0\n", "ERROR\t'\\x1B]0;TITLE\\x07" + INVALID + "\n",
         "line 1: '\\x1B]0;TITLE\\x07" + INVALID + "\n"),
        (["gps", "1\r", "0", "0", "0"], "", "", "'1\\x0D" + INVALID + "\n"),
    ):
        result = subprocess.run(command + args, input=stdin.encode(), capture_output=True,
                                timeout=60)
        if (result.returncode, result.stdout.decode(), result.stderr.decode()) != (1, out, err):
            raise Failure(f"control characters {args} {stdin!r}: status {result.returncode},"
                          f" {result.stdout!r}, {result.stderr!r}")
    print("control characters escaped on standard output and standard error")


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    command = [argv[1], argv[2]]
    try:
        with tempfile.TemporaryDirectory() as work:
            cases, expected = expected_lines(command, work)
            check_write_errors(command, cases)
            check_slow_non_blocking_reader(command, cases, expected)
            check_read_errors(command)
            check_control_characters(command)
    except (Failure, subprocess.SubprocessError, OSError) as failure:
        print(f"FAIL: {failure}")
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

"""Threads that cannot be started, and Ctrl-C during a long call: each in a child process, which
must raise and go on rather than end, and leave no thread of the call running."""

import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

import varnosk

# What the child reads of itself: its threads and, on x86-64, its floating-point registers.
CHILD_PRELUDE = """
import ctypes, os, resource, sys, time
import numpy as np
import varnosk

def threads():
    return len(os.listdir("/proc/self/task"))

def registers():
    path = os.environ.get("VARNOSK_FP_REGISTERS")
    if path is None:
        return None
    lib = ctypes.CDLL(path)
    lib.varnosk_test_mxcsr.restype = ctypes.c_uint32
    lib.varnosk_test_x87_control.restype = ctypes.c_uint16
    return lib.varnosk_test_mxcsr(), lib.varnosk_test_x87_control()
"""


def child(body):
    """A Python child running `body` after the prelude."""
    return subprocess.Popen([sys.executable, "-c", CHILD_PRELUDE + textwrap.dedent(body)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def test_threads_the_system_refuses_raise_and_leave_the_interpreter_running():
    process = child("""
        lat = np.zeros(400_000)
        most = 4 * len(os.sched_getaffinity(0))
        before = threads()
        # Address space for what the process has and 64 MB more: too little for the stacks of
        # the threads asked for (8 MB each).
        with open("/proc/self/status") as status:
            size = next(int(line.split()[1]) for line in status if line.startswith("VmSize"))
        _, hard = resource.getrlimit(resource.RLIMIT_AS)
        resource.setrlimit(resource.RLIMIT_AS, (size * 1024 + (64 << 20), hard))
        try:
            varnosk.gps(lat, 0, 1, 1, threads=most)
            print("computed")
        except (RuntimeError, MemoryError) as error:
            print(type(error).__name__, error)
        print("threads", before, threads())
        resource.setrlimit(resource.RLIMIT_AS, (hard, hard))
        distance, _ = varnosk.gps(lat, 0, 1, 1, threads=most)
        print("after", varnosk.text(distance[-1]))
    """)
    out, err = process.communicate(timeout=120)
    assert process.returncode == 0, err
    lines = out.splitlines()
    assert lines[0].startswith("RuntimeError threads could not be started: "), out
    assert "wanted were running when the system refused another" in lines[0]
    _, before, after = lines[1].split()
    assert before == after
    assert lines[2] == "after 157425.534423158"


@pytest.mark.parametrize("threads", [-1, 4 * len(os.sched_getaffinity(0)) + 1, 2**40])
def test_threads_beyond_the_bound_are_a_value_error_in_the_modules_words(threads):
    with pytest.raises(ValueError, match=r"threads must be 0 \(every core\) to \d+ \(4 for each"):
        varnosk.gps(0, 0, 0, 0, threads=threads)


@pytest.mark.parametrize("threads", [1, 4])
def test_ctrl_c_stops_a_long_call_within_a_second(threads):
    # 2e7 elements: about 6 s on one thread, 1.5 s on four; the signal comes after 0.3 s.
    process = child(f"""
        lat = np.broadcast_to(0.0, (20_000_000,))
        before = threads(), registers()
        print("ready", flush=True)
        try:
            varnosk.gps(lat, 0, 1, 1, threads={threads})
            print("finished")
        except KeyboardInterrupt:
            print("interrupted", time.monotonic(), flush=True)
        print("same", (threads(), registers()) == before)
        distance, _ = varnosk.gps(lat[:3], 0, 1, 1)
        print("after", varnosk.text(distance[0]))
    """)
    assert process.stdout.readline() == "ready\n"
    time.sleep(0.3)
    sent = time.monotonic()
    process.send_signal(signal.SIGINT)
    out, err = process.communicate(timeout=60)
    assert process.returncode == 0, err
    lines = out.splitlines()
    word, when = lines[0].split()
    assert word == "interrupted", out
    # CLOCK_MONOTONIC is the machine's, the same in both processes.
    assert float(when) - sent < 1.0
    assert lines[1:] == ["same True", "after 157425.534423158"]

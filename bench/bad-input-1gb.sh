#!/usr/bin/env bash
# Streams a gigabyte of mostly bad input through the optimised varnosk-calc and reports its peak
# memory: the command must answer every line, in order, in the same few megabytes whatever the
# length of the stream. The input repeats a block of lines (good cases, fields that are not
# numbers, NUL bytes, invalid UTF-8, wrong field counts, overflow, comments, CRLF ends), with a
# 10 MB line every 100 MB.
#
#   bench/bad-input-1gb.sh [bytes]      default 1 GiB; VARNOSK_CALC=path skips the build
set -euo pipefail
cd "$(dirname "$0")/.."

bytes=${1:-$((1 << 30))}
calc=${VARNOSK_CALC:-}
if [ -z "$calc" ]; then
    build=build/bad-input
    cmake --preset release -B "$build" -DVARNOSK_BUILD_WINDOW=OFF -DVARNOSK_BUILD_TESTS=OFF \
        -DVARNOSK_BUILD_BENCH=OFF >/dev/null
    cmake --build "$build" -j2 --target varnosk-calc >/dev/null
    calc=$build/cli/varnosk-calc
fi

exec python3 - "$calc" "$bytes" <<'PYTHON'
import os, subprocess, sys, threading, time

calc, total = sys.argv[1], int(sys.argv[2])
# (line, whether it fails)
cases = [
    (b"22.53458 113.920587 22.5246 113.92195167", False),
    (b"22.53458\t113.920587\t22.5246\t113.92195167\r", False),
    (b"22,53458 113.920587 22.5246 113.92195167", True),
    (b"22.53458\0 113.920587 22.5246 113.92195167", True),
    (b"\xff\xfe 1 2 3", True),
    (b"1 2 3 \xc3\r", True),
    (b"1 2 3", True),
    (b"1E400 0 0 0", True),
    (b"# \xff\0 comment\r", False),
    (b"", False),
]
block = b"\n".join(line for line, _ in cases) + b"\n"
blocks_per_chunk = 65536 // len(block)
chunk = block * blocks_per_chunk
failures_per_chunk = blocks_per_chunk * sum(fails for _, fails in cases)
long_line = b"7" * (10 * 1024 * 1024) + b"\n"

env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_NUMERIC", "LANG")}
child = subprocess.Popen([calc, "gps"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, env=env)
counts = {"out": 0, "err": 0, "errors": 0}

def count(stream, key):
    tail = b"\n"  # the start of the stream begins a line
    while True:
        data = stream.read(1 << 20)
        if not data:
            break
        counts[key] += data.count(b"\n")
        if key == "out":
            # "ERROR" and a tab, or a comma on a comma-separated line
            joined = tail + data
            counts["errors"] += joined.count(b"\nERROR\t") + joined.count(b"\nERROR,")
            tail = joined[-6:]  # an "\nERROR\t" may straddle two reads

# The peak is the kernel's high-water mark of the command's own memory, read while it runs.
# wait4's ru_maxrss would not do: it counts this Python process too, from before the exec.
peak = {"kib": 0}

def sample_memory():
    while child.poll() is None:
        try:
            with open(f"/proc/{child.pid}/status") as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        peak["kib"] = max(peak["kib"], int(line.split()[1]))
        except OSError:
            break
        time.sleep(0.05)

readers = [threading.Thread(target=count, args=(child.stdout, "out")),
           threading.Thread(target=count, args=(child.stderr, "err")),
           threading.Thread(target=sample_memory)]
for reader in readers:
    reader.start()

start = time.monotonic()
sent = 0
input_lines = 0
failing_lines = 0
next_long = 100 * 1000 * 1000
while sent < total:
    if sent >= next_long:
        child.stdin.write(long_line)
        sent += len(long_line)
        input_lines += 1
        failing_lines += 1
        next_long += 100 * 1000 * 1000
    child.stdin.write(chunk)
    sent += len(chunk)
    input_lines += chunk.count(b"\n")
    failing_lines += failures_per_chunk
child.stdin.close()
for reader in readers[:2]:
    reader.join()
child.wait()
readers[2].join()
seconds = time.monotonic() - start

print(f"input:        {sent} bytes, {input_lines} lines")
print(f"output:       {counts['out']} lines, {counts['errors']} of them ERROR lines "
      f"(expected {failing_lines}), {counts['err']} lines on standard error")
print(f"time:         {seconds:.1f} s, {sent / seconds / 1e6:.1f} MB/s")
print(f"peak memory:  {peak['kib']} KiB")
print(f"exit status:  {child.returncode}")
ok = (counts["out"] == input_lines and counts["errors"] == failing_lines
      and counts["err"] == failing_lines and child.returncode == 1)
print("every line answered" if ok else "LINES LOST OR WRONG EXIT STATUS")
sys.exit(0 if ok else 1)
PYTHON

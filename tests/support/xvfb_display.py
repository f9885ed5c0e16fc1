"""The display number that an X server started with `Xvfb -displayfd FD` reports. Standard library only."""

import os
import select
import time


class DisplayNotReported(Exception):
    """Xvfb ended, or kept silent, before it reported its display."""


def wait_for_display(read_end, seconds=15):
    """Reads the display number and the newline that Xvfb writes on the pipe once it accepts
    clients, and returns the display's name (":N"). Closes read_end in every case."""
    received = b""
    deadline = time.monotonic() + seconds
    try:
        while not received.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise DisplayNotReported(f"Xvfb did not report a display number within {seconds} s")
            ready, _, _ = select.select([read_end], [], [], remaining)
            if not ready:
                continue
            chunk = os.read(read_end, 64)
            if not chunk:
                raise DisplayNotReported("Xvfb ended before it opened a display")
            received += chunk
    finally:
        os.close(read_end)
    return ":" + received.decode().strip()

#!/usr/bin/env python3
"""A field of 10 MB in the real varnosk window.

Pastes ten million digits into Edit1 and presses "Gps". The text is no number (its value is
beyond the extended range), and the error box quotes it cut to its first and last hundred
characters with "..." between, so that the reason after the quote stays in view and the box
comes up at once rather than after the window has laid out megabytes. It says how long the press
took to give its box and the program's resident memory after it. After the box the field still
holds every byte of the paste, and the window closes normally.

usage: huge_field_e2e.py PATH_TO_VARNOSK
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import window_e2e as e2e  # noqa: E402
from xsession import Failure, wait_for  # noqa: E402

HUGE_TEXT = "1" * 10_000_000
SHOWN = "'" + "1" * 100 + "..." + "1" * 100 + "' is not a valid floating point value."


def drive(x, bus, program):
    main = wait_for(
        f"a mapped window captioned {e2e.MAIN_CAPTION!r}",
        lambda: program.window(e2e.MAIN_CAPTION),
        timeout=20,
    )
    program.wait_active(main, "the main window")
    wait_for("the accessibility bus", bus.connect, timeout=10)
    # From "Gps": Angle, then Edit1 with its text selected, which the paste replaces.
    x.key("Tab", "Tab")
    x.set_clipboard(HUGE_TEXT)
    x.key("ctrl+v")
    before = program.resident_kib()
    pressed = time.monotonic()
    x.key("shift+Tab", "shift+Tab", "Return")
    # The message breaks into lines: no measure of the button's ink against its characters.
    box = e2e.check_box(x, bus, program, SHOWN, "the error box", timeout=30, measure_button=False)
    e2e.step(
        f"the box came {time.monotonic() - pressed:.2f} s after the keys that pasted and pressed"
        f" 'Gps'; resident {before} KiB before the press, {program.resident_kib()} KiB with the box"
    )
    e2e.dismiss(x, program, box, "the error box")
    program.wait_active(main, "the main window after the box")
    # Back on "Gps": Tab twice to Edit1, whose whole text is selected and copied.
    x.key("Tab", "Tab")
    kept = program.copy("ctrl+c", timeout=30)
    if kept != HUGE_TEXT:
        raise Failure(f"after the box Edit1 holds {len(kept)} characters, not {len(HUGE_TEXT)}")
    e2e.step(f"Edit1 still holds all {len(HUGE_TEXT):,} characters")
    e2e.close(x, program, main)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    varnosk = os.path.abspath(argv[1])
    return e2e.outcome(lambda: e2e.in_session(varnosk, drive))


if __name__ == "__main__":
    sys.exit(main(sys.argv))

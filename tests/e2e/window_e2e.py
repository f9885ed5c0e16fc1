#!/usr/bin/env python3
"""The real varnosk window, driven the way a user meets it.

Starts its own Xvfb, openbox and D-Bus session bus, then the real program, and talks to it through
the keyboard only: keys go to whichever window has the focus, and field texts are read by selecting
all and copying (Ctrl+A, Ctrl+C) and asking the clipboard. The error box's text, which no X tool can
see, is read from the accessibility tree as a screen reader would read it.

It checks what a user notices first: where the window opens and how big it is, that Enter at start
computes the GPS example, that Tab walks the buttons and fields in their order, that a bad number
brings up the error box (caption, text, one OK button) and harms nothing, that the window works
after it, that Enter and Esc in a field press nothing, and that closing the window ends the program
with exit code 0. A second run, on a screen too small for the window, checks that it still opens at
its place, partly off the screen. With domain-error it checks instead that a domain error shows
its own box before the error box, and that the failed command changes no result field.

usage: window_e2e.py PATH_TO_VARNOSK [domain-error]
"""

import os
import subprocess
import sys
import time

# The helpers beside this file, without leaving compiled copies in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi import AccessibilityBus  # noqa: E402
from xsession import Failure, Geometry, XSession, wait_for  # noqa: E402

MAIN_CAPTION = "Varnosk V1.0"
# The error box is captioned with the application title, made from the program file's name.
BOX_CAPTION = "varnosk"
OUTER_GEOMETRY = Geometry(508, 219, 447, 259)

START_TEXTS = {
    "Edit1": "22.53458",
    "Edit2": "113.920587",
    "Edit3": "?",
    "Edit4": "?",
    "Edit5": "200",
    "Edit6": "180",
    "Edit7": "10",
    "Edit8": "?",
    "Edit9": "?",
    "Edit10": "?",
    "Edit11": "22.5246",
    "Edit12": "113.92195167",
}
GPS_RESULTS = {"Edit3": "1119.7950070891", "Edit4": "172.801392194187"}
TRIANGLE_RESULTS = {
    "Edit8": "38.650249457423",
    "Edit9": "116.030345875717",
    "Edit10": "53.9696541242827",
}

# Tab order after the buttons "Gps" and "Angle": the fields by number, the end point's last.
FIELD_ORDER = [f"Edit{n}" for n in range(1, 13)]

START = time.monotonic()


def step(message):
    print(f"[{time.monotonic() - START:6.2f} s] {message}", flush=True)


def regex_escape(text):
    # xdotool matches names with POSIX extended regular expressions.
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in text)


class Program:
    """The running varnosk: its windows, and its fields' texts as the keyboard reaches them."""

    def __init__(self, x, process):
        self.x = x
        self.process = process
        self.copies = 0

    def check_running(self):
        if self.process.poll() is not None:
            raise Failure(f"varnosk ended early with exit code {self.process.returncode}")

    def window(self, caption):
        self.check_running()
        found = self.x.visible_windows(self.process.pid, "^" + regex_escape(caption) + "$")
        return found[0] if found else None

    def wait_active(self, window, what):
        def active():
            self.check_running()
            return self.x.active_window() == window

        try:
            wait_for(f"{what} to become the active window", active, timeout=10)
        except Failure as failure:
            raise Failure(f"{failure}; the active window is {self.x.active_window()}") from None

    def read_focused_field(self):
        """Selects all in the focused field, copies it, and returns what the clipboard got."""
        self.copies += 1
        # A marker of ours on the clipboard first, so that an old copy is never taken for a new one.
        marker = f"(clipboard before copy {self.copies})"
        self.x.set_clipboard(marker)
        self.x.key("ctrl+a", "ctrl+c")

        def copied():
            self.check_running()
            text = self.x.clipboard()
            return text if text is not None and text != marker else None

        try:
            return wait_for("the focused field's text on the clipboard", copied, timeout=10)
        except Failure as failure:
            raise Failure(f"{failure}: nothing was copied, so no field has the focus") from None

    def tab_through(self, fields, expected):
        """Tabs into each field in turn; returns a line for each text that differs."""
        mismatches = []
        for field in fields:
            self.x.key("Tab")
            seen = self.read_focused_field()
            if seen != expected[field]:
                mismatches.append(f"  {field}: expected {expected[field]!r}, read {seen!r}")
        return mismatches


def check_geometry(x, window):
    """Outer position and size, frame included, once openbox and Qt have settled."""
    seen = {}

    def placed():
        seen["outer"] = x.outer_geometry(window)
        return seen["outer"] == OUTER_GEOMETRY

    try:
        wait_for("the window at its stored position and size", placed, timeout=10)
    except Failure:
        raise Failure(
            f"outer geometry (frame included): expected {OUTER_GEOMETRY}, saw {seen.get('outer')}"
            f" (client area {x.client_geometry(window)}, frame extents left, right, top, bottom"
            f" {x.frame_extents(window)})"
        ) from None
    # It must stay there, not just pass through on the way elsewhere.
    time.sleep(0.3)
    outer = x.outer_geometry(window)
    frame = x.frame_window_geometry(window)
    if outer != OUTER_GEOMETRY or frame != OUTER_GEOMETRY:
        raise Failure(
            f"the window moved on to {outer} (openbox's frame window: {frame}),"
            f" expected {OUTER_GEOMETRY}"
        )
    return outer


def labels(parts):
    return [name for role, name in parts if role == "label" and name]


def check_box(x, bus, program, expected_message, what):
    """Waits for the active box captioned BOX_CAPTION to show expected_message and one OK button."""

    def active_box():
        program.check_running()
        active = x.active_window()
        return active if active is not None and x.window_name(active) == BOX_CAPTION else None

    try:
        box = wait_for(f"{what} captioned {BOX_CAPTION!r} to become active", active_box, timeout=10)
    except Failure as failure:
        shown = x.visible_windows(program.process.pid, ".")
        raise Failure(
            f"{failure}; the program shows {[x.window_name(w) for w in shown]},"
            f" the active window is {x.window_name(x.active_window())!r}"
        ) from None
    seen = []

    def showing():
        seen[:] = [bus.describe(window) for window in bus.find_windows(BOX_CAPTION)]
        return any(labels(parts) == [expected_message] for parts in seen)

    try:
        wait_for(f"{what} to show {expected_message!r}", showing, timeout=10)
    except Failure as failure:
        raise Failure(f"{failure}; boxes seen: {seen}") from None
    parts = next(parts for parts in seen if labels(parts) == [expected_message])
    buttons = [name for role, name in parts if role == "push button"]
    if buttons != ["OK"]:
        raise Failure(f"{what} has the buttons {buttons}, expected one OK button (parts: {parts})")
    step(f"{what} {BOX_CAPTION!r}: {expected_message!r}, one OK button")
    return box


def dismiss(x, program, box, what):
    x.key("Return")
    wait_for(
        f"{what} to close on Enter",
        lambda: box not in x.visible_windows(program.process.pid, "."),
        timeout=10,
    )


def drive(x, bus, program):
    main = wait_for(
        f"a visible window captioned {MAIN_CAPTION!r}",
        lambda: program.window(MAIN_CAPTION),
        timeout=20,
    )
    step(f"window {MAIN_CAPTION!r} is up")
    step(f"outer geometry {check_geometry(x, main)}, frame included")
    program.wait_active(main, "the main window")
    wait_for("the accessibility bus", bus.connect, timeout=10)

    # "Gps" has the focus at start, so Enter computes the worked example; then Tab goes to "Angle"
    # and on through every field, and each field is read on the way.
    x.key("Return", "Tab")
    mismatches = program.tab_through(FIELD_ORDER, {**START_TEXTS, **GPS_RESULTS})
    if mismatches:
        raise Failure("after Enter at start, tabbing through the fields:\n" + "\n".join(mismatches))
    step("Enter at start computed the GPS example; Tab went Gps, Angle, Edit1 .. Edit12")

    # From Edit12 Tab comes round to "Gps", then "Angle", where Enter solves the triangle.
    x.key("Tab", "Tab", "Return")
    expected = {**START_TEXTS, **GPS_RESULTS, **TRIANGLE_RESULTS}
    mismatches = program.tab_through(FIELD_ORDER[:10], expected)
    if mismatches:
        raise Failure("after Tab, Tab, Enter from Edit12:\n" + "\n".join(mismatches))
    step("Tab came round to Gps and Angle; Enter on Angle solved the triangle")

    # Shift+Tab back from Edit10 to Edit5 (entering a field selects all of it), type abc over
    # "200", go back to "Angle" and press it.
    x.key(*["shift+Tab"] * 5)
    x.type_text("abc")
    x.key(*["shift+Tab"] * 5, "Return")
    box = check_box(x, bus, program, "'abc' is not a valid floating point value.", "the error box")
    dismiss(x, program, box, "the error box")
    program.wait_active(main, "the main window after the error box")

    # The focus is back on "Angle" and the failed command changed nothing: Edit5 holds abc, the
    # triangle results are still there. Put 200 back, write over Edit8 (no command reads a result
    # field), and press "Angle" again: the command runs and writes Edit8 anew.
    x.key(*["Tab"] * 5)
    seen = program.read_focused_field()
    if seen != "abc":
        raise Failure(
            f"five Tabs after the error box reached {seen!r}, not Edit5's abc:"
            " the focus did not come back to 'Angle', or the failed command changed Edit5"
        )
    x.type_text("200")
    x.key("Tab", "Tab", "Tab")
    c_side = TRIANGLE_RESULTS["Edit8"]
    seen = program.read_focused_field()
    if seen != c_side:
        raise Failure(f"the failed command changed Edit8 from {c_side!r} to {seen!r}")
    x.type_text("x")
    # Enter and Esc in a field press no button (and Esc closes nothing), so the x stays.
    x.key("Return", "Escape")
    seen = program.read_focused_field()
    if seen != "x":
        raise Failure(f"after typing x, Enter and Esc in Edit8 it holds {seen!r}, not x")
    x.key(*["shift+Tab"] * 8, "Return", *["Tab"] * 8)
    seen = program.read_focused_field()
    if seen != c_side:
        raise Failure(f"'Angle' after the error box wrote {seen!r} into Edit8, not {c_side!r}")
    step("after the error box nothing had changed, and 'Angle' computed again")

    close(x, program)


def close(x, program):
    """Alt+F4 is openbox's close key; the program then ends by itself, with exit code 0."""
    x.key("alt+F4")
    try:
        code = program.process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        raise Failure("varnosk still runs 15 s after Alt+F4 closed its window") from None
    if code != 0:
        raise Failure(f"varnosk ended with exit code {code} when its window closed, not 0")
    step("Alt+F4 closed the window; exit code 0")


def drive_domain_error(x, bus, program):
    """a 2.9, b 3.3, A 90: the arcsine's argument leaves its domain. Its own box comes first, the
    command goes on with a NaN, and the comparison of that NaN ends it with the error box."""
    main = wait_for(
        f"a mapped window captioned {MAIN_CAPTION!r}",
        lambda: program.window(MAIN_CAPTION),
        timeout=20,
    )
    program.wait_active(main, "the main window")
    wait_for("the accessibility bus", bus.connect, timeout=10)
    # From "Gps": Angle, Edit1 .. Edit4, then Edit5 on the sixth Tab.
    x.key(*["Tab"] * 6)
    x.type_text("2.9")
    x.key("Tab")
    x.type_text("3.3")
    x.key("Tab")
    x.type_text("90")
    x.key(*["shift+Tab"] * 7, "Return")
    box = check_box(x, bus, program, "asin: DOMAIN error", "the domain-error box")
    dismiss(x, program, box, "the domain-error box")
    box = check_box(x, bus, program, "Invalid floating point operation.", "the error box")
    dismiss(x, program, box, "the error box")
    program.wait_active(main, "the main window after both boxes")
    x.key(*["Tab"] * 8)
    seen = program.read_focused_field()
    if seen != START_TEXTS["Edit8"]:
        raise Failure(f"the command that failed after a domain error changed Edit8 to {seen!r}")
    step("the domain error and the failure after it changed no result field")
    close(x, program)


def drive_on_small_screen(x, program):
    """Nothing moves the window onto a screen too small for it: part of it lies beyond the edge."""
    main = wait_for(
        f"a mapped window captioned {MAIN_CAPTION!r}",
        lambda: program.window(MAIN_CAPTION),
        timeout=20,
    )
    step(f"outer geometry on the {x.screen} screen {check_geometry(x, main)}, frame included")
    program.wait_active(main, "the main window")
    close(x, program)


def start_program(x, varnosk, extra_env):
    env = dict(x.env, QT_FONT_DPI="96", QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", **extra_env)
    for scaling in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"):
        env.pop(scaling, None)
    return Program(x, x.launch("varnosk", [varnosk], env=env))


def in_session(varnosk, drive, screen=None):
    """Starts varnosk in an X session of its own and runs drive(x, bus, program) on it."""
    # Every session has its own bus: without one, Qt's attempt to reach it leaves a block of
    # libdbus behind that LeakSanitizer reports at exit.
    with XSession(**({"screen": screen} if screen else {})) as x:
        bus = AccessibilityBus(x)
        accessibility = bus.start()
        step(f"Xvfb on {x.display} with an {x.screen} screen, openbox and a session bus running")
        program = start_program(x, varnosk, accessibility)
        try:
            drive(x, bus, program)
        except Failure:
            show_output(x)
            raise


def run_domain_error(varnosk):
    in_session(varnosk, drive_domain_error)


def run(varnosk):
    in_session(varnosk, drive)
    in_session(varnosk, lambda x, bus, program: drive_on_small_screen(x, program),
               screen="800x600x24")


def show_output(x):
    output = x.log("varnosk").strip()
    if output:
        print(f"---- what varnosk printed ----\n{output}\n----")


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and argv[2] != "domain-error"):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    varnosk = os.path.abspath(argv[1])
    if not os.access(varnosk, os.X_OK):
        print(f"FAIL: {varnosk} is no executable program")
        return 1
    try:
        if len(argv) == 3:
            run_domain_error(varnosk)
        else:
            run(varnosk)
    except Failure as failure:
        print(f"FAIL: {failure}", flush=True)
        return 1
    print(f"PASS in {time.monotonic() - START:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

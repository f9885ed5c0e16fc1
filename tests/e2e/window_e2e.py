#!/usr/bin/env python3
"""The real varnosk window, driven the way a user meets it.

Starts its own Xvfb, openbox and D-Bus session bus, then the real program, and talks to it through
the keyboard only: keys go to whichever window has the focus, and field texts are read by selecting
all and copying (Ctrl+A, Ctrl+C) and asking the clipboard. The error box's text, which no X tool can
see, is read from the accessibility tree as a screen reader would read it; what the window draws
is read from the screen's pixels.

It checks what a user notices first: where the window opens and how big it is, that Enter at start
computes the GPS example, that Tab walks the buttons and fields in their order, that a bad number
brings up the error box (caption, text, one OK button with no icon) and harms nothing, that the
window works after it, that Enter and Esc in a field press nothing, and that closing the window
ends the program with exit code 0. A second run, on a screen too small for the window, checks that
it still opens at its place, partly off the screen. With domain-error it checks instead that a
domain error shows its own box before the error box, and that the failed command changes no
result field. With editing it checks the separator's dashes on the screen, that a selection shows
no highlight while another program's window is active and comes back unchanged, that a paste of
100,000 characters arrives whole and a hundred more leave resident memory flat, and that undo
swaps the last change and a second undo swaps it back.

usage: window_e2e.py PATH_TO_VARNOSK [domain-error | editing]
"""

import os
import subprocess
import sys
import time

# The helpers beside this file, without leaving compiled copies in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi import AccessibilityBus  # noqa: E402
from pixels import count, ink_box, inked_rows, is_highlight  # noqa: E402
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

    def state(self):
        """What the kernel says the process is doing, for a failure report."""
        if self.process.poll() is not None:
            return f"has ended with exit code {self.process.returncode}"
        try:
            with open(f"/proc/{self.process.pid}/status") as status:
                state = next(line.split(":", 1)[1].strip() for line in status
                             if line.startswith("State:"))
            with open(f"/proc/{self.process.pid}/wchan") as wchan:
                return f"is {state}, waiting in {wchan.read().strip() or 'nothing'}"
        except (OSError, StopIteration):
            return "cannot be looked at"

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

    def read_focused_field(self, timeout=10):
        """Selects all in the focused field, copies it, and returns what the clipboard got."""
        return self.copy("ctrl+a", "ctrl+c", timeout=timeout)

    def copy(self, *keys, timeout=10):
        """Presses keys that copy, and returns what the clipboard got."""
        self.copies += 1
        # A marker of ours on the clipboard first, so that an old copy is never taken for a new one.
        marker = f"(clipboard before copy {self.copies})"
        self.x.set_clipboard(marker)
        self.x.key(*keys)

        def copied():
            self.check_running()
            text = self.x.clipboard()
            return text if text is not None and text != marker else None

        try:
            return wait_for("the focused field's text on the clipboard", copied, timeout=timeout)
        except Failure as failure:
            raise Failure(f"{failure}: nothing was copied, so no field has the focus") from None

    def read_after_keys(self, tag, timeout=10):
        """Types tag at the end of the focused field and selects all of it with the keyboard; once
        every key before has been handled, the primary selection holds the text and the tag. The
        text is returned without the tag. The clipboard is left alone, so that a paste still
        on its way takes what it was meant to."""
        self.x.key("End")
        self.x.type_text(tag)
        self.x.key("shift+Home")

        def marked():
            self.check_running()
            text = self.x.clipboard("primary")
            return text if text is not None and text.endswith(tag) else None

        text = wait_for(f"the focused field's text ending in {tag!r}", marked, timeout=timeout)
        return text[: -len(tag)]

    def resident_kib(self):
        """The program's resident memory in KiB, as the kernel counts it."""
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise Failure("the kernel reports no resident memory for varnosk")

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
    return [name for role, name, _ in parts if role == "label" and name]


def check_box(x, bus, program, expected_message, what, timeout=10, measure_button=True):
    """Waits for the active box captioned BOX_CAPTION to show expected_message and one OK button.
    measure_button=False leaves out the measure of the button's ink, which takes the width of a
    one-line message's characters: for a message that breaks into lines."""

    def active_box():
        program.check_running()
        active = x.active_window()
        return active if active is not None and x.window_name(active) == BOX_CAPTION else None

    try:
        box = wait_for(
            f"{what} captioned {BOX_CAPTION!r} to become active", active_box, timeout=timeout
        )
    except Failure as failure:
        shown = x.visible_windows(program.process.pid, ".")
        raise Failure(
            f"{failure}; the program shows {[x.window_name(w) for w in shown]},"
            f" the active window is {x.window_name(x.active_window())!r}"
        ) from None
    seen = []

    def showing():
        seen[:] = [bus.walk(window) for window in bus.find_windows(BOX_CAPTION)]
        return any(labels(parts) == [expected_message] for parts in seen)

    try:
        wait_for(f"{what} to show {expected_message!r}", showing, timeout=10)
    except Failure as failure:
        raise Failure(f"{failure}; boxes seen: {seen}") from None
    parts = next(parts for parts in seen if labels(parts) == [expected_message])
    buttons = [(name, node) for role, name, node in parts if role == "push button"]
    if [name for name, _ in buttons] != ["OK"]:
        raise Failure(f"{what} has the buttons {buttons}, expected one OK button (parts: {parts})")
    if not measure_button:
        step(f"{what} {BOX_CAPTION!r}: {expected_message!r}, one OK button")
        return box
    label = next(node for role, name, node in parts if role == "label" and name)
    check_text_only_button(x, bus, label, expected_message, buttons[0][1], what)
    step(f"{what} {BOX_CAPTION!r}: {expected_message!r}, one OK button, no icon on it")
    return box


def check_text_only_button(x, bus, label, message, button, what):
    """The OK button shows its text and nothing beside it. Its ink is measured against the box's
    own message in the same font: "OK" is about two of its characters wide, and an icon beside
    the text (a 16-pixel check mark) would more than double that."""
    label_area = bus.extents(label)
    left, top, width, height = bus.extents(button)
    inside = (left + 3, top + 3, width - 6, height - 6)  # within the button's frame
    found = {}

    def drawn():
        # Until two looks in a row agree, part of the box may not be painted yet.
        screen = x.screenshot()
        previous = dict(found)
        found["text"] = ink_box(screen, *label_area)
        found["button"] = ink_box(screen, *inside)
        return None not in found.values() and found == previous

    wait_for(f"{what} to be drawn", drawn, timeout=10)
    character = (found["text"][2] - found["text"][0]) / len(message)
    ink = found["button"][2] - found["button"][0]
    if ink > 4 * character:
        raise Failure(
            f"{what}: the OK button shows {ink} pixels of ink across, where its text alone"
            f" takes about {2 * character:.0f} (the message's characters are"
            f" {character:.1f} pixels wide): something is drawn beside the text"
        )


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

    close(x, program, main)


def close(x, program, window):
    """Closes the window as its close button and the close key do: the window manager is asked
    to close it and sends it WM_DELETE_WINDOW. The window must go, and then the program must end
    by itself, with exit code 0; a failure says which of the two did not happen.

    The request goes to the window manager as the standard message (_NET_CLOSE_WINDOW) rather
    than as the keys Alt+F4: on a loaded machine openbox now and then let a first Alt+F4 through
    to the window as two plain key presses, so that nothing asked the window to close; the
    window, idle in its event loop, closed on the next one."""
    x.request_close(window)
    try:
        wait_for("the window to close", lambda: not x.is_viewable(window), timeout=30)
    except Failure:
        raise Failure(
            "the window is still open 30 s after the window manager was asked to close it"
            f" (varnosk {program.state()})"
        ) from None
    try:
        code = program.process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        raise Failure(f"varnosk still runs 60 s after its window closed ({program.state()})") from None
    if code != 0:
        raise Failure(f"varnosk ended with exit code {code} when its window closed, not 0")
    step("the window closed on the window manager's request; exit code 0")


# Client-area rectangles of the components that the editing checks look at.
SEPARATOR = Geometry(8, 104, 414, 13)
EDIT1 = Geometry(304, 8, 121, 21)
# A spot between the columns, below the separator, that shows nothing but the window's face.
EMPTY_SPOT = (200, 150)
# Not a number, so that nothing in it could be taken for another field's text.
LONG_TEXT = ("1234567x90" * 10_000)[:100_000]
PASTES = 100
MEMORY_BOUND_KIB = 16 * 1024
# Under AddressSanitizer freed memory is held back (256 MB by default) to catch its use after
# free. A quarantine of 4 MB keeps that check, and the resident figure then follows what the
# program holds. Programs built without the sanitizer ignore it.
SMALL_QUARANTINE = {
    "ASAN_OPTIONS": ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "quarantine_size_mb=4"]))
}


def on_screen(client, part):
    return (client.x + part.x, client.y + part.y, part.width, part.height)


def drive_editing(x, bus, program):
    """The separator as drawn, a hidden selection, long pastes and their memory, one undo step."""
    main = wait_for(
        f"a mapped window captioned {MAIN_CAPTION!r}",
        lambda: program.window(MAIN_CAPTION),
        timeout=20,
    )
    program.wait_active(main, "the main window")
    client = x.client_geometry(main)
    check_separator(x, client)
    check_selection_hidden_while_inactive(x, program, main, client)
    check_long_pastes(x, program)
    check_undo(x, program)
    close(x, program, main)


def check_separator(x, client):
    """138 dark dashes 3 pixels apart, the window's face between them and around them."""
    left, top, width, height = on_screen(client, SEPARATOR)
    rows = {}

    def dashed():
        screen = x.screenshot()
        face = screen.pixel(client.x + EMPTY_SPOT[0], client.y + EMPTY_SPOT[1])
        rows.clear()
        rows.update(inked_rows(screen, left, top, width, height, face))
        return bool(rows) and all(row == "##." * 138 for row in rows.values())

    try:
        wait_for("the separator drawn as 138 dashes 3 pixels apart", dashed, timeout=10)
    except Failure as failure:
        shown = "\n".join(f"  row {y - top:2}: {row}" for y, row in rows.items())
        raise Failure(f"{failure} (# dark, . face, ? other); its rows:\n{shown}") from None
    step(f"the separator: {len(rows)} row(s) of 138 dark dashes 3 pixels apart, face between them")


def check_selection_hidden_while_inactive(x, program, main, client):
    """Edit1's selection shows while its window is active and is hidden, but kept, while
    another program's window is; then it shows again as it was."""
    area = on_screen(client, EDIT1)

    def highlighted():
        return count(x.screenshot(), *area, is_highlight) > 0

    # Tab into Edit1 selects all of it; Shift+Left twice leaves "22.534" selected.
    x.key("Tab", "Tab", "shift+Left", "shift+Left")
    wait_for("Edit1's selection to be highlighted", highlighted, timeout=10)

    other = x.launch("xmessage", ["xmessage", "-geometry", "+0+0", "another program"])

    def other_active():
        active = x.active_window()
        return active is not None and active != main and x.window_name(active) == "xmessage"

    wait_for("another program's window to become active", other_active, timeout=10)
    wait_for(
        "Edit1's highlight to go while its window is inactive",
        lambda: not highlighted(),
        timeout=10,
    )
    step("with another program active, Edit1 shows no highlight")

    x.run(["xdotool", "windowactivate", str(main)])
    program.wait_active(main, "the main window again")
    wait_for("Edit1's selection to be highlighted again", highlighted, timeout=10)
    selected = program.copy("ctrl+c")
    if selected != "22.534":
        raise Failure(f"back in the active window Edit1 has {selected!r} selected, not '22.534'")
    other.terminate()
    other.wait(timeout=10)
    step("active again, Edit1 shows its selection as it was: '22.534'")


def check_long_pastes(x, program):
    """A paste of 100,000 characters arrives whole, and a hundred more leave memory flat. The
    clipboard holds the long text throughout; each round's pastes are read back through the
    primary selection."""
    # Edit2, whose text Tab selects.
    x.key("Tab")
    x.set_clipboard(LONG_TEXT)
    x.key("ctrl+v")
    seen = program.read_after_keys("#0", timeout=60)
    if seen != LONG_TEXT:
        raise Failure(
            f"a paste of {len(LONG_TEXT)} characters reads back as {len(seen)}:"
            f" {seen[:40]!r}...{seen[-40:]!r}"
        )
    step(f"a paste of {len(LONG_TEXT):,} characters into Edit2 read back whole")

    # Ten rounds of ten pastes: memory that grows with the pastes shows (and fails) early.
    before = program.resident_kib()
    readings = []
    for done in range(10, PASTES + 1, 10):
        x.key(*["ctrl+a", "ctrl+v"] * 10)
        seen = program.read_after_keys(f"#{done}", timeout=60)
        readings.append(program.resident_kib())
        if seen != LONG_TEXT:
            raise Failure(f"after {done} pastes Edit2 holds {len(seen)} characters")
        if readings[-1] - before >= MEMORY_BOUND_KIB:
            raise Failure(
                f"{done} pastes of {len(LONG_TEXT):,} characters grew varnosk by"
                f" {readings[-1] - before} KiB resident, bound {MEMORY_BOUND_KIB} KiB for"
                f" {PASTES}; KiB after each ten from {before}: {readings}"
            )
    step(
        f"{PASTES} more pastes, each read back whole: resident {before} KiB before,"
        f" {readings[-1]} KiB after ({readings[-1] - before:+} KiB); after each ten: {readings}"
    )


def check_undo(x, program):
    """Undo swaps the text with the one before the last change, a second undo swaps back; the
    first through the context menu, the second with Ctrl+Z."""
    # Edit3, "?", all selected by Tab.
    x.key("Tab")
    x.type_text("77")
    # The menu key opens the field's context menu; U is its Undo.
    x.key("Menu")
    x.key("u")
    before = program.read_focused_field()
    x.key("ctrl+z")
    after = program.read_focused_field()
    if (before, after) != ("?", "77"):
        raise Failure(
            f"typing 77 over Edit3's '?', then Undo from the context menu and Ctrl+Z, read"
            f" {before!r} and {after!r}, not '?' and '77'"
        )
    step("Undo from the context menu gave back '?', the text before typing 77; Ctrl+Z gave '77'")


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
    close(x, program, main)


def drive_on_small_screen(x, program):
    """Nothing moves the window onto a screen too small for it: part of it lies beyond the edge."""
    main = wait_for(
        f"a mapped window captioned {MAIN_CAPTION!r}",
        lambda: program.window(MAIN_CAPTION),
        timeout=20,
    )
    step(f"outer geometry on the {x.screen} screen {check_geometry(x, main)}, frame included")
    program.wait_active(main, "the main window")
    close(x, program, main)


def start_program(x, varnosk, extra_env):
    env = dict(x.env, QT_FONT_DPI="96", QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", **extra_env)
    for scaling in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"):
        env.pop(scaling, None)
    return Program(x, x.launch("varnosk", [varnosk], env=env))


def in_session(varnosk, drive, screen=None, env=None):
    """Starts varnosk in an X session of its own and runs drive(x, bus, program) on it."""
    # Every session has its own bus: without one, Qt's attempt to reach it leaves a block of
    # libdbus behind that LeakSanitizer reports at exit.
    with XSession(**({"screen": screen} if screen else {})) as x:
        bus = AccessibilityBus(x)
        accessibility = bus.start()
        step(f"Xvfb on {x.display} with an {x.screen} screen, openbox and a session bus running")
        program = start_program(x, varnosk, {**accessibility, **(env or {})})
        try:
            drive(x, bus, program)
        except Failure:
            show_output(x)
            raise


MODES = {
    None: lambda varnosk: run(varnosk),
    "domain-error": lambda varnosk: in_session(varnosk, drive_domain_error),
    "editing": lambda varnosk: in_session(varnosk, drive_editing, env=SMALL_QUARANTINE),
}


def run(varnosk):
    in_session(varnosk, drive)
    in_session(varnosk, lambda x, bus, program: drive_on_small_screen(x, program),
               screen="800x600x24")


def show_output(x):
    output = x.log("varnosk").strip()
    if output:
        print(f"---- what varnosk printed ----\n{output}\n----")


def main(argv):
    mode = argv[2] if len(argv) == 3 else None
    if len(argv) not in (2, 3) or mode not in MODES:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    varnosk = os.path.abspath(argv[1])
    if not os.access(varnosk, os.X_OK):
        print(f"FAIL: {varnosk} is no executable program")
        return 1
    return outcome(lambda: MODES[mode](varnosk))


def outcome(run):
    """Runs run() and prints its PASS or FAIL line; the exit status."""
    try:
        run()
    except Failure as failure:
        print(f"FAIL: {failure}", flush=True)
        return 1
    print(f"PASS in {time.monotonic() - START:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

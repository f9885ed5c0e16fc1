"""A private X display for driving the real window: Xvfb, openbox and the X command-line tools.

Everything here starts its own processes and ends exactly those, by their ids: an X server on a
display number that it picks itself (Xvfb -displayfd), openbox as window manager, the program under
test and the short-lived xclip owners of the clipboard. Nothing else on the machine is touched, so
several runs can share a machine. Standard library only.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from xvfb_display import DisplayNotReported, wait_for_display  # noqa: E402


class Failure(Exception):
    """A check or a wait that did not hold; the message says what was expected and what was seen."""


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Polls probe() until it returns something other than None or False, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value is not None and value is not False:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def require_tools(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        raise Failure(
            f"missing tools: {', '.join(missing)} (scripts/install-deps.sh test installs them)"
        )


class Geometry:
    """A rectangle in root-window pixels."""

    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __eq__(self, other):
        return (self.x, self.y, self.width, self.height) == (
            other.x,
            other.y,
            other.width,
            other.height,
        )

    def __repr__(self):
        return f"{self.width}x{self.height} at {self.x},{self.y}"


class XSession:
    """Xvfb plus openbox; use as a context manager. Logs of every process go to log_dir."""

    def __init__(self, screen="1280x1024x24"):
        self.screen = screen
        self.processes = []
        self.logs = {}
        self.display = None
        self.env = None
        self._tmp = None

    # ----- lifetime -----

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start(self):
        require_tools("Xvfb", "openbox", "xdotool", "xclip", "xwininfo", "xprop", "wmctrl")
        self._tmp = tempfile.TemporaryDirectory(prefix="varnosk-x-")
        self.log_dir = self._tmp.name
        self._start_xvfb()
        runtime = os.path.join(self.log_dir, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        for inherited in ("WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER", "DESKTOP_SESSION"):
            env.pop(inherited, None)
        env.update(
            DISPLAY=self.display,
            XDG_RUNTIME_DIR=runtime,
            # Neither openbox nor Qt may pick up a developer's own settings.
            XDG_CONFIG_HOME=os.path.join(self.log_dir, "config"),
            XDG_SESSION_TYPE="x11",
        )
        self.env = env
        self.openbox = self.launch("openbox", ["openbox", "--sm-disable"])
        wait_for("openbox to manage the display", self._window_manager_running, timeout=15)
        # Xvfb draws the pointer into the screen's pixels; the top-left corner keeps it out of
        # the way of every window the tests look at.
        self.run(["xdotool", "mousemove", "0", "0"])

    def _start_xvfb(self):
        # The screen's pixels live in a file that we can read (-fbdir): what a user would see,
        # with no screenshot tool in between.
        self.framebuffer_dir = os.path.join(self.log_dir, "framebuffer")
        os.mkdir(self.framebuffer_dir)
        read_end, write_end = os.pipe()
        try:
            # No auto-repeat (-r): on a busy machine xdotool can hold a key past the repeat
            # delay, and a repeated Tab puts the focus one place further than asked.
            self.xvfb = self.launch(
                "Xvfb",
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-dpi", "96"]
                + ["-r", "-nolisten", "tcp", "-noreset", "-fbdir", self.framebuffer_dir],
                pass_fds=(write_end,),
                env=dict(os.environ),
            )
        finally:
            os.close(write_end)
        try:
            self.display = wait_for_display(read_end)
        except DisplayNotReported as error:
            raise Failure(f"{error}:\n" + self.log("Xvfb")) from None

    def _window_manager_running(self):
        if self.openbox.poll() is not None:
            raise Failure("openbox ended at start:\n" + self.log("openbox"))
        out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id #" in out

    def launch(self, name, argv, env=None, pass_fds=()):
        """Starts a process that this session owns and ends in close()."""
        log_path = os.path.join(self._tmp.name, name + ".log")
        log = open(log_path, "wb")
        try:
            process = subprocess.Popen(
                argv,
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=subprocess.STDOUT,
                env=self.env if env is None else env,
                pass_fds=pass_fds,
            )
        finally:
            log.close()
        self.processes.append(process)
        self.logs[name] = log_path
        return process

    def log(self, name):
        try:
            with open(self.logs[name], "rb") as log:
                return log.read().decode(errors="replace")
        except (KeyError, OSError):
            return ""

    def close(self):
        # Youngest first, so that clients go before the window manager and the X server.
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes.clear()
        if self._tmp is not None:
            self._tmp.cleanup()
            self._tmp = None

    # ----- the X tools -----

    def run(self, argv, check=True, timeout=10, stdin_text=None):
        result = subprocess.run(
            argv,
            env=self.env,
            input=stdin_text,
            capture_output=True,
            text=True,
            timeout=timeout,
        )
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.strip()}")
        return result.stdout

    def key(self, *keys):
        """Presses keys on the keyboard (XTEST), so they reach whichever window has the focus."""
        self.run(["xdotool", "key", "--delay", "20", *keys])

    def type_text(self, text):
        self.run(["xdotool", "type", "--delay", "20", text])

    def request_close(self, window):
        """Asks the window manager to close window, as a taskbar does (_NET_CLOSE_WINDOW)."""
        self.run(["wmctrl", "-i", "-c", str(window)])

    def active_window(self):
        out = self.run(["xdotool", "getactivewindow"], check=False).strip()
        return int(out) if out.isdigit() else None

    def visible_windows(self, pid, name_regex):
        """The mapped windows of process pid whose names match name_regex."""
        # Mapped state is asked of xwininfo: xdotool's --onlyvisible also drops a window that
        # reaches beyond the edge of the screen.
        out = self.run(
            ["xdotool", "search", "--all", "--pid", str(pid), "--name", name_regex], check=False
        )
        return [int(window) for window in out.split() if self.is_viewable(int(window))]

    def is_viewable(self, window):
        info = self.run(["xwininfo", "-id", str(window)], check=False)
        return re.search(r"Map State:\s*IsViewable", info) is not None

    def window_name(self, window):
        return self.run(["xdotool", "getwindowname", str(window)], check=False).rstrip("\n")

    def client_geometry(self, window):
        """The window's own area, without the frame that the window manager puts around it."""
        info = self.run(["xwininfo", "-id", str(window)])
        labels = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        return Geometry(*(_field(info, label) for label in labels))

    def frame_extents(self, window):
        """left, right, top, bottom of the frame, as the window manager announces them."""
        out = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], check=False)
        match = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in match.groups()) if match else None

    def outer_geometry(self, window):
        """Frame included: the client area grown by the frame extents."""
        extents = self.frame_extents(window)
        if extents is None:
            return None
        left, right, top, bottom = extents
        inner = self.client_geometry(window)
        return Geometry(
            inner.x - left, inner.y - top, inner.width + left + right, inner.height + top + bottom
        )

    def frame_window_geometry(self, window):
        """The outermost ancestor below the root (openbox's frame), border included."""
        while True:
            tree = self.run(["xwininfo", "-id", str(window), "-tree"])
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1), 16)
            if parent == root:
                break
            window = parent
        info = self.run(["xwininfo", "-id", str(window)])
        border = _field(info, "Border width")
        return Geometry(
            _field(info, "Absolute upper-left X") - border,
            _field(info, "Absolute upper-left Y") - border,
            _field(info, "Width") + 2 * border,
            _field(info, "Height") + 2 * border,
        )

    def screenshot(self):
        """The whole screen as it is now."""
        with open(os.path.join(self.framebuffer_dir, "Xvfb_screen0"), "rb") as framebuffer:
            return Screenshot(framebuffer.read())

    # ----- the clipboard -----

    def clipboard(self, selection="clipboard"):
        """The clipboard's text (or the primary selection's), or None while nobody owns it or the
        owner does not answer."""
        try:
            result = subprocess.run(
                ["xclip", "-o", "-selection", selection],
                env=self.env,
                capture_output=True,
                timeout=3,
            )
        except subprocess.TimeoutExpired:
            return None
        if result.returncode != 0:
            return None
        return result.stdout.decode(errors="replace")

    def set_clipboard(self, text):
        """Lets an xclip of ours own the clipboard with text; it ends when another takes over."""
        self._reap_clipboard_owners()
        owner = subprocess.Popen(
            ["xclip", "-quiet", "-i", "-selection", "clipboard"],
            stdin=subprocess.PIPE,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            env=self.env,
        )
        self.processes.append(owner)
        owner.stdin.write(text.encode())
        owner.stdin.close()
        wait_for("xclip to own the clipboard", lambda: self.clipboard() == text, timeout=5)

    def _reap_clipboard_owners(self):
        for process in [p for p in self.processes if p.args[0] == "xclip"]:
            if process.poll() is not None:
                self.processes.remove(process)


class Screenshot:
    """The screen's pixels, read from the X dump format (XWD) in which Xvfb keeps its screen."""

    def __init__(self, data):
        header = struct.unpack(">25I", data[:100])
        header_size, version = header[0], header[1]
        self.width, self.height = header[4], header[5]
        byte_order, bits_per_pixel, self.bytes_per_line = header[7], header[11], header[12]
        masks, colours = header[14:17], header[19]
        if version != 7 or bits_per_pixel != 32:
            raise Failure(f"cannot read a screen of format {version}, {bits_per_pixel} bits")
        self._order = "<" if byte_order == 0 else ">"
        self._shifts = [(mask, (mask & -mask).bit_length() - 1) for mask in masks]
        self._pixels = data[header_size + 12 * colours :]

    def pixel(self, x, y):
        """(red, green, blue) at screen position x, y."""
        offset = y * self.bytes_per_line + 4 * x
        (value,) = struct.unpack_from(self._order + "I", self._pixels, offset)
        return tuple((value & mask) >> shift for mask, shift in self._shifts)

    def row(self, y, x_from, x_to):
        return [self.pixel(x, y) for x in range(x_from, x_to)]

    def png(self, geometry):
        """The part of the screen that geometry covers, as a PNG file's bytes."""
        # Each row of 8-bit red, green and blue, after a byte that says it is stored unfiltered.
        rows = b"".join(
            b"\0" + bytes(value for pixel in self.row(y, geometry.x, geometry.x + geometry.width)
                          for value in pixel)
            for y in range(geometry.y, geometry.y + geometry.height)
        )

        def chunk(kind, body):
            checksum = struct.pack(">I", zlib.crc32(kind + body))
            return struct.pack(">I", len(body)) + kind + body + checksum

        header = struct.pack(">IIBBBBB", geometry.width, geometry.height, 8, 2, 0, 0, 0)
        return (
            b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b"")
        )


def _field(xwininfo_output, label):
    match = re.search(r"^\s*" + re.escape(label) + r":\s*(-?\d+)", xwininfo_output, re.MULTILINE)
    if not match:
        raise Failure(f"xwininfo printed no '{label}':\n{xwininfo_output}")
    return int(match.group(1))

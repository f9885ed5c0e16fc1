"""Reads what a screen reader reads: the program's accessibility tree over AT-SPI.

Qt draws the text of a message box itself, so no X tool can read it; the accessibility bridge
exposes it as the names of the box's children. The session owns a private D-Bus session bus, which
starts the accessibility bus (at-spi-bus-launcher) on demand; calls go through the gdbus tool, whose
replies are GVariant text.
"""

import ast
import os
import re
import subprocess

from xsession import Failure, require_tools, wait_for

REGISTRY = "org.a11y.atspi.Registry"
ROOT = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"


def parse_gvariant(text):
    """GVariant text of strings, object paths and arrays of them, as Python values."""
    text = re.sub(r"@[a-z(){}]+ ", "", text.strip())
    text = text.replace("objectpath ", "")
    text = re.sub(r"<(.*)>", r"\1", text, flags=re.DOTALL)
    try:
        return ast.literal_eval(text)
    except (ValueError, SyntaxError):
        raise Failure(f"cannot read the accessibility reply {text!r}") from None


class AccessibilityBus:
    def __init__(self, session):
        self.session = session
        self.address = None

    def start(self):
        """Starts a session bus of our own; returns the environment for the program under test."""
        require_tools("dbus-daemon", "gdbus")
        socket = os.path.join(self.session.log_dir, "session-bus")
        self.session_address = "unix:path=" + socket
        self.session.launch(
            "dbus-daemon",
            ["dbus-daemon", "--session", "--nofork", "--nopidfile"]
            + ["--address=" + self.session_address],
        )
        wait_for("the D-Bus session bus", lambda: os.path.exists(socket), timeout=10)
        self.session.env["DBUS_SESSION_BUS_ADDRESS"] = self.session_address
        return {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def _call(self, destination, path, method, *args, address=None):
        argv = ["gdbus", "call", "--address", address or self.address, "--dest", destination]
        argv += ["--object-path", path, "--method", method, *args]
        result = subprocess.run(
            argv, env=self.session.env, capture_output=True, text=True, timeout=10
        )
        if result.returncode != 0:
            return None
        return parse_gvariant(result.stdout)

    def connect(self):
        """The accessibility bus's address, once the session bus has started that bus."""
        reply = self._call(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress",
            address=self.session_address,
        )
        if reply:
            self.address = reply[0]
        return self.address

    def applications(self):
        reply = self._call(REGISTRY, ROOT, ACCESSIBLE + ".GetChildren")
        return reply[0] if reply else []

    def children(self, node):
        reply = self._call(*node, ACCESSIBLE + ".GetChildren")
        return reply[0] if reply else []

    def name(self, node):
        reply = self._call(*node, "org.freedesktop.DBus.Properties.Get", ACCESSIBLE, "Name")
        return reply[0] if reply else None

    def role(self, node):
        reply = self._call(*node, ACCESSIBLE + ".GetRoleName")
        return reply[0] if reply else None

    def extents(self, node):
        """x, y, width and height of node on the screen."""
        reply = self._call(*node, "org.a11y.atspi.Component.GetExtents", "0")
        return tuple(reply[0]) if reply else None

    def find_windows(self, name):
        """The top-level accessibles named name, of every registered application."""
        return [
            window
            for application in self.applications()
            for window in self.children(application)
            if self.name(window) == name
        ]

    def describe(self, node, depth=4):
        """(role, name) of node and of everything below it, depth first."""
        return [(role, name) for role, name, _ in self.walk(node, depth)]

    def walk(self, node, depth=4):
        """(role, name, node) of node and of everything below it, depth first."""
        found = [(self.role(node), self.name(node), node)]
        if depth > 0:
            for child in self.children(node):
                found += self.walk(child, depth - 1)
        return found

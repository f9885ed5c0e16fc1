#!/usr/bin/env python3
"""Makes docs/varnosk.png: the real window after "Gps" and then "Angle" have been pressed.

usage: docs/make-screenshot.py [PATH_TO_VARNOSK]

Without a path it makes the Debian package as README.md says (the release preset without tests
and benchmarks, then cpack), unpacks it into a scratch folder and takes the varnosk in it. It
runs the program under an Xvfb and openbox of its own (the real-window test's helpers), presses
the buttons with the keyboard, and takes the window with its frame from the screen's pixels once
two captures in a row agree.
"""

import glob
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from xsession import Failure, XSession, wait_for  # noqa: E402

OUTPUT = os.path.join(HERE, "varnosk.png")


def packaged_varnosk(scratch):
    """Builds the package, unpacks it into scratch, and returns the varnosk inside."""
    subprocess.run(
        ["cmake", "--preset", "release", "-DVARNOSK_BUILD_TESTS=OFF", "-DVARNOSK_BUILD_BENCH=OFF"],
        cwd=ROOT,
        check=True,
        stdout=subprocess.DEVNULL,
    )
    subprocess.run(["cmake", "--build", "--preset", "release"], cwd=ROOT, check=True)
    build = os.path.join(ROOT, "build", "release")
    subprocess.run(
        ["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", scratch],
        check=True,
        stdout=subprocess.DEVNULL,
    )
    (package,) = glob.glob(os.path.join(scratch, "varnosk_*.deb"))
    unpacked = os.path.join(scratch, "root")
    subprocess.run(["dpkg-deb", "-x", package, unpacked], check=True)
    print(f"taking the window of {os.path.basename(package)}")
    return os.path.join(unpacked, "usr", "bin", "varnosk")


def capture(x, geometry):
    return x.screenshot().png(geometry)


def main(argv):
    with tempfile.TemporaryDirectory(prefix="varnosk-package-") as scratch:
        varnosk = os.path.abspath(argv[1]) if len(argv) > 1 else packaged_varnosk(scratch)
        take_picture(varnosk)
    return 0


def take_picture(varnosk):
    with XSession() as x:
        env = dict(x.env, QT_FONT_DPI="96", QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
        process = x.launch("varnosk", [varnosk], env=env)

        def main_window():
            if process.poll() is not None:
                raise Failure(f"varnosk ended at start:\n{x.log('varnosk')}")
            found = x.visible_windows(process.pid, "^Varnosk V1\\.0$")
            return found[0] if found else None

        window = wait_for("the window", main_window, timeout=20)
        wait_for("the window to be active", lambda: x.active_window() == window, timeout=10)
        geometry = wait_for("the frame extents", lambda: x.outer_geometry(window), timeout=5)
        time.sleep(0.5)
        before = capture(x, geometry)
        # "Gps" has the focus at start; Tab moves it to "Angle". The picture is taken once it
        # differs from the one before the presses and two captures in a row agree.
        x.key("Return", "Tab", "Return")
        previous = before
        deadline = time.monotonic() + 10
        while True:
            time.sleep(0.3)
            current = capture(x, geometry)
            if current == previous and current != before:
                break
            if time.monotonic() > deadline:
                raise Failure("the window did not settle within 10 s of the key presses")
            previous = current
        with open(OUTPUT, "wb") as picture:
            picture.write(current)
        print(f"{OUTPUT}: {geometry}, frame included")


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Failure as failure:
        print(f"failed: {failure}", file=sys.stderr)
        sys.exit(1)

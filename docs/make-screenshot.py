#!/usr/bin/env python3
"""Makes docs/varnosk.png: the real window after "Gps" and then "Angle" have been pressed.

usage: docs/make-screenshot.py [PATH_TO_VARNOSK]

Without a path it builds the release preset's varnosk first. It runs the program under an Xvfb and
openbox of its own (the real-window test's helpers), presses the buttons with the keyboard, and
takes the window with its frame once two captures in a row agree. Needs `import` from
imagemagick and installs it with apt-get when it is missing and we are root.
"""

import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from xsession import Failure, XSession, wait_for  # noqa: E402

OUTPUT = os.path.join(HERE, "varnosk.png")


def ensure_import_tool():
    if shutil.which("import"):
        return
    if os.geteuid() != 0:
        raise Failure("`import` is missing: apt-get install imagemagick")
    subprocess.run(["apt-get", "update", "-qq"], check=True)
    subprocess.run(
        ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "imagemagick"],
        check=True,
        env={**os.environ, "DEBIAN_FRONTEND": "noninteractive"},
    )


def build_release():
    subprocess.run(
        ["cmake", "--preset", "release"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL
    )
    subprocess.run(
        ["cmake", "--build", "--preset", "release", "--target", "varnosk"], cwd=ROOT, check=True
    )
    return os.path.join(ROOT, "build", "release", "app", "varnosk")


def capture(x, geometry, path):
    crop = f"{geometry.width}x{geometry.height}+{geometry.x}+{geometry.y}"
    x.run(["import", "-window", "root", "-crop", crop, "+repage", "png:" + path])
    with open(path, "rb") as picture:
        return picture.read()


def main(argv):
    varnosk = os.path.abspath(argv[1]) if len(argv) > 1 else build_release()
    ensure_import_tool()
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
        scratch = OUTPUT + ".part"
        time.sleep(0.5)
        before = capture(x, geometry, scratch)
        # "Gps" has the focus at start; Tab moves it to "Angle". The picture is taken once it
        # differs from the one before the presses and two captures in a row agree.
        x.key("Return", "Tab", "Return")
        previous = before
        deadline = time.monotonic() + 10
        while True:
            time.sleep(0.3)
            current = capture(x, geometry, scratch)
            if current == previous and current != before:
                break
            if time.monotonic() > deadline:
                raise Failure("the window did not settle within 10 s of the key presses")
            previous = current
        os.replace(scratch, OUTPUT)
        print(f"{OUTPUT}: {geometry}, frame included")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Failure as failure:
        print(f"failed: {failure}", file=sys.stderr)
        sys.exit(1)

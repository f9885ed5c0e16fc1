#!/usr/bin/env python3
"""Makes docs/varnosk-windows.png: the Windows window under Wine after "Gps" and "Angle".

usage: docs/make-windows-screenshot.py [BUILD_DIR]

BUILD_DIR is a build of the windows preset (default build/windows, configured and built first when
no directory is given). The picture is taken in a Wine session of its own (the tests' session
script: its own X server and a fresh prefix in a scratch folder, ended afterwards) by the tests'
window driver, which presses the buttons with the keyboard and copies the window with its frame
from the screen. Standard library only: the PNG file is written by web/make_picture.py.
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUTPUT = os.path.join(HERE, "varnosk-windows.png")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tests", "win32"))
sys.path.insert(0, os.path.join(ROOT, "web"))
import make_picture  # noqa: E402
import wine_session  # noqa: E402


def build():
    subprocess.run(["cmake", "--preset", "windows"], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "windows", "--target", "varnosk",
                    "window_driver"], cwd=ROOT, check=True)
    return os.path.join(ROOT, "build", "windows")


def bmp_to_png(bmp_path, png_path):
    """The BMP file that the driver writes into a PNG file, as the web page's pictures are made."""
    try:
        width, height, rows = make_picture.read_bmp(bmp_path)
    except make_picture.PictureError as error:
        raise wine_session.Failure(str(error)) from None
    make_picture.write_png(png_path, width, height, rows)
    return width, height


def main(argv):
    build_dir = os.path.abspath(argv[1]) if len(argv) > 1 else build()
    varnosk = os.path.join(build_dir, "win", "varnosk.exe")
    driver = os.path.join(build_dir, "tests", "win32", "window_driver.exe")
    for program in (varnosk, driver):
        if not os.path.isfile(program):
            raise wine_session.Failure(f"{program} is missing: build the windows preset")
    scratch = tempfile.mkdtemp(prefix="varnosk-screenshot-")
    try:
        session = os.path.join(scratch, "session")
        wine_session.start(session, driver)
        try:
            bmp = os.path.join(scratch, "window.bmp")
            env = dict(wine_session.load_environment(session), LC_ALL="C")
            subprocess.run(["wine", driver, "screenshot", varnosk, bmp], env=env, check=True,
                           stdin=subprocess.DEVNULL, timeout=120)
        finally:
            wine_session.stop(session)
        width, height = bmp_to_png(bmp, OUTPUT)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"{OUTPUT}: {width}x{height}, frame included")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (wine_session.Failure, OSError, subprocess.SubprocessError) as failure:
        print(f"failed: {failure}", file=sys.stderr)
        sys.exit(1)

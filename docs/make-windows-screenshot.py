#!/usr/bin/env python3
"""Makes docs/varnosk-windows.png: the Windows window under Wine after "Gps" and "Angle".

usage: docs/make-windows-screenshot.py [BUILD_DIR]

BUILD_DIR is a build of the windows preset (default build/windows, configured and built first when
no directory is given). The picture is taken in a Wine session of its own (the tests' session
script: its own X server and a fresh prefix in a scratch folder, ended afterwards) by the tests'
window driver, which presses the buttons with the keyboard and copies the window with its frame
from the screen. Standard library only: the PNG file is written here.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
OUTPUT = os.path.join(HERE, "varnosk-windows.png")
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(ROOT, "tests", "windows"))
import wine_session  # noqa: E402


def build():
    subprocess.run(["cmake", "--preset", "windows"], cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "windows", "--target", "varnosk",
                    "window_driver"], cwd=ROOT, check=True)
    return os.path.join(ROOT, "build", "windows")


def bmp_to_png(bmp_path, png_path):
    """A 24-bit bottom-up BMP file, as the driver writes it, into an RGB PNG file."""
    with open(bmp_path, "rb") as bmp:
        data = bmp.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 24 or height <= 0:
        raise wine_session.Failure(f"{bmp_path}: not a bottom-up 24-bit bitmap")
    row_size = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = data[offset + (height - 1 - y) * row_size:][:width * 3]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::3], row[1::3], row[0::3]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    with open(png_path, "wb") as out:
        out.write(png)
    return width, height


def main(argv):
    build_dir = os.path.abspath(argv[1]) if len(argv) > 1 else build()
    varnosk = os.path.join(build_dir, "win", "varnosk.exe")
    driver = os.path.join(build_dir, "tests", "windows", "window_driver.exe")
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

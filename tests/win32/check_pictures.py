#!/usr/bin/env python3
"""The Windows program's pictures are the Linux window's pictures, pixel for pixel.

usage: check_pictures.py RESOURCES_DIR

resources/draw_pictures.cpp writes both: the XPM files that the Qt window loads, and the BMP and
ICO files that go into the Windows program's resources. This checks that the committed files still
come from one run: the diagram's BMP has the XPM's colours at 5 bits a channel, in the layout the
Windows form description uses (16 bits a pixel, bit-field masks 0x7C00, 0x03E0, 0x001F, 20434
bytes), and each icon image of the ICO file shows the XPM icon of its size, transparent where
the XPM says None.
"""

import os
import struct
import sys


def read_xpm(path):
    """[(r, g, b) or None per pixel], width, height: 8-bit channels as the file writes them."""
    with open(path) as xpm:
        strings = [line.split('"')[1] for line in xpm if line.startswith('"')]
    width, height, colours, per_pixel = map(int, strings[0].split())
    table = {}
    for entry in strings[1:1 + colours]:
        symbol, colour = entry[:per_pixel], entry[per_pixel:].split()[-1]
        table[symbol] = None if colour == "None" else tuple(
            int(colour[k:k + 2], 16) for k in (1, 3, 5))
    rows = strings[1 + colours:]
    pixels = [table[row[x * per_pixel:(x + 1) * per_pixel]] for row in rows for x in range(width)]
    return pixels, width, height


def five_bits(rgb):
    """The 5-bit channels that an 8-bit XPM colour was made from."""
    return tuple(round(value * 31 / 255) for value in rgb)


def check_bmp(path, xpm_path):
    with open(path, "rb") as bmp:
        data = bmp.read()
    magic, size, _, offset = struct.unpack_from("<2sIII", data, 0)
    header = struct.unpack_from("<IiiHHIIiiII", data, 14)
    masks = struct.unpack_from("<III", data, 54)
    pixels, width, height = read_xpm(xpm_path)
    expected_header = (40, width, height, 1, 16, 3, len(data) - 66, 2834, 2834, 0, 0)
    if (magic, size, offset, header, masks, len(data)) != (
            b"BM", len(data), 66, expected_header, (0x7C00, 0x03E0, 0x001F), 20434):
        return [f"{path}: header {magic, size, offset, header, masks}, {len(data)} bytes"]
    row_size = (width * 2 + 3) // 4 * 4
    problems = []
    for y in range(height):
        row = offset + (height - 1 - y) * row_size
        for x in range(width):
            (value,) = struct.unpack_from("<H", data, row + 2 * x)
            got = (value >> 10 & 31, value >> 5 & 31, value & 31)
            if value & 0x8000 or got != five_bits(pixels[y * width + x]):
                problems.append(f"{path}: pixel {x},{y} is {got}, the XPM has "
                                f"{five_bits(pixels[y * width + x])}")
    return problems[:5]


def check_ico(path, xpm_paths):
    with open(path, "rb") as ico:
        data = ico.read()
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    if kind != 1 or count != len(xpm_paths):
        return [f"{path}: type {kind} with {count} images, expected {len(xpm_paths)} icons"]
    problems = []
    for index, xpm_path in enumerate(xpm_paths):
        pixels, width, height = read_xpm(xpm_path)
        w, h, _, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * index)
        header = struct.unpack_from("<IiiHHI", data, offset)
        if (w, h, bits, header) != (width, height, 32, (40, width, 2 * height, 1, 32, 0)):
            problems.append(f"{path}: image {index} is {w}x{h}x{bits}, header {header}")
            continue
        mask_row = (width + 31) // 32 * 4
        mask_start = offset + 40 + width * height * 4
        for y in range(height):
            for x in range(width):
                b, g, r, a = data[offset + 40 + ((height - 1 - y) * width + x) * 4:][:4]
                masked = data[mask_start + (height - 1 - y) * mask_row + x // 8] >> (7 - x % 8) & 1
                expected = pixels[y * width + x]
                got = None if a < 128 else tuple(((v >> 3) * 255 + 15) // 31 for v in (r, g, b))
                if got != expected or masked != (expected is None):
                    problems.append(f"{path}: icon {width}, pixel {x},{y} is {got} (mask "
                                    f"{masked}), the XPM has {expected}")
    return problems[:5]


def main(argv):
    if len(argv) != 2:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    folder = argv[1]
    problems = check_bmp(os.path.join(folder, "triangle.bmp"), os.path.join(folder, "triangle.xpm"))
    problems += check_ico(os.path.join(folder, "varnosk.ico"),
                          [os.path.join(folder, f"varnosk-{size}.xpm") for size in (16, 32, 48)])
    for problem in problems:
        print(problem)
    if problems:
        print("Run resources/draw_pictures.cpp again (see its first lines) and commit all its files.")
        return 1
    print("triangle.bmp and varnosk.ico show the XPM pictures pixel for pixel")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

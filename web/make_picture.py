#!/usr/bin/env python3
"""Turns a picture of the windows (the BMP that resources/draw_pictures.cpp writes for Windows)
into the PNG the page shows, pixel for pixel.

usage: make_picture.py PICTURE.bmp OUTPUT.png

Reads the BMP kinds the pictures are stored as: 16 bits a pixel with 5-5-5 bit fields (or none),
or 24 bits a pixel, rows bottom first or top first. Each 5-bit channel is widened to 8 bits as
Windows shows it on a true-colour screen (v << 3 | v >> 2), so white stays white.
"""

import struct
import sys
import zlib


class PictureError(Exception):
    pass


def read_bmp(path):
    with open(path, "rb") as source:
        data = source.read()
    if data[:2] != b"BM":
        raise PictureError(f"{path} is no BMP file")
    offset, = struct.unpack_from("<I", data, 10)
    header_size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    bottom_first = height > 0
    height = abs(height)
    if bits == 16:
        masks = (0x7C00, 0x03E0, 0x001F)
        if compression == 3:
            masks = struct.unpack_from("<III", data, 14 + header_size)
        if masks != (0x7C00, 0x03E0, 0x001F):
            raise PictureError(f"{path}: 16-bit colour masks {masks} are not 5-5-5")
    elif bits != 24 or compression != 0:
        raise PictureError(f"{path}: {bits} bits a pixel with compression {compression}")
    stride = (width * bits // 8 + 3) // 4 * 4
    rows = []
    for row in range(height):
        start = offset + (height - 1 - row if bottom_first else row) * stride
        pixels = bytearray()
        for column in range(width):
            if bits == 16:
                value, = struct.unpack_from("<H", data, start + 2 * column)
                for shift in (10, 5, 0):
                    channel = (value >> shift) & 0x1F
                    pixels.append(channel << 3 | channel >> 2)
            else:
                blue, green, red = data[start + 3 * column:start + 3 * column + 3]
                pixels += bytes((red, green, blue))
        rows.append(bytes(pixels))
    return width, height, rows


def png_chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(png_chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(png_chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        write_png(argv[2], *read_bmp(argv[1]))
    except (PictureError, OSError, struct.error) as error:
        print(f"make_picture.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Converts the reference PNG pictures in ../ref to binary PAM files in ../ref-pam,
so that the C++ tests can compare pixels without a PNG library.

Standard library only: zlib inflates the image data, the five PNG row filters are
undone here. Handles what the references use: 8 bits per sample, colour types 2 (RGB)
and 6 (RGB with alpha), no interlacing. The PAM keeps the channels of the PNG:
TUPLTYPE RGB (DEPTH 3) or RGB_ALPHA (DEPTH 4), MAXVAL 255.

Usage: png_to_pam.py            (converts every ref/*.png)
       png_to_pam.py IN OUT     (one file)
"""
import pathlib
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_png(path):
    data = pathlib.Path(path).read_bytes()
    if data[:8] != SIGNATURE:
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: unsupported PNG layout {header}")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, b"".join(rows)


def write_pam(path, width, height, channels, pixels):
    kind = "RGB" if channels == 3 else "RGB_ALPHA"
    head = (f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH {channels}\nMAXVAL 255\n"
            f"TUPLTYPE {kind}\nENDHDR\n").encode("ascii")
    pathlib.Path(path).write_bytes(head + pixels)


def main(argv):
    if len(argv) == 3:
        write_pam(argv[2], *read_png(argv[1]))
        return 0
    root = pathlib.Path(__file__).resolve().parent.parent
    out = root / "ref-pam"
    out.mkdir(exist_ok=True)
    for png in sorted((root / "ref").glob("*.png")):
        write_pam(out / (png.stem + ".pam"), *read_png(png))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

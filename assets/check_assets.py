#!/usr/bin/env python3
"""Checks the committed pictures by reading their bytes (standard library only):

- background.gif: 300 x 300, a 256-entry global colour table, and no
  transparent colour in any graphic control extension;
- marvelan.ico: exactly the seven images 16/32 px at 8 bits per pixel and
  16/32/48/64/128 px at 32 bits per pixel, each image's own header agreeing
  with its directory entry and lying inside the file;
- icons/marvelan-N.png: an N x N PNG for every hicolor size.

Usage: check_assets.py [assets folder]. Prints each fault and exits 1.
"""

import os
import struct
import sys

EXPECTED_ICO = {(16, 8), (32, 8), (16, 32), (32, 32), (48, 32), (64, 32), (128, 32)}
PNG_SIZES = (16, 24, 32, 48, 64, 128, 256)


def check_gif(data):
    faults = []
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        return ["background.gif: not a GIF"]
    width, height, packed = struct.unpack_from("<HHB", data, 6)
    if (width, height) != (300, 300):
        faults.append(f"background.gif: {width} x {height}, not 300 x 300")
    if not packed & 0x80:
        faults.append("background.gif: no global colour table")
    table = 2 << (packed & 0x07)
    if table != 256:
        faults.append(f"background.gif: {table}-entry colour table, not 256")
    pos = 13 + (3 * table if packed & 0x80 else 0)
    frames = 0
    while pos < len(data):
        block = data[pos]
        if block == 0x3B:  # trailer
            break
        if block == 0x21:  # extension
            label = data[pos + 1]
            if label == 0xF9 and data[pos + 3] & 0x01:
                faults.append("background.gif: a transparent colour is set")
            pos += 2
            pos = skip_sub_blocks(data, pos)
        elif block == 0x2C:  # image
            frames += 1
            local = data[pos + 9]
            pos += 10 + (3 * (2 << (local & 7)) if local & 0x80 else 0)
            pos = skip_sub_blocks(data, pos + 1)  # +1: LZW minimum code size
        else:
            faults.append(f"background.gif: unknown block 0x{block:02x} at {pos}")
            break
    if frames != 1:
        faults.append(f"background.gif: {frames} images, not 1")
    return faults


def skip_sub_blocks(data, pos):
    while pos < len(data) and data[pos] != 0:
        pos += data[pos] + 1
    return pos + 1


def check_ico(data):
    faults = []
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        return ["marvelan.ico: not an icon file"]
    found = []
    for i in range(count):
        w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        w, h = w or 256, h or 256
        found.append((w, bits))
        where = f"marvelan.ico image {i} ({w} x {h}, {bits} bpp)"
        if w != h:
            faults.append(f"{where}: not square")
        if offset + size > len(data):
            faults.append(f"{where}: runs past the end of the file")
            continue
        image = data[offset:offset + size]
        if image[:8] == b"\x89PNG\r\n\x1a\n":
            pw, ph = struct.unpack_from(">II", image, 16)
            pbits = image[24] * {6: 4, 2: 3, 3: 1, 0: 1, 4: 2}.get(image[25], 1)
            if (pw, ph) != (w, h) or pbits != bits:
                faults.append(f"{where}: PNG inside is {pw} x {ph} at {pbits} bpp")
            continue
        hsize, bw, bh, _, bbits = struct.unpack_from("<IiiHH", image, 0)
        if hsize != 40 or (bw, bh, bbits) != (w, 2 * h, bits):
            faults.append(f"{where}: its bitmap header says {bw} x {bh // 2} at {bbits} bpp")
        palette = 4 * 256 if bits == 8 else 0
        expected = 40 + palette + h * (((w * bits + 31) // 32) * 4) + h * (((w + 31) // 32) * 4)
        if size != expected:
            faults.append(f"{where}: {size} bytes, a bitmap of that kind takes {expected}")
    if sorted(found) != sorted(EXPECTED_ICO) or len(found) != len(EXPECTED_ICO):
        faults.append(f"marvelan.ico holds {sorted(found)}, want {sorted(EXPECTED_ICO)}")
    return faults


def check_pngs(folder):
    faults = []
    for size in PNG_SIZES:
        path = os.path.join(folder, "icons", f"marvelan-{size}.png")
        try:
            with open(path, "rb") as f:
                head = f.read(26)
        except OSError as e:
            faults.append(f"{path}: {e.strerror}")
            continue
        if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack_from(">II", head, 16) != (size, size):
            faults.append(f"{path}: not a {size} x {size} PNG")
    return faults


def main(folder):
    def read(name):
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    faults = check_gif(read("background.gif")) + check_ico(read("marvelan.ico")) + check_pngs(folder)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))))

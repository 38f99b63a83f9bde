#!/usr/bin/python3
"""Draws the window's background picture and the program's icon.

Run it (Debian's python3-pil) after changing a drawing; the files it writes
are committed, so a build never needs to run it:

    assets/draw_assets.py            # writes into assets/

Writes:
  background.gif         300 x 300, 256-colour global palette, no transparency
  marvelan.ico           16 and 32 px at 8 bits per pixel; 16, 32, 48, 64 and
                         128 px at 32 bits per pixel (BMP images inside)
  icons/marvelan-N.png   the icon for the desktop's hicolor theme sizes
  icons/marvelan.svg     the same icon, scalable

Both pictures are built from the same few shapes (an address book and a
telephone handset), kept as polygons so that one description feeds both the
raster pictures and the SVG.
"""

import io
import math
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))

ICON_PNG_SIZES = (16, 24, 32, 48, 64, 128, 256)
# (size, bits per pixel), in the order the icon file lists them.
ICO_IMAGES = ((16, 8), (32, 8), (16, 32), (32, 32), (48, 32), (64, 32), (128, 32))

# The window's own colours, so that picture and panel belong together.
DARK_GREEN = (0, 64, 0)
MID_GREEN = (22, 110, 58)
DARK_RED = (192, 0, 0)
LIGHT_YELLOW = (255, 255, 192)
CREAM = (255, 250, 228)
GOLD = (236, 186, 40)


# ---------------------------------------------------------------- geometry


def rounded_rect(x0, y0, x1, y1, r, steps=10):
    """Polygon of a rectangle with round corners of radius r."""
    r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
    corners = ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90),
               (x0 + r, y0 + r, 180))
    pts = []
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def capsule(p, q, r, steps=12):
    """Polygon of a stadium: the segment p-q thickened by r, round ends."""
    ang = math.atan2(q[1] - p[1], q[0] - p[0])
    pts = []
    for centre, base in ((q, ang - math.pi / 2), (p, ang + math.pi / 2)):
        for i in range(steps + 1):
            a = base + math.pi * i / steps
            pts.append((centre[0] + r * math.cos(a), centre[1] + r * math.sin(a)))
    return pts


def ellipse(cx, cy, rx, ry, steps=48):
    return [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def handset(cx, cy, size, turn_degrees=-40):
    """A telephone handset as polygons: a bowed handle with a cup at each end.

    Drawn level first (the handle bowing upwards, the ear and mouth cups
    hanging down from its ends), then turned by `turn_degrees` about (cx, cy).
    About `size` long.
    """
    radius = 0.50 * size
    thick = 0.19 * size
    span = 92  # degrees of arc covered by the handle
    centre = (0.0, 0.42 * size)
    turn = math.radians(turn_degrees)

    def place(x, y):
        y -= 0.05 * size
        return (cx + x * math.cos(turn) - y * math.sin(turn), cy + x * math.sin(turn) + y * math.cos(turn))

    def on_arc(deg, rad):
        a = math.radians(-90 + deg)
        return (centre[0] + rad * math.cos(a), centre[1] + rad * math.sin(a))

    steps = 24
    outer = [on_arc(-span / 2 + span * i / steps, radius + thick / 2) for i in range(steps + 1)]
    inner = [on_arc(span / 2 - span * i / steps, radius - thick / 2) for i in range(steps + 1)]
    shapes = [[place(*p) for p in outer + inner]]
    for side in (-1, 1):
        top = on_arc(side * span / 2, radius)
        # Each cup is a fat pad hanging from the handle's end, turned in towards
        # the face, so that it stands out from the line of the handle.
        lean = math.radians(-20)
        length = 0.14 * size
        start = (top[0], top[1] + 0.03 * size)
        end = (start[0] + side * length * math.sin(lean), start[1] + length * math.cos(lean))
        shapes.append([place(*p) for p in capsule(start, end, 0.135 * size)])
    return shapes


# ---------------------------------------------------------------- the scenes
# A scene is a list of (polygon, paint); a paint is a colour (r, g, b) or
# (r, g, b, a), or ("vgradient", top colour, bottom colour).


def icon_scene(detail):
    """The icon in a 0..1 square. `detail` False drops what 16 px cannot show."""
    s = []
    s.append((rounded_rect(0.03, 0.03, 0.97, 0.97, 0.20), ("vgradient", MID_GREEN, DARK_GREEN)))
    # The address book: cream pages, dark-red cover edge and spine on the right
    # (an Arabic book opens from the right).
    s.append((rounded_rect(0.17, 0.13, 0.84, 0.89, 0.06), DARK_RED))
    s.append((rounded_rect(0.17, 0.13, 0.75, 0.89, 0.05), CREAM))
    # Index tabs standing out on the left.
    tab_colours = (GOLD, (70, 140, 210), LIGHT_YELLOW) if detail else (GOLD,)
    for i, colour in enumerate(tab_colours):
        top = 0.22 + 0.17 * i
        s.append((rounded_rect(0.09, top, 0.22, top + 0.12, 0.03), colour))
    if detail:
        # Rings of the binding along the spine.
        for i in range(4):
            y = 0.25 + 0.17 * i
            s.append((capsule((0.72, y), (0.87, y), 0.022), (245, 226, 160)))
    for shape in handset(0.47, 0.53, 0.52 if detail else 0.62, turn_degrees=-40):
        s.append((shape, DARK_GREEN))
    return s


def background_scene():
    """The 300 x 300 window picture, in pixels."""
    s = []
    s.append(([(0, 0), (300, 0), (300, 300), (0, 300)], ("vgradient", (206, 234, 218), (255, 255, 255))))
    # A gathering: faint people-dots joined by lines across the top.
    people = [(34, 48), (92, 26), (158, 52), (222, 30), (272, 70), (60, 108), (250, 128)]
    links = [(0, 1), (1, 2), (2, 3), (3, 4), (0, 5), (2, 5), (4, 6), (2, 4)]
    for a, b in links:
        s.append((capsule(people[a], people[b], 1.6), (255, 255, 255, 170)))
    for x, y in people:
        s.append((ellipse(x, y, 9, 9), (255, 255, 255, 200)))
        s.append((ellipse(x, y, 5.5, 5.5), (120, 178, 140, 200)))
    # Soft shadow under the book (blurred when painted).
    s.append((ellipse(150, 262, 98, 14), ("shadow", (40, 60, 45, 110))))
    # The closed address book, cover facing us, spine on the right.
    s.append((rounded_rect(66, 70, 238, 262, 12), (150, 20, 20)))
    s.append((rounded_rect(66, 70, 226, 262, 12), ("vgradient", (30, 128, 70), (0, 70, 20))))
    s.append((rounded_rect(222, 70, 238, 262, 8), (120, 10, 10)))
    for i in range(5):
        y = 92 + 36 * i
        s.append((capsule((214, y), (246, y), 4.2), (240, 214, 140)))
    # Index tabs on the left edge.
    for i, colour in enumerate((GOLD, (70, 140, 210), DARK_RED, (250, 240, 200))):
        top = 88 + 40 * i
        s.append((rounded_rect(52, top, 72, top + 28, 5), colour))
    # The cream label with the handset and a few entry lines.
    s.append((rounded_rect(88, 96, 204, 206, 10), CREAM))
    for shape in handset(146, 148, 96, turn_degrees=-38):
        s.append((shape, DARK_RED))
    for i, width in enumerate((84, 64, 74)):
        y = 222 + 12 * i
        s.append((capsule((204 - width, y), (204, y), 2.4), (210, 236, 200)))
    return s


# ---------------------------------------------------------------- painting


def paint_raster(scene, size, unit, supersample=4):
    """Paints a scene into an RGBA image `size` px square; scene coordinates
    are multiplied by size / unit."""
    big = size * supersample
    scale = big / unit
    canvas = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    for polygon, paint in scene:
        pts = [(x * scale, y * scale) for x, y in polygon]
        mask = Image.new("L", (big, big), 0)
        ImageDraw.Draw(mask).polygon(pts, fill=255)
        if isinstance(paint, tuple) and paint and paint[0] == "vgradient":
            layer = vertical_gradient(big, pts, paint[1], paint[2])
        elif isinstance(paint, tuple) and paint and paint[0] == "shadow":
            layer = Image.new("RGBA", (big, big), paint[1][:3] + (0,))
            mask = mask.filter(ImageFilter.GaussianBlur(6 * supersample))
            mask = mask.point(lambda v, a=paint[1][3]: v * a // 255)
            layer.putalpha(mask)
            canvas = Image.alpha_composite(canvas, layer)
            continue
        else:
            rgba = paint if len(paint) == 4 else paint + (255,)
            layer = Image.new("RGBA", (big, big), rgba)
        alpha = Image.composite(layer.getchannel("A"), Image.new("L", (big, big), 0), mask)
        layer.putalpha(alpha)
        canvas = Image.alpha_composite(canvas, layer)
    # Downscale in premultiplied form so edges do not pick up dark fringes.
    return canvas.convert("RGBa").resize((size, size), Image.LANCZOS).convert("RGBA")


def vertical_gradient(big, pts, top, bottom):
    ys = [p[1] for p in pts]
    y0, y1 = min(ys), max(ys)
    column = Image.new("RGBA", (1, big))
    for y in range(big):
        t = min(1.0, max(0.0, (y - y0) / max(1.0, y1 - y0)))
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return column.resize((big, big))


def paint_svg(scene, unit, out_size=256):
    scale = out_size / unit
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{out_size}" height="{out_size}" '
             f'viewBox="0 0 {out_size} {out_size}">']
    defs = []
    body = []
    for n, (polygon, paint) in enumerate(scene):
        pts = " ".join(f"{x * scale:.2f},{y * scale:.2f}" for x, y in polygon)
        if paint[0] == "vgradient":
            ys = [y * scale for _, y in polygon]
            gid = f"g{n}"
            defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{min(ys):.2f}" '
                        f'x2="0" y2="{max(ys):.2f}"><stop offset="0" stop-color="{hex_colour(paint[1])}"/>'
                        f'<stop offset="1" stop-color="{hex_colour(paint[2])}"/></linearGradient>')
            fill = f'fill="url(#{gid})"'
        else:
            fill = f'fill="{hex_colour(paint)}"'
            if len(paint) == 4:
                fill += f' fill-opacity="{paint[3] / 255:.3f}"'
        body.append(f'<polygon points="{pts}" {fill}/>')
    if defs:
        lines.append("<defs>" + "".join(defs) + "</defs>")
    return "\n".join(lines + body + ["</svg>", ""])


def hex_colour(rgb):
    return "#%02x%02x%02x" % tuple(rgb[:3])


# ---------------------------------------------------------------- writing files


def save_gif_256(image, path):
    """A GIF with a full 256-entry global palette and no transparent index."""
    rgb = image.convert("RGB")
    indexed = rgb.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.FLOYDSTEINBERG)
    palette = indexed.getpalette()[:768]
    palette += [0] * (768 - len(palette))
    indexed.putpalette(palette)
    indexed.info.pop("transparency", None)
    indexed.save(path, format="GIF", optimize=False)


def ico_bmp_image(rgba, bits):
    """One icon image in BMP form: header, colours (8 bit), XOR rows, AND mask."""
    w, h = rgba.size
    opaque = [a >= 128 for a in rgba.getchannel("A").getdata()]
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bits, 0, 0, 0, 0, 0, 0)
    rows = []
    if bits == 32:
        px = list(rgba.getdata())
        for y in range(h - 1, -1, -1):
            rows.append(b"".join(struct.pack("BBBB", b, g, r, a) for r, g, b, a in px[y * w:(y + 1) * w]))
        colours = b""
    else:
        indexed = rgba.convert("RGB").quantize(colors=256, method=Image.Quantize.MEDIANCUT,
                                               dither=Image.Dither.NONE)
        pal = indexed.getpalette()[:768]
        pal += [0] * (768 - len(pal))
        colours = b"".join(struct.pack("BBBB", pal[i + 2], pal[i + 1], pal[i], 0) for i in range(0, 768, 3))
        px = list(indexed.getdata())
        stride = (w + 3) & ~3
        for y in range(h - 1, -1, -1):
            rows.append(bytes(px[y * w:(y + 1) * w]) + b"\0" * (stride - w))
    mask_stride = ((w + 31) // 32) * 4
    mask_rows = []
    for y in range(h - 1, -1, -1):
        bitsrow = bytearray(mask_stride)
        for x in range(w):
            if not opaque[y * w + x]:
                bitsrow[x // 8] |= 0x80 >> (x % 8)
        mask_rows.append(bytes(bitsrow))
    return header + colours + b"".join(rows) + b"".join(mask_rows)


def save_ico(images, path):
    """images: list of (rgba image, bits per pixel)."""
    blobs = [ico_bmp_image(img, bits) for img, bits in images]
    out = io.BytesIO()
    out.write(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for (img, bits), blob in zip(images, blobs):
        w, h = img.size
        colour_count = 0  # 0 means 256 or more
        out.write(struct.pack("<BBBBHHII", w % 256, h % 256, colour_count, 0, 1, bits, len(blob), offset))
        offset += len(blob)
    for blob in blobs:
        out.write(blob)
    with open(path, "wb") as f:
        f.write(out.getvalue())


def icon_at(size):
    return paint_raster(icon_scene(detail=size > 24), size, 1.0, supersample=max(4, 1024 // size))


def main(out_dir):
    os.makedirs(os.path.join(out_dir, "icons"), exist_ok=True)
    save_gif_256(paint_raster(background_scene(), 300, 300), os.path.join(out_dir, "background.gif"))
    icons = {size: icon_at(size) for size in sorted(set(ICON_PNG_SIZES) | {s for s, _ in ICO_IMAGES})}
    for size in ICON_PNG_SIZES:
        icons[size].save(os.path.join(out_dir, "icons", f"marvelan-{size}.png"), optimize=True)
    save_ico([(icons[size], bits) for size, bits in ICO_IMAGES], os.path.join(out_dir, "marvelan.ico"))
    with open(os.path.join(out_dir, "icons", "marvelan.svg"), "w", encoding="utf-8") as f:
        f.write(paint_svg(icon_scene(detail=True), 1.0))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else HERE)

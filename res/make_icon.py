#!/usr/bin/env python3
# Draws CertSetup's application icon (a certificate with a seal and a gold key) into res/CertSetup.ico.
#
# Rebuild the icon:  python3 res/make_icon.py
# Look at it:        python3 res/make_icon.py --preview build/icon-preview.png
# Standard library only; every run writes the same bytes. The preview is for people and is never committed.
import math
import os
import struct
import sys
import zlib

SIZES = (48, 32, 16)
DEPTHS = (4, 8, 24)  # directory order: all sizes at 4 bpp, then 8 bpp, then 24 bpp
SUPERSAMPLE = 8      # samples per pixel side for the drawn sizes

# The standard 16-colour Windows palette, in its usual index order.
VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
         (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
# 256 colours: the 16 above, the rest of a 6x6x6 cube and 32 greys that fall between the others' greys.
CUBE = (0, 51, 102, 153, 204, 255)
PAL256 = VGA16 + [c for c in ((r, g, b) for r in CUBE for g in CUBE for b in CUBE) if c not in VGA16]
PAL256 += [(v, v, v) for v in range(5, 256, 8)]
assert len(PAL256) == len(set(PAL256)) == 256
PALETTES = {4: VGA16, 8: PAL256}

# The picture's colours: all of them in the 256-colour palette, and each near a fitting one of the 16.
INK = {
    'k': (102, 102, 102),  # sheet outline            -> grey
    'w': (255, 255, 255),  # sheet                    -> white
    'b': (102, 153, 204),  # sheet's inner frame      -> grey
    'n': (0, 51, 153),     # title line               -> navy
    'g': (153, 153, 153),  # text lines               -> grey
    'o': (153, 102, 0),    # key and seal outline     -> olive
    'y': (255, 204, 51),   # gold                     -> yellow
    'h': (255, 255, 102),  # gold highlight           -> yellow
    'r': (204, 0, 0),      # seal and ribbons         -> red
    'd': (153, 0, 0),      # seal and ribbon outline  -> dark red
}

# 16 px by hand, so that every line of it stays one crisp pixel. '.' is transparent.
ICON16 = """
kkkkkkkkkkkkkk..
kwwwwwwwwwwwwk..
kwnnnnnnnnnnwk..
kwwwwwwwwwwwwk..
kwggggggggggwk..
kwwwwwwwwwwooo..
kwggggggwwoyyyo.
kwwwwwwwwoyrrryo
kwggggwwwoyrrryo
kwwwwwwwwoyrrryo
kooookkkkkoyyyo.
oyyyyo.....ooo..
oy..yooooo.rdrd.
oy..yyyyyyordrd.
oyyyyooyoyordrd.
.oooo..o.o.d.d..
"""


# Shapes are tests (x, y, grow) -> bool in a 48-unit design grid; grow widens a shape, so drawing a shape grown
# by one pixel in a dark colour under the shape itself gives it an outline that is one pixel wide at every size.
def rect(x0, y0, x1, y1):
    return lambda x, y, g: x0 - g <= x < x1 + g and y0 - g <= y < y1 + g


def disc(cx, cy, r):
    return lambda x, y, g: (x - cx) ** 2 + (y - cy) ** 2 < (r + g) ** 2


def rosette(cx, cy, r, petals, depth):
    def inside(x, y, g):
        dx, dy = x - cx, y - cy
        return math.hypot(dx, dy) < r + g + depth * math.cos(petals * math.atan2(dy, dx))
    return inside


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(x, y, g):
        hit = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        if hit or g <= 0:
            return hit
        for (ax, ay), (bx, by) in edges:
            t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
            if math.hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)) < g:
                return True
        return False
    return inside


def union(*shapes):
    return lambda x, y, g: any(s(x, y, g) for s in shapes)


def minus(a, b):
    return lambda x, y, g: a(x, y, g) and not b(x, y, -g)


def scene(size):
    """The layers of the picture for one size, bottom first: (shape, grow in pixels, ink)."""
    px = 48.0 / size  # one target pixel in design units

    def snap(v):  # straight edges fall on pixel boundaries, so they stay sharp after downsampling
        return round(v / px) * px

    def box(x0, y0, x1, y1):
        return rect(snap(x0), snap(y0), snap(x1), snap(y1))

    def frame(x0, y0, x1, y1):  # a one-pixel line along a rectangle
        x0, y0, x1, y1 = snap(x0), snap(y0), snap(x1), snap(y1)
        return minus(rect(x0, y0, x1, y1), rect(x0 + px, y0 + px, x1 - px, y1 - px))

    sheet = box(2, 3, 46, 33)
    # Fewer, wider petals at 32 px, where a dozen would blur into a fuzzy ring.
    seal = rosette(37, 28, 8.4, 12 if size >= 48 else 8, 0.8 if size >= 48 else 1.0)
    ribbons = union(polygon([(32, 29), (36.5, 32), (34.5, 45.5), (32.5, 43), (30, 45)]),
                    polygon([(42, 29), (37.5, 32), (39.5, 45.5), (41.5, 43), (44, 45)]))
    key = union(minus(disc(11, 36, 8), disc(11, 36, 3.4)),
                box(18, 34, 28, 38), box(20, 38, 23, 42), box(24, 38, 28, 44))
    layers = [
        (sheet, px, INK['k']), (sheet, 0, INK['w']),
        (frame(5, 6, 43, 30), 0, INK['b']),
        (box(13, 9, 35, 11.5), 0, INK['n']),
        (box(9, 15, 39, 16.5), 0, INK['g']), (box(9, 19, 35, 20.5), 0, INK['g']),
        (box(9, 23, 27, 24.5), 0, INK['g']),
        (ribbons, px, INK['d']), (ribbons, 0, INK['r']),
        (seal, px, INK['o']), (seal, 0, INK['y']),
        (disc(37, 28, 5.6), px, INK['d']), (disc(37, 28, 5.6), 0, INK['r']),
        (disc(37, 28, 2.0), 0, INK['y']),
        (key, px, INK['o']), (key, 0, INK['y']),
    ]
    if size >= 48:  # a glint on the key; at 32 px it is less than a pixel and only muddies the gold
        layers += [(minus(disc(11, 36, 6.2), disc(11, 36, 4.6)), 0, INK['h']), (box(19, 35, 28, 36), 0, INK['h'])]
    return layers


def draw(size):
    """The picture for each depth: rows of RGB tuples, None where it is transparent. 8 and 24 bpp average the
    samples of a pixel; 4 bpp takes the ink that covers most of it, since 16 colours turn soft edges into specks."""
    if size == 16:
        rows = [[INK.get(c) for c in line] for line in ICON16.split()]
        return {4: rows, 8: rows, 24: rows}
    layers = scene(size)[::-1]
    step = 48.0 / size / SUPERSAMPLE
    smooth, flat = [], []
    for py in range(size):
        smooth.append([])
        flat.append([])
        for px in range(size):
            cover = {}
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x = (px * SUPERSAMPLE + sx + 0.5) * step
                    y = (py * SUPERSAMPLE + sy + 0.5) * step
                    ink = next((c for s, g, c in layers if s(x, y, g)), None)
                    if ink:
                        cover[ink] = cover.get(ink, 0) + 1
            hits = sum(cover.values())
            # A pixel is opaque when at least half of it is covered; its colour ignores the background.
            if 2 * hits < SUPERSAMPLE ** 2:
                smooth[-1].append(None)
                flat[-1].append(None)
                continue
            smooth[-1].append(tuple((sum(c[i] * n for c, n in cover.items()) + hits // 2) // hits for i in range(3)))
            flat[-1].append(max(cover, key=cover.get))
    return {4: flat, 8: smooth, 24: smooth}


def nearest(palette, rgb):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], rgb)))


def quantise(rows, bpp):
    """The picture as it is stored: palette indices (4 and 8 bpp) or RGB; transparent pixels are black."""
    if bpp == 24:
        return [[p or (0, 0, 0) for p in row] for row in rows]
    cache = {}
    return [[0 if p is None else cache.setdefault(p, nearest(PALETTES[bpp], p)) for p in row] for row in rows]


def pad4(data):
    return data + b'\0' * (-len(data) % 4)


def dib(rows, bpp):
    """One icon image: BITMAPINFOHEADER, palette, XOR bitmap and AND mask, rows bottom-up."""
    size = len(rows)
    pixels = quantise(rows, bpp)
    xor = b''
    for row in pixels[::-1]:
        if bpp == 4:
            line = bytes(row[i] << 4 | row[i + 1] for i in range(0, size, 2))
        elif bpp == 8:
            line = bytes(row)
        else:
            line = b''.join(bytes((b, g, r)) for r, g, b in row)
        xor += pad4(line)
    mask = b''
    for row in rows[::-1]:
        bits = [1 if p is None else 0 for p in row]
        mask += pad4(bytes(sum(bit << (7 - j) for j, bit in enumerate(bits[i:i + 8])) for i in range(0, size, 8)))
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, bpp, 0, len(xor) + len(mask), 0, 0, 0, 0)
    palette = b''.join(bytes((b, g, r, 0)) for r, g, b in PALETTES.get(bpp, []))
    return header + palette + xor + mask


def build_ico(drawings):
    images = [(size, bpp, dib(drawings[size][bpp], bpp)) for bpp in DEPTHS for size in SIZES]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bpp, data in images:
        out += struct.pack('<BBBBHHII', size, size, 16 if bpp == 4 else 0, 0, 1, bpp, len(data), offset)
        offset += len(data)
    return out + b''.join(data for _, _, data in images)


def write_png(path, width, height, pixels):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    raw = b''.join(b'\0' + bytes(c for p in pixels[y * width:(y + 1) * width] for c in p) for y in range(height))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def write_preview(path, drawings, zoom=4, gap=8):
    """Every stored image, enlarged and at its real size, over a light checkerboard and over a teal desktop."""
    backgrounds = (lambda x, y: (255, 255, 255) if (x // 8 + y // 8) % 2 else (204, 204, 204),
                   lambda x, y: (0, 128, 128))
    cells = [(s, zoom) for s in SIZES] + [(s, 1) for s in SIZES]
    panel_w = gap + sum(s * z + gap for s, z in cells)
    panel_h = gap + len(DEPTHS) * (SIZES[0] * zoom + gap)
    width, height = panel_w, panel_h * len(backgrounds)
    canvas = [backgrounds[(i // width) // panel_h](i % width, i // width) for i in range(width * height)]
    for b in range(len(backgrounds)):
        for d, bpp in enumerate(DEPTHS):
            x0, y0 = gap, b * panel_h + gap + d * (SIZES[0] * zoom + gap)
            for size, z in cells:
                rows = drawings[size][bpp]
                stored = quantise(rows, bpp)
                for y in range(size * z):
                    for x in range(size * z):
                        if rows[y // z][x // z] is not None:
                            p = stored[y // z][x // z]
                            canvas[(y0 + y) * width + x0 + x] = PALETTES[bpp][p] if bpp < 24 else p
                x0 += size * z + gap
    write_png(path, width, height, canvas)


def main(args):
    if args and (len(args) != 2 or args[0] != '--preview'):
        sys.exit('usage: python3 res/make_icon.py [--preview build/icon-preview.png]')
    drawings = {size: draw(size) for size in SIZES}
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'CertSetup.ico'), 'wb') as f:
        f.write(build_ico(drawings))
    if args:
        os.makedirs(os.path.dirname(os.path.abspath(args[1])), exist_ok=True)
        write_preview(args[1], drawings)


if __name__ == '__main__':
    main(sys.argv[1:])

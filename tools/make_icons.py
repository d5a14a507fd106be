#!/usr/bin/env python3
"""Draws the programs' icons pixel by pixel and writes them as classic .ico files.

Writes tolvane/resources/app.ico (the application), tolvane/resources/tvd.ico (the data file)
and quenfar/quenfar.ico (the settings remover). Each file holds a 32x32 and a 16x16 image,
32-bit BGRA with an AND mask, stored as BMP (no PNG inside), so every resource compiler and
every Windows accepts them. Standard library only.

Usage: tools/make_icons.py [OUTPUT_ROOT]   (default: the repository that holds this script)
"""

import math
import pathlib
import struct
import sys

SAMPLES = 4  # per axis: 16 samples per pixel smooth the edges


def hex_color(text, alpha=1.0):
    value = int(text.lstrip("#"), 16)
    return ((value >> 16) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, alpha)


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Canvas:
    """Straight-alpha RGBA floats; pixel (i, j) covers [i, i+1) x [j, j+1)."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[(0.0, 0.0, 0.0, 0.0) for _ in range(size)] for _ in range(size)]

    def paint(self, inside, color, hard=False):
        """Paints the shape `inside(x, y)`; `color` is a colour or a function of (x, y).
        `hard` paints a pixel fully or not at all, which keeps tiny details crisp."""
        step = 1.0 / SAMPLES
        for j in range(self.size):
            for i in range(self.size):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(i + (sx + 0.5) * step, j + (sy + 0.5) * step):
                            hits += 1
                if hard:
                    hits = SAMPLES * SAMPLES if hits * 2 >= SAMPLES * SAMPLES else 0
                if hits:
                    source = color(i + 0.5, j + 0.5) if callable(color) else color
                    self._over(i, j, source, hits / (SAMPLES * SAMPLES))

    def dot(self, i, j, color):
        self._over(i, j, color, 1.0)

    def _over(self, i, j, source, coverage):
        sr, sg, sb, sa = source
        sa *= coverage
        dr, dg, db, da = self.pixels[j][i]
        out = sa + da * (1.0 - sa)
        if out <= 0.0:
            return
        blend = lambda s, d: (s * sa + d * da * (1.0 - sa)) / out
        self.pixels[j][i] = (blend(sr, dr), blend(sg, dg), blend(sb, db), out)


# Shapes: functions of a point that tell whether it lies inside.

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def polygon(points):
    def inside(x, y):
        result = False
        n = len(points)
        for k in range(n):
            (ax, ay), (bx, by) = points[k], points[(k + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result
    return inside


def segment(ax, ay, bx, by, width):
    """A stroke with round ends."""
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2.0) ** 2
    return inside


def pixel_mask(rows, left, top, letter):
    """The pixels marked `letter` in `rows`, the first row's first pixel at (left, top)."""
    cells = {(left + i, top + j) for j, row in enumerate(rows) for i, ch in enumerate(row)
             if ch == letter}
    return lambda x, y: (math.floor(x), math.floor(y)) in cells


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def rotated(shape, cx, cy, degrees):
    """`shape` is drawn in a frame turned by `degrees` (counterclockwise on screen) about c."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    def inside(x, y):
        dx, dy = x - cx, y - cy
        return shape(cx + dx * ca - dy * sa, cy + dx * sa + dy * ca)
    return inside


def gradient(c0, c1, x0, y0, x1, y1):
    """Linear from c0 at (x0, y0) to c1 at (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    return lambda x, y: mix(c0, c1, ((x - x0) * dx + (y - y0) * dy) / length2)


# The icons. Coordinates are in pixels of the size drawn; `u` is one 32nd of the size.

WHITE = hex_color("#ffffff")


def draw_application(size):
    """A white rocket climbing to the upper right over a teal-to-blue tile."""
    c = Canvas(size)
    u = size / 32.0
    small = size < 32
    radius = 6 * u
    c.paint(rounded_rect(0, 0, size, size, radius), hex_color("#123f86"))
    c.paint(rounded_rect(1, 1, size - 1, size - 1, radius - 1),
            gradient(hex_color("#35c2c9"), hex_color("#1c56b0"), 0, 0, size, size))
    if not small:
        for x, y, a in ((6, 7, 0.9), (11, 4, 0.6), (25, 24, 0.8), (21, 28, 0.55), (4, 17, 0.5)):
            c.dot(x, y, hex_color("#ffffff", a))

    # The rocket is drawn pointing up, then turned 45 degrees to the right about the centre.
    # At 16x16 it is drawn larger and with hard edges: blended edges blur it into a smudge.
    k = 1.1 if small else 1.0
    cx, cy = size / 2.0 + 0.5 * u, size / 2.0 - 0.5 * u
    if small:
        cx, cy = cx - 0.4, cy + 0.4  # keeps the nose off the tile's edge
    turn = lambda shape: rotated(shape, cx, cy, -45)
    w = 4.6 * u * k
    body = minus(ellipse(cx, cy - 2 * u, w, 11.5 * u * k), rect(0, cy + 6.5 * u * k, size, size))
    fin_tip = 8.5 * u * k + (0.5 if small else 0)
    fin_top = cy - (3 if small else 1) * u
    fins = union(
        polygon([(cx - w + 0.5 * u, fin_top), (cx - fin_tip, cy + 7.5 * u * k),
                 (cx - w + 0.5 * u, cy + 6.5 * u * k)]),
        polygon([(cx + w - 0.5 * u, fin_top), (cx + fin_tip, cy + 7.5 * u * k),
                 (cx + w - 0.5 * u, cy + 6.5 * u * k)]))
    flame_outer = ellipse(cx, cy + 9.5 * u * k, 3.2 * u * k, 5 * u * k)
    flame_inner = ellipse(cx, cy + 8.5 * u * k, 1.8 * u * k, 3 * u * k)

    c.paint(turn(flame_outer), hex_color("#ff8a1c"), small)
    c.paint(turn(flame_inner), hex_color("#ffe45c"), small)
    c.paint(turn(fins), hex_color("#e2382f"), small)
    c.paint(turn(body), gradient(hex_color("#ffffff"), hex_color("#c9d3e0"),
                                 cx - 2 * u, cy - 2 * u, cx + 3 * u, cy + 3 * u), small)
    nose = cy - (9.5 if small else 8.5) * u * k
    c.paint(turn(minus(body, rect(0, nose, size, size))), hex_color("#e2382f"), small)
    if not small:
        c.paint(turn(circle(cx, cy - 3 * u, 2.6 * u)), hex_color("#123f86"))
        c.paint(turn(circle(cx, cy - 3 * u, 1.7 * u)), hex_color("#49b7e8"))
    else:
        # A 2x2 window where the turned axis passes.
        d = 3 * u * k / math.sqrt(2)
        wx, wy = round(cx + d), round(cy - d)
        c.paint(rect(wx - 1, wy - 1, wx + 1, wy + 1), hex_color("#1c56b0"))
    return c


def draw_data_file(size):
    """A page with a folded corner showing a short list and a launch arrow."""
    c = Canvas(size)
    small = size < 32  # hard edges: at 16x16 blended half pixels only blur
    if not small:
        left, top, right, bottom, fold = 5, 1, 27, 31, 7
        rows = [(8, 22), (13, 20), (18, 17)]  # (top, right end of the text line)
        bullet_left, bullet, text_left, text_height = 8, 3, 13, 1
        arrow = (15.5, 28.5, 27.5, 16.5, 3.0, 5.5)  # tail, tip, shaft width, head size
    else:
        left, top, right, bottom, fold = 2, 0, 14, 16, 5
        rows = [(5, 12), (8, 10)]
        bullet_left, bullet, text_left, text_height = 4, 2, 7, 2
        arrow = (7, 15, 13, 9, 2, 4)

    ink = hex_color("#5d6b80")
    page = polygon([(left, top), (right - fold, top), (right, top + fold),
                    (right, bottom), (left, bottom)])
    c.paint(page, ink, small)
    inner = polygon([(left + 1, top + 1), (right - fold - 0.4, top + 1),
                     (right - 1, top + fold + 0.4), (right - 1, bottom - 1),
                     (left + 1, bottom - 1)])
    c.paint(inner, gradient(WHITE, hex_color("#e6ecf4"), left, top, right, bottom), small)
    flap = polygon([(right - fold, top), (right - fold, top + fold), (right, top + fold)])
    c.paint(flap, hex_color("#c3cedc"), small)
    c.paint(rect(right - fold, top, right - fold + 1, top + fold), ink)
    c.paint(rect(right - fold, top + fold - 1, right, top + fold), ink)
    if small:
        for k in range(fold):  # the cut edge, one pixel per row
            c.dot(right - fold + k, top + k, ink)

    for row_top, text_right in rows:
        c.paint(rect(bullet_left, row_top, bullet_left + bullet, row_top + bullet),
                hex_color("#1c9aa8"))
        line_top = row_top + (bullet - text_height) // 2
        c.paint(rect(text_left, line_top, text_right, line_top + text_height),
                hex_color("#6f7d92" if not small else "#8e9ab0"))

    # The arrow, with a white halo that keeps it apart from the page's lines.
    tail_x, tail_y, tip_x, tip_y, shaft, head = arrow
    if not small:
        length = math.hypot(tip_x - tail_x, tip_y - tail_y)
        dx, dy = (tip_x - tail_x) / length, (tip_y - tail_y) / length
        base_x, base_y = tip_x - dx * head * 1.1, tip_y - dy * head * 1.1
        side_x, side_y = -dy * head, dx * head
        arrow_shape = union(
            segment(tail_x, tail_y, base_x, base_y, shaft),
            polygon([(tip_x, tip_y), (base_x + side_x, base_y + side_y),
                     (base_x - side_x, base_y - side_y)]))
    else:
        # A pixel arrow: a solid right-angled head at the tip and a two-pixel staircase shaft.
        x0, y0 = int(tip_x), int(tip_y)
        head_part = lambda x, y: (int(x) <= x0 and int(y) >= y0 and
                                  (x0 - int(x)) + (int(y) - y0) < head)
        shaft_part = lambda x, y: (int(x) + int(y) - x0 - y0 in (0, 1) and
                                   tail_x <= int(x) <= x0 - 2 and int(y) <= tail_y)
        arrow_shape = union(head_part, shaft_part)
    halo = 1.0
    grown = lambda x, y: any(arrow_shape(x + ox, y + oy)
                             for ox, oy in ((0, 0), (halo, 0), (-halo, 0), (0, halo), (0, -halo),
                                            (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)))
    c.paint(lambda x, y: inner(x, y) and grown(x, y), hex_color("#ffffff", 0.95), small)
    c.paint(arrow_shape, gradient(hex_color("#ffb13b"), hex_color("#e8641c"),
                                  tip_x, tip_y, tail_x, tail_y), small)
    return c


def draw_remover(size):
    """A filing cabinet of settings with a red badge that crosses it out."""
    c = Canvas(size)
    small = size < 32  # hard edges: at 16x16 blended half pixels only blur
    if not small:
        box = (3, 2, 24, 30)
        drawers = [(5, 4, 22, 11), (5, 12, 22, 19), (5, 20, 22, 27)]
        handle_w, handle_h = 6, 2
        badge = (23.0, 23.0, 8.0, 2.6, 3.3)  # centre, radius, cross width, cross reach
    else:
        box = (1, 1, 12, 16)
        drawers = [(2, 2, 11, 8), (2, 9, 11, 15)]
        handle_w, handle_h = 3, 1
        badge = None

    x0, y0, x1, y1 = box
    c.paint(rect(x0, y0, x1, y1), hex_color("#33445c"))
    c.paint(rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1),
            gradient(hex_color("#9fb2cc"), hex_color("#62789a"), x0, y0, x1, y1))
    for dx0, dy0, dx1, dy1 in drawers:
        c.paint(rect(dx0, dy0, dx1, dy1), hex_color("#41546f"))
        c.paint(rect(dx0 + 1, dy0 + 1, dx1 - 1, dy1 - 1),
                gradient(hex_color("#e3ebf5"), hex_color("#b6c5d9"), dx0, dy0, dx0, dy1))
        hx = (dx0 + dx1 - handle_w) // 2
        c.paint(rect(hx, dy0 + 2, hx + handle_w, dy0 + 2 + handle_h), hex_color("#33445c"))

    red = lambda x0, y0, x1, y1: gradient(hex_color("#f0584a"), hex_color("#b8241b"),
                                          x0, y0, x1, y1)
    if not small:
        bx, by, r, cross, reach = badge
        c.paint(circle(bx, by, r + 1.0), WHITE)
        c.paint(circle(bx, by, r), red(bx - r, by - r, bx + r, by + r))
        c.paint(segment(bx - reach, by - reach, bx + reach, by + reach, cross), WHITE)
        c.paint(segment(bx - reach, by + reach, bx + reach, by - reach, cross), WHITE)
    else:
        # Drawn pixel by pixel: a red disc in a white ring, crossed by a white X.
        rows = ["..WWWWW..",
                ".WRRRRRW.",
                "WRXRRRXRW",
                "WRRXRXRRW",
                "WRRRXRRRW",
                "WRRXRXRRW",
                "WRXRRRXRW",
                ".WRRRRRW.",
                "..WWWWW.."]
        palette = {"W": WHITE, "R": red(7, 7, 16, 16), "X": WHITE}
        for letter, color in palette.items():
            c.paint(pixel_mask(rows, 7, 7, letter), color)
    return c


# The file format.

def bmp_image(canvas):
    """BITMAPINFOHEADER, bottom-up BGRA rows, then the AND mask (1 = transparent)."""
    size = canvas.size
    colors = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for j in reversed(range(size)):
        row_mask = bytearray(mask_stride)
        for i in range(size):
            r, g, b, a = canvas.pixels[j][i]
            alpha = round(a * 255)
            if alpha == 0:
                r = g = b = 0.0
                row_mask[i // 8] |= 0x80 >> (i % 8)
            colors += bytes((round(b * 255), round(g * 255), round(r * 255), alpha))
        mask += row_mask
    # The height counts the colour rows and the mask rows together.
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colors) + len(mask),
                         0, 0, 0, 0)
    return header + bytes(colors) + bytes(mask)


def ico_file(canvases):
    images = [bmp_image(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for canvas, image in zip(canvases, images):
        side = canvas.size % 256  # 0 means 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def main():
    here = pathlib.Path(__file__).resolve()
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parents[1]
    targets = {
        "tolvane/resources/app.ico": draw_application,
        "tolvane/resources/tvd.ico": draw_data_file,
        "quenfar/quenfar.ico": draw_remover,
    }
    for relative, draw in targets.items():
        path = root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(ico_file([draw(32), draw(16)]))
        print(path)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Draws the sixteen icons in resources/ (Debian's python3-pil).

Every icon is black; its shape lies in the alpha channel on a fully transparent background,
so the panels can recolour it. Shapes are drawn on a canvas SUPERSAMPLE times larger and
box-filtered down, which anti-aliases the edges. Coordinates below are in output pixels of a
64 x 64 icon (checkbox.png scales them to its 240 x 240).

    /usr/bin/python3 tools/draw_images.py                  # redraws resources/*.png
    /usr/bin/python3 tools/draw_images.py --sheet out.png  # also a contact sheet at 64 and 18 px
"""

import argparse
import math
import pathlib

from PIL import Image, ImageDraw

SUPERSAMPLE = 16
ICON_SIZE = 64
CHECKBOX_SIZE = 240
PANEL_SIZE = 18  # the size at which the panels show the icons

STROKE = 7.0  # about 2 px once shown at 18 px
ARC_STEPS_PER_TURN = 720

ROOT = pathlib.Path(__file__).resolve().parent.parent


class Canvas:
    """An alpha mask drawn in icon coordinates, supersampled."""

    def __init__(self, size, units=ICON_SIZE):
        self.size = size
        self.scale = size * SUPERSAMPLE / units
        self.mask = Image.new("L", (size * SUPERSAMPLE, size * SUPERSAMPLE), 0)
        self.draw = ImageDraw.Draw(self.mask)

    def _xy(self, point):
        return (point[0] * self.scale, point[1] * self.scale)

    def disc(self, centre, radius, fill=255):
        x, y = self._xy(centre)
        r = radius * self.scale
        self.draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def polygon(self, points, fill=255):
        self.draw.polygon([self._xy(p) for p in points], fill=fill)

    def segment(self, a, b, width, fill=255):
        """A straight stroke with flat ends."""
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        if length == 0:
            return
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny),
                      (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)], fill)

    def polyline(self, points, width=STROKE, closed=False, round_caps=True, fill=255):
        """A stroke through the points with round joins (and round caps unless asked not to);
        fill 0 erases."""
        pairs = list(zip(points, points[1:]))
        if closed:
            pairs.append((points[-1], points[0]))
        for a, b in pairs:
            self.segment(a, b, width, fill)
        joints = points if closed or round_caps else points[1:-1]
        for point in joints:
            self.disc(point, width / 2, fill)

    def arc(self, centre, radius, start, end, width=STROKE, round_caps=True):
        """A circular stroke from angle start to end, in degrees counter-clockwise from
        3 o'clock as on paper (the y axis of the canvas points down)."""
        self.polyline(arc_points(centre, radius, start, end), width, round_caps=round_caps)

    def ring(self, centre, radius, width=STROKE):
        self.polyline(arc_points(centre, radius, 0, 360)[:-1], width, closed=True)

    def alpha(self):
        return self.mask.resize((self.size, self.size), Image.BOX)


def arc_points(centre, radius, start, end):
    steps = max(2, int(abs(end - start) / 360 * ARC_STEPS_PER_TURN))
    angles = [math.radians(start + (end - start) * i / steps) for i in range(steps + 1)]
    return [point_on_circle(centre, radius, a) for a in angles]


def point_on_circle(centre, radius, radians):
    return (centre[0] + radius * math.cos(radians), centre[1] - radius * math.sin(radians))


# ---------------------------------------------------------------------------------------------
# The pictures


def checkbox(c):
    # Drawn in 64-unit coordinates like the others; the canvas is 240 px.
    frame = 6.0
    c.polyline([(5, 5), (59, 5), (59, 59), (5, 59)], width=frame, closed=True, round_caps=False)
    c.polyline([(16, 16), (48, 48)], width=5.5)
    c.polyline([(48, 16), (16, 48)], width=5.5)


def control(c):
    # A solid knob with its pointer line cut out, so that it reads as a knob even at 18 px.
    centre, radius = (32, 34), 16.5
    c.disc(centre, radius)
    pointer = math.radians(120)  # towards 11 o'clock
    c.polyline([point_on_circle(centre, 3, pointer), point_on_circle(centre, radius + 1, pointer)],
               width=6.5, fill=0)
    # Five ticks over the knob's 270-degree travel, open at the bottom.
    for i in range(5):
        angle = math.radians(225 - 67.5 * i)
        c.polyline([point_on_circle(centre, 24, angle), point_on_circle(centre, 29, angle)],
                   width=5)


def low_pass_curve(c):
    # A quarter circle about the lower-left corner: level at its top, vertical at its right end.
    c.arc((8, 58), 48, 90, 0)


def chevron_down(c, top=20, depth=20):
    c.polyline([(12, top), (32, top + depth), (52, top)], width=8)


def down_arrow(c):
    chevron_down(c, top=22)


def down_double_arrow(c):
    chevron_down(c, top=12, depth=18)
    chevron_down(c, top=34, depth=18)


def funnel(c):
    c.polyline([(7, 11), (57, 11), (38, 33), (38, 55), (26, 55), (26, 33)], width=6, closed=True)


def information(c):
    c.ring((32, 32), 26, width=6)
    # The gap between dot and stem must survive the scaling down to 18 px.
    c.disc((32, 18), 4.5)
    c.polyline([(32, 31), (32, 46)], width=7.5)


def keyboard(c):
    left, right, top, bottom = 8, 56, 12, 52
    c.polyline([(left, top), (right, top), (right, bottom), (left, bottom)], width=5, closed=True,
               round_caps=False)
    key_width = (right - left) / 3
    for i in (1, 2):
        x = left + key_width * i
        c.segment((x, top), (x, bottom), 4)
        c.polygon([(x - 5.5, top), (x + 5.5, top), (x + 5.5, 36), (x - 5.5, 36)])


def power(c):
    centre = (32, 35)
    c.arc(centre, 21, 125, 360 + 55)  # open at the top
    c.polyline([(32, 6), (32, 31)])


def quarter_note(c):
    # A filled oval head, tilted up to the right, with the stem rising from its right side.
    centre, half_length, half_height, tilt = (26, 49), 11.5, 8, math.radians(25)
    head = []
    for degrees in range(0, 360, 2):
        t = math.radians(degrees)
        x, y = half_length * math.cos(t), half_height * math.sin(t)
        head.append((centre[0] + x * math.cos(tilt) - y * math.sin(tilt),
                     centre[1] - x * math.sin(tilt) - y * math.cos(tilt)))
    c.polygon(head)
    c.polyline([(35.5, 45), (35.5, 6)], width=6, round_caps=False)


def reset(c):
    # Counter-clockwise from the top-left of the gap, round the bottom, to the arrow head at
    # the top right, which points on into the gap.
    centre, radius, width = (32, 35), 19, 8
    start, end = 125, 360 + 40
    c.arc(centre, radius, start, end, width=width, round_caps=False)
    c.disc(point_on_circle(centre, radius, math.radians(start)), width / 2)
    head = math.radians(end)
    base = point_on_circle(centre, radius, head)
    along = (-math.sin(head), -math.cos(head))  # direction of travel on the canvas
    outward = (math.cos(head), -math.sin(head))
    length, half_width = 15, 13
    c.polygon([(base[0] + along[0] * length, base[1] + along[1] * length),
               (base[0] + outward[0] * half_width, base[1] + outward[1] * half_width),
               (base[0] - outward[0] * half_width, base[1] - outward[1] * half_width)])


def diamond(c):
    c.polyline([(32, 6), (58, 32), (32, 58), (6, 32)], width=6, closed=True)


# file name: (how to draw, size, PNG colour type, transpose applied after drawing)
ICONS = {
    "checkbox.png": (checkbox, CHECKBOX_SIZE, 6, None),
    "control.png": (control, ICON_SIZE, 6, None),
    "decreasingConcaveDown.png": (low_pass_curve, ICON_SIZE, 6, None),
    "downArrow.png": (down_arrow, ICON_SIZE, 6, None),
    "downDoubleArrow.png": (down_double_arrow, ICON_SIZE, 6, None),
    "filter.png": (funnel, ICON_SIZE, 6, None),
    "increasingConcaveDown.png": (low_pass_curve, ICON_SIZE, 3, Image.FLIP_LEFT_RIGHT),
    "information.png": (information, ICON_SIZE, 6, None),
    "keyboard.png": (keyboard, ICON_SIZE, 6, None),
    "leftArrow.png": (down_arrow, ICON_SIZE, 6, Image.ROTATE_270),
    "power.png": (power, ICON_SIZE, 6, None),
    "quarternote.png": (quarter_note, ICON_SIZE, 3, None),
    "reset.png": (reset, ICON_SIZE, 6, None),
    "rightArrow.png": (down_arrow, ICON_SIZE, 6, Image.ROTATE_90),
    "shape.png": (diamond, ICON_SIZE, 6, None),
    "upArrow.png": (down_arrow, ICON_SIZE, 6, Image.ROTATE_180),
}


def draw_alpha(draw, size, transpose):
    canvas = Canvas(size)
    draw(canvas)
    alpha = canvas.alpha()
    return alpha.transpose(transpose) if transpose is not None else alpha


def save_truecolour(alpha, path):
    image = Image.new("RGBA", alpha.size, (0, 0, 0, 0))
    image.putalpha(alpha)
    image.save(path, optimize=True)


def save_indexed(alpha, path):
    """Palette of black entries, one per alpha level used, with their alphas in tRNS."""
    levels = sorted(set(alpha.getdata()))
    index_of = {level: i for i, level in enumerate(levels)}
    image = alpha.point(lambda level: index_of.get(level, 0)).convert("P")
    image.putpalette([0, 0, 0] * len(levels))
    options = {"bits": 8} if len(levels) <= 16 else {}  # keep 8 bits per index
    image.save(path, optimize=True, transparency=bytes(levels), **options)


def draw_all(directory):
    for name, (draw, size, colour_type, transpose) in ICONS.items():
        alpha = draw_alpha(draw, size, transpose)
        save = save_truecolour if colour_type == 6 else save_indexed
        save(alpha, directory / name)


def contact_sheet(directory, path):
    """Each icon at 64 px and at the panels' 18 px (also shown 4x enlarged, pixel for pixel)
    on the editor's dark grey and on light grey."""
    cell, magnified = 72, PANEL_SIZE * 4
    backgrounds = [(0x27, 0x27, 0x27), (0x9f, 0x9f, 0x9f)]
    colours = [(0x9f, 0x9f, 0x9f), (0, 0, 0)]
    columns = 3 * len(backgrounds)
    sheet = Image.new("RGB", (cell * columns, cell * len(ICONS)), (0x60, 0x60, 0x60))
    for row, name in enumerate(ICONS):
        icon = Image.open(directory / name).convert("RGBA")
        views = [icon.resize((ICON_SIZE, ICON_SIZE), Image.LANCZOS),
                 icon.resize((PANEL_SIZE, PANEL_SIZE), Image.LANCZOS)]
        views.append(views[1].resize((magnified, magnified), Image.NEAREST))
        for b, (background, colour) in enumerate(zip(backgrounds, colours)):
            for v, view in enumerate(views):
                tile = Image.new("RGB", (cell, cell), background)
                ink = Image.new("RGB", view.size, colour)
                offset = ((cell - view.width) // 2, (cell - view.height) // 2)
                tile.paste(ink, offset, view.getchannel("A"))
                sheet.paste(tile, ((b * len(views) + v) * cell, row * cell))
    path.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "resources")
    parser.add_argument("--sheet", type=pathlib.Path, help="also write a contact sheet here")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    draw_all(args.out)
    if args.sheet:
        contact_sheet(args.out, args.sheet)


if __name__ == "__main__":
    main()

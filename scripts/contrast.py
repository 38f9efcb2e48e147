#!/usr/bin/env python3
"""Measures contrast on screenshots, as accessibility guidelines define it (1 to 21).

    scripts/contrast.py FILE.png x,y,w,h [x,y,w,h ...]   the ratio of the ink to the ground in each area
    scripts/contrast.py --scan [--all] FILE.png ...       what stands out too little, one line a place

Text needs 4.5 against its ground; what marks a control (a selected tab's bar, an icon, a check box's border) needs 3.

In an area the ground is its most frequent colour, and the ink the colour of at least three pixels that stands out
the most, so that the pale edges that anti-aliasing gives are not taken for the ink.

The scan takes each picture apart into shapes: the pixels that differ from the ground and are joined to each other.
The ground is not one colour for the whole picture. Each square of 32 pixels has as ground every colour that covers an
eighth of it, so that a selected row, a coloured strip or a panel is ground to the text on it; a small patch of one of
them that something encloses, such as the white of a word on a selected row, is part of what encloses it. A shape's
own ground is the colour that surrounds it. Shapes of one colour that lie side by side on a line, as the words of a
label, and the specks beside them (dots, commas, quotes) are one place, measured by its pixel that stands out the
most: anti-aliasing draws every glyph's edge and some thin strokes paler than the text's colour, but not all of them.
"thin" marks a place where hardly a pixel reaches that figure, whose colour may be stronger than any pixel shows.

No ink, and left out unless --all is given: lines one or two pixels thin (frames, separators, grid lines), hollow
frames and the borders of buttons and fields around their shaded faces, large surfaces, faint tinted areas (a selection, the current line), and the anti-aliased edge where a panel
meets the ground. Each place below 4.5 is listed with its figure: below 3 it is a miss whatever it shows, from 3 to 4.5
it is one if it is text, for a person to tell on the picture. What is disabled, and a logo, need no contrast; the
script cannot tell them.
"""

import struct
import sys
import zlib
from collections import Counter

MIN_INK_PIXELS = 3
READABLE = 4.5
MARK = 3.0
SQUARE = 32
# Two colours closer than this are the same ground: the shading of a panel or a button.
SAME_GROUND = 1.15
# Shapes of one colour that lie this close to each other on a line are one place, as the words of a text; a space of a
# monospaced font at 10 points is 8 pixels.
NEIGHBOUR = 10
# Two inks whose ratio is below this may be one colour, anti-aliased.
ALIKE = 1.5
ALIKE_CHANNELS = 100
# A shape no larger than this either way is a speck: a dot, a comma, a quote, the anti-aliased corner of a panel.
SPECK = 5
# How far a colour may lie outside the span of two grounds and still be a blend of them.
EDGE_TOLERANCE = 8
# A speck joins a shape this close in any direction.
SPECK_GAP = 3
# A solid shape fainter than this is a tinted area, such as a selection or the current line: ground, not ink.
FAINT_FILL = 2.0
# A patch of ground colour this small, enclosed where several grounds meet, belongs to what encloses it.
ENCLOSED = 300


def read_png(path):
    """Width, height and rows of (r, g, b) tuples; 8-bit RGB, RGBA, grey and palette pictures."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG file")
    position, chunks, palette = 8, [], b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position : position + 8])
        body = data[position + 8 : position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    if depth != 8 or interlace:
        raise ValueError(f"{path}: only 8-bit pictures without interlacing are read")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        unfilter(kind, line, previous, channels)
        rows.append(pixels(line, colour, channels, palette))
        previous = line
    return width, height, rows


def unfilter(kind, line, previous, channels):
    if kind == 1:
        for i in range(channels, len(line)):
            line[i] = (line[i] + line[i - channels]) & 0xFF
    elif kind == 2:
        for i in range(len(line)):
            line[i] = (line[i] + previous[i]) & 0xFF
    elif kind == 3:
        for i in range(len(line)):
            left = line[i - channels] if i >= channels else 0
            line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(len(line)):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF


def pixels(line, colour, channels, palette):
    if colour == 3:
        return [tuple(palette[3 * i : 3 * i + 3]) for i in line]
    if colour in (0, 4):
        return [(v, v, v) for v in line[::channels]]
    return [tuple(line[i : i + 3]) for i in range(0, len(line), channels)]


def luminance(rgb):
    def linear(part):
        value = part / 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4

    r, g, b = rgb
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def ratio(one, other):
    a, b = luminance(one), luminance(other)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def measure(rows, x, y, w, h):
    """The ground, the ink and their ratio in the area."""
    counts = Counter(rgb for row in rows[y : y + h] for rgb in row[x : x + w])
    ground = counts.most_common(1)[0][0]
    inks = [rgb for rgb, count in counts.items() if count >= MIN_INK_PIXELS and rgb != ground]
    if not inks:
        return ground, ground, 1.0
    ink = max(inks, key=lambda rgb: ratio(rgb, ground))
    return ground, ink, ratio(ink, ground)


def grounds_of_squares(width, height, rows):
    """For each square of SQUARE pixels, the colours that cover an eighth of it or more, the most frequent first."""
    grounds = {}
    for top in range(0, height, SQUARE):
        for left in range(0, width, SQUARE):
            counts = Counter(rgb for row in rows[top : top + SQUARE] for rgb in row[left : left + SQUARE])
            total = sum(counts.values())
            common = [rgb for rgb, count in counts.most_common(4) if count * 8 >= total]
            grounds[left // SQUARE, top // SQUARE] = common or [counts.most_common(1)[0][0]]
    return grounds


def ground_mask(width, height, rows, grounds):
    """For each pixel the ground colour of its square that it looks like, or None."""
    cache = {}
    mask = []
    for y in range(height):
        line = []
        for x in range(width):
            key = (rows[y][x], x // SQUARE, y // SQUARE)
            if key not in cache:
                like = [ground for ground in grounds[key[1], key[2]] if ratio(rows[y][x], ground) < SAME_GROUND]
                cache[key] = min(like, key=lambda ground: ratio(rows[y][x], ground)) if like else None
            line.append(cache[key])
        mask.append(line)
    return mask


def reclaim_enclosed(width, height, mask, grounds):
    """Where a square has several grounds, a patch of one of them that something else encloses is no ground: the
    white of a word on a selected row is the white of the list around the row, but it is the word."""
    mixed = {square for square, colours in grounds.items() if len(colours) > 1}
    checked = [[False] * width for _ in range(height)]
    for (sx, sy) in mixed:
        for y0 in range(sy * SQUARE, min(height, (sy + 1) * SQUARE)):
            for x0 in range(sx * SQUARE, min(width, (sx + 1) * SQUARE)):
                colour = mask[y0][x0]
                if colour is None or checked[y0][x0]:
                    continue
                checked[y0][x0] = True
                stack, patch, large = [(x0, y0)], [], False
                while stack:
                    x, y = stack.pop()
                    patch.append((x, y))
                    if len(patch) > ENCLOSED or (x // SQUARE, y // SQUARE) not in mixed:
                        large = True
                    for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                        if 0 <= nx < width and 0 <= ny < height and mask[ny][nx] == colour and not checked[ny][nx]:
                            checked[ny][nx] = True
                            stack.append((nx, ny))
                if not large:
                    for x, y in patch:
                        mask[y][x] = None


def shapes(width, height, rows):
    """Each group of joined pixels that are no ground: its pixels, the colours around it, and its bounds."""
    grounds = grounds_of_squares(width, height, rows)
    mask = ground_mask(width, height, rows, grounds)
    reclaim_enclosed(width, height, mask, grounds)
    seen = [[False] * width for _ in range(height)]
    for y0 in range(height):
        for x0 in range(width):
            if mask[y0][x0] is not None or seen[y0][x0]:
                continue
            seen[y0][x0] = True
            stack, pixels, around = [(x0, y0)], [], Counter()
            while stack:
                x, y = stack.pop()
                pixels.append((x, y))
                for nx in (x - 1, x, x + 1):
                    for ny in (y - 1, y, y + 1):
                        if 0 <= nx < width and 0 <= ny < height and not seen[ny][nx]:
                            if mask[ny][nx] is not None:
                                around[rows[ny][nx]] += 1
                            else:
                                seen[ny][nx] = True
                                stack.append((nx, ny))
            xs = [x for x, _ in pixels]
            ys = [y for _, y in pixels]
            yield pixels, around, (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def between_grounds(colours, around):
    """Whether the colours all lie between the two grounds that the shape touches most: the anti-aliased edge where
    a panel with rounded corners meets the ground around it, no ink."""
    grounds = [rgb for rgb, _ in around.most_common(2)]
    if len(grounds) < 2:
        return False
    low = [min(a, b) - EDGE_TOLERANCE for a, b in zip(*grounds)]
    high = [max(a, b) + EDGE_TOLERANCE for a, b in zip(*grounds)]
    inside = sum(all(lo <= part <= hi for lo, part, hi in zip(low, rgb, high)) for rgb in colours)
    return inside >= 0.9 * len(colours)


def faint_within(pixels, colours, bounds, ground):
    """Whether all that stands out of the shape lies on its outline: a control's border around its shaded face."""
    x0, y0, w, h = bounds
    within = [rgb for (x, y), rgb in zip(pixels, colours) if x0 < x < x0 + w - 1 and y0 < y < y0 + h - 1]
    return not within or max(ratio(rgb, ground) for rgb in within) < FAINT_FILL


def kind_of(pixels, colours, bounds, ground):
    """"ink" for what a person reads or recognises, "speck" for a piece too small to tell by itself, such as the dot
    of an i, and the kinds of shape that are no ink otherwise."""
    _, _, w, h = bounds
    value = ratio(strongest(colours, ground), ground)
    if len(pixels) < MIN_INK_PIXELS or (w <= SPECK and h <= SPECK):
        return "speck"
    if min(w, h) <= 2 and max(w, h) >= 6:
        return "line"
    if len(pixels) > 1500:
        return "surface"
    hollow = len(pixels) < 0.15 * w * h
    if max(w, h) >= 24 and min(w, h) >= 12 and (hollow or faint_within(pixels, colours, bounds, ground)):
        return "frame"
    inside = set(pixels)
    solid = sum((x - 1, y) in inside and (x + 1, y) in inside and (x, y - 1) in inside and (x, y + 1) in inside
                for x, y in pixels)
    filled = solid * 2 >= len(pixels) or len(pixels) >= 0.9 * w * h
    if value < FAINT_FILL and (filled or min(w, h) <= SPECK <= max(w, h) / 3):
        return "fill"
    return "ink"


def alike(one, other):
    """Whether two inks are one colour as far as anti-aliasing lets a shape show it."""
    return ratio(one, other) < ALIKE and max(abs(a - b) for a, b in zip(one, other)) < ALIKE_CHANNELS


def neighbours(one, other):
    """Whether two shapes belong to one place: of one colour, side by side on a line, as the words of a text in that
    colour; or one of them a speck that touches the other."""
    (x, y, w, h, speck, ink), (ox, oy, ow, oh, other_speck, other_ink) = one, other
    if speck or other_speck:
        gap = SPECK_GAP
        return x <= ox + ow + gap and ox <= x + w + gap and y <= oy + oh + gap and oy <= y + h + gap
    side_by_side = x <= ox + ow + NEIGHBOUR and ox <= x + w + NEIGHBOUR and y < oy + oh and oy < y + h
    return side_by_side and alike(ink, other_ink)


def join_neighbours(items):
    """Groups of the shapes that belong to one place, by their bounds: union-find over a grid of cells."""
    parent = list(range(len(items)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    cells = {}
    for i, (x, y, w, h, *_) in enumerate(items):
        for cx in range((x - NEIGHBOUR) // SQUARE, (x + w + NEIGHBOUR) // SQUARE + 1):
            for cy in range((y - SPECK_GAP) // SQUARE, (y + h + SPECK_GAP) // SQUARE + 1):
                for j in cells.get((cx, cy), ()):
                    if neighbours(items[i], items[j]):
                        parent[root(i)] = root(j)
                cells.setdefault((cx, cy), []).append(i)
    groups = {}
    for i in range(len(items)):
        groups.setdefault(root(i), []).append(i)
    return groups.values()


def strongest(colours, ground):
    return max(colours, key=lambda rgb: ratio(rgb, ground))


def faint_places(path, everything=False):
    """(value, bounds, ink, ground, kind) of each place below 4.5. The ink shapes that lie side by side are one place,
    measured by its pixel that stands out the most: the glyphs of a word that anti-aliasing leaves without a pixel of
    the text's full colour do not make the word faint, as long as one of them has its colour."""
    width, height, rows = read_png(path)
    inks, found = [], []
    for pixels, around, bounds in shapes(width, height, rows):
        if not around:
            continue
        ground = around.most_common(1)[0][0]
        colours = [rows[y][x] for x, y in pixels]
        ink = strongest(colours, ground)
        kind = "edge" if between_grounds(colours, around) else kind_of(pixels, colours, bounds, ground)
        if kind in ("ink", "speck"):
            inks.append((colours, around, bounds, kind == "speck", ink))
        elif everything and ratio(ink, ground) < READABLE:
            found.append((ratio(ink, ground), bounds, ink, ground, kind))
    for group in join_neighbours([(*bounds, speck, ink) for _, _, bounds, speck, ink in inks]):
        if all(inks[i][3] for i in group):
            continue
        ground = sum((inks[i][1] for i in group if not inks[i][3]), Counter()).most_common(1)[0][0]
        colours = [rgb for i in group for rgb in inks[i][0]]
        ink = strongest(colours, ground)
        if ratio(ink, ground) < READABLE:
            # Where hardly a pixel reaches the strongest, the strokes may be too thin to show their colour at all.
            thin = sum(ratio(rgb, ground) >= 0.95 * ratio(ink, ground) for rgb in colours) < MIN_INK_PIXELS
            left = min(inks[i][2][0] for i in group)
            top = min(inks[i][2][1] for i in group)
            right = max(inks[i][2][0] + inks[i][2][2] for i in group)
            bottom = max(inks[i][2][1] + inks[i][2][3] for i in group)
            bounds = (left, top, right - left, bottom - top)
            found.append((ratio(ink, ground), bounds, ink, ground, "thin" if thin else "ink"))
    return found


def hex_of(rgb):
    return "#%02X%02X%02X" % rgb


def scan(path, everything=False):
    """Prints the places of the picture below 4.5, the weakest first; returns how many lie below 3 and below 4.5."""
    found = sorted(faint_places(path, everything))
    for value, (x, y, w, h), ink, ground, kind in found:
        verdict = "miss" if value < MARK else "text?"
        print(f"{path}: {x},{y},{w},{h}: {value:.2f} ({hex_of(ink)} on {hex_of(ground)}) {kind} {verdict}")
    return sum(value < MARK for value, *_ in found), len(found)


def main(arguments):
    if not arguments or arguments[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if arguments[0] == "--scan":
        everything = "--all" in arguments
        paths = [path for path in arguments[1:] if path != "--all"]
        counts = [scan(path, everything) for path in paths]
        below_mark, below_text = sum(c[0] for c in counts), sum(c[1] for c in counts)
        print(f"{below_mark} places below 3, {below_text - below_mark} from 3 to 4.5, in {len(paths)} pictures")
        return 0
    path, areas = arguments[0], arguments[1:]
    _, _, rows = read_png(path)
    for area in areas:
        x, y, w, h = (int(part) for part in area.split(","))
        ground, ink, value = measure(rows, x, y, w, h)
        print(f"{path}: {area}: {value:.2f} ({hex_of(ink)} on {hex_of(ground)})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Measures contrast on screenshots, as accessibility guidelines define it (1 to 21).

    scripts/contrast.py FILE.png x,y,w,h [x,y,w,h ...]   the ratio of the ink to the ground in each area
    scripts/contrast.py --scan FILE.png [FILE.png ...]    areas whose ink may be too faint to read

In an area the ground is its most frequent colour, and the ink the colour of at least a few pixels that stands out
from it the most, so that the edges that anti-aliasing blurs do not count. Text needs 4.5, a selected tab's mark, an
icon or a check box's border 3. The scan tiles each picture and lists the tiles whose ink lies between 2, below which
a tile mostly holds frames and shading, and 4.5; a person then looks at what they show.
"""

import struct
import sys
import zlib
from collections import Counter

MIN_INK_PIXELS = 3
TILE = (48, 18)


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


def hex_of(rgb):
    return "#%02X%02X%02X" % rgb


def scan(path):
    width, height, rows = read_png(path)
    found = []
    for y in range(0, height - TILE[1] + 1, TILE[1] // 2):
        for x in range(0, width - TILE[0] + 1, TILE[0] // 2):
            ground, ink, value = measure(rows, x, y, *TILE)
            if 2.0 <= value < 4.5:
                found.append((value, x, y, ground, ink))
    for value, x, y, ground, ink in sorted(found)[:40]:
        print(f"{path}: {x},{y},{TILE[0]},{TILE[1]}: {value:.2f} ({hex_of(ink)} on {hex_of(ground)})")
    return len(found)


def main(arguments):
    if not arguments or arguments[0] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if arguments[0] == "--scan":
        total = sum(scan(path) for path in arguments[1:])
        print(f"{total} tiles between 2 and 4.5")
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

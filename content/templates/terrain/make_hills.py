#!/usr/bin/env python3
"""Writes the hills terrain the shipped maps stand in: its heightmap and splat
map (content/textures/terrain/Hills*.png) and its template (Hills.json here).
The middle is flat and a little below the maps' own ground, so their play areas
stay as they are; hills with grass, rock and trees rise around them. Pure
Python; the output is committed. Run from anywhere after changing it."""

import json
import re
import random
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
CONTENT = HERE.parent.parent
sys.path.insert(0, str(CONTENT / "textures"))
from make_textures import Noise, clamp, write_png  # noqa: E402

SIZE = 240.0     # metres along x and z, centred on the map's origin
HEIGHT = 16.0    # metres from black to white
GRID = 129       # heightmap pixels per side
FLAT = 46.0      # half the side of the flat middle, beyond every map's ground
RISE = 36.0      # metres over which the hills come up
BELOW = 0.08     # how far the flat middle lies under the maps' ground


def write_grey16(path, size, values):
    """values: rows of 0..1, top row first."""
    raw = b"".join(b"\0" + b"".join(struct.pack(">H", int(round(clamp(v) * 65535))) for v in row) for row in values)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 16, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


hills = Noise(91, 3)
patches = Noise(93, 6)


def rise(x, z):
    """0 in the flat middle, 1 once the hills are up; x, z in metres from the centre."""
    d = max(abs(x), abs(z)) - FLAT
    t = clamp(d / RISE)
    return t * t * (3 - 2 * t)


def height(x, z):
    s, t = x / SIZE + 0.5, z / SIZE + 0.5
    return rise(x, z) * (0.35 + 0.65 * hills.at(s, t, 3))


def main():
    # Grid point (i, j) stands at x = i * step - SIZE / 2, z = j * step - SIZE / 2; the top row is the far edge.
    step = SIZE / (GRID - 1)
    grid = [[height(i * step - SIZE / 2, j * step - SIZE / 2) for i in range(GRID)] for j in range(GRID)]
    write_grey16(CONTENT / "textures/terrain/HillsHeight.png", GRID, list(reversed(grid)))

    splat_size = 128
    rows = []
    for y in range(splat_size):
        z = (1 - (y + 0.5) / splat_size) * SIZE - SIZE / 2
        row = []
        for xi in range(splat_size):
            x = (xi + 0.5) / splat_size * SIZE - SIZE / 2
            up = rise(x, z)
            slope = abs(height(x + 1, z) - height(x - 1, z)) + abs(height(x, z + 1) - height(x, z - 1))
            rock = clamp((slope * HEIGHT / 2 - 0.35) * 2.5)
            dirt = clamp(1 - up * 4) + clamp((patches.at(x / SIZE + 0.5, z / SIZE + 0.5, 2) - 0.62) * 5)
            dirt = clamp(dirt) * (1 - rock)
            sand = clamp(1 - abs(up - 0.05) * 30) * (1 - dirt) * 0.6
            grass = max(0.0, 1 - rock - dirt - sand)
            row.append(tuple(int(round(clamp(v) * 255)) for v in (grass, dirt, rock, sand)))
        rows.append(row)
    write_png(CONTENT / "textures/terrain/HillsSplat.png", splat_size, splat_size, rows)

    rng = random.Random(97)
    trees = []
    while len(trees) < 160:
        x, z = rng.uniform(-SIZE / 2 + 4, SIZE / 2 - 4), rng.uniform(-SIZE / 2 + 4, SIZE / 2 - 4)
        if rise(x, z) < 0.3 or patches.at(x / SIZE + 0.5, z / SIZE + 0.5, 2) > 0.6:
            continue
        trees.append([round(x + SIZE / 2, 1), round(z + SIZE / 2, 1)])

    template = {
        "name": "Hills",
        "tag": "Concrete",  # shots raise dust and chips
        "position": [-SIZE / 2, -BELOW, -SIZE / 2],
        "components": [
            {"type": "Terrain", "heightmap": "textures/terrain/HillsHeight", "size": [SIZE, HEIGHT, SIZE],
             "splatmap": "textures/terrain/HillsSplat",
             "layers": [{"texture": "textures/terrain/Grass", "tileSize": 6}, {"texture": "textures/terrain/Dirt", "tileSize": 5},
                        {"texture": "textures/terrain/Rock", "tileSize": 8}, {"texture": "textures/terrain/Sand", "tileSize": 6}],
             "grassTexture": "textures/terrain/GrassTuft", "grassPerSquareMetre": 1.5, "grassSize": [0.7, 0.5],
             "detailObjectDensity": 0.6, "detailObjectDistance": 60, "treeDistance": 400, "basemapDistance": 120,
             "trees": trees, "treeHeight": [6, 10]},
            {"type": "TerrainCollider"},
        ],
    }
    text = json.dumps(template, indent=1)
    # One line per tree rather than one per number.
    text = re.sub(r"\[\s+(-?[\d.]+),\s+(-?[\d.]+)\s+\]", r"[\1, \2]", text)
    (HERE / "Hills.json").write_text(text + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the placeholder pictures of offline matches into this folder: the
enemies' skins as small noisy swatches of one colour (skin, shirts, trousers,
camouflage blotches), and the campaign's mission icons as discs under a dark
rim: green for open, grey for locked and gold for completed (the blood overlay
and the hit marker come from content/tools/hud_images.py). Every picture is made here from
a fixed seed, so a rerun writes the same files. Run from anywhere; the output
is committed."""

import random
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def write_png(name, size, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(size)) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
    (HERE / f"{name}.png").write_bytes(png)


def swatch(rng, rgb, spread=18):
    def pixel(_x, _y):
        d = rng.randint(-spread, spread)
        return [max(0, min(255, c + d)) for c in rgb] + [255]
    return pixel


def camo(rng, a, b):
    blotches = [(rng.randrange(16), rng.randrange(16), rng.randint(2, 4)) for _ in range(6)]

    def pixel(x, y):
        inside = any((x - bx) ** 2 + (y - by) ** 2 <= r * r for bx, by, r in blotches)
        return list(b if inside else a) + [255]
    return pixel


def disc(rgb, size=128):
    # Smooth-edged, so the icon stays round when the menu draws it large.
    centre, radius, rim = (size - 1) / 2, size / 2 - 1, size / 20

    def pixel(x, y):
        d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
        alpha = max(0.0, min(1.0, radius - d + 0.5))
        shade = 0.35 if d > radius - rim else 1.0
        return [int(c * shade) for c in rgb] + [int(255 * alpha)]
    return pixel


def main():
    rng = random.Random(11)
    write_png("ZombieSkinGreen", 16, swatch(rng, (110, 140, 90)))
    write_png("ZombieSkinGrey", 16, swatch(rng, (130, 135, 140)))
    write_png("ZombieShirtBrown", 16, swatch(rng, (100, 70, 45), 30))
    write_png("ZombieShirtRed", 16, swatch(rng, (120, 30, 30), 30))
    write_png("ZombieTrousers", 16, swatch(rng, (50, 55, 80), 24))
    write_png("SoldierSkin", 16, swatch(rng, (200, 160, 130), 10))
    write_png("SoldierCamoWood", 16, camo(rng, (85, 100, 60), (55, 45, 30)))
    write_png("SoldierCamoDesert", 16, camo(rng, (190, 170, 120), (140, 110, 70)))
    write_png("SoldierGloves", 16, swatch(rng, (40, 40, 40), 8))
    write_png("MissionOpen", 128, disc((60, 180, 80)))
    write_png("MissionLocked", 128, disc((110, 110, 110)))
    write_png("MissionDone", 128, disc((220, 180, 40)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the placeholder pictures of offline matches into this folder: the
enemies' skins as small noisy swatches of one colour (skin, shirts, trousers,
camouflage blotches), the blood overlay as a red vignette that is clear in the
middle, the hit marker as a white cross, and the campaign's mission icons as
discs: green for open, grey for locked and gold for completed. Every picture is made here from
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


def vignette(x, y):
    dx, dy = (x - 31.5) / 32, (y - 31.5) / 32
    edge = min(1.0, max(0.0, (dx * dx + dy * dy) ** 0.5 - 0.45) * 2.2)
    return [150, 0, 0, int(230 * edge)]


def cross(x, y):
    on = (abs(x - 7.5) < 1 or abs(y - 7.5) < 1) and not (abs(x - 7.5) < 3 and abs(y - 7.5) < 3)
    return [255, 255, 255, 255 if on else 0]


def disc(rgb):
    def pixel(x, y):
        inside = (x - 15.5) ** 2 + (y - 15.5) ** 2 < 15 ** 2
        return list(rgb) + [255 if inside else 0]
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
    write_png("BloodyScreen", 64, vignette)
    write_png("HitMarker", 16, cross)
    write_png("MissionOpen", 32, disc((60, 180, 80)))
    write_png("MissionLocked", 32, disc((110, 110, 110)))
    write_png("MissionDone", 32, disc((220, 180, 40)))


if __name__ == "__main__":
    main()

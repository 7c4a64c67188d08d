#!/usr/bin/env python3
"""Writes the weapon HUD's placeholder pictures into this folder: the crosshair
bars' fill, the slot grid's selection markers, the scope picture (black
with a clear round lens and thin cross lines), the vehicle weapon's cooldown
ring (open at the top, so that its spin shows), the armed vehicles' crosshair
(a thin ring round a dot) and the white fill of the nameplates' health bars,
which take their colour from the health left. Run from anywhere; the output
is committed."""

import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def png(name, width, height, pixel):
    rows = (b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    (HERE / f"{name}.png").write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                                       chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def scope(x, y, size=256):
    cx = cy = (size - 1) / 2
    dx, dy = x - cx, y - cy
    inside = dx * dx + dy * dy < (0.47 * size) ** 2
    on_cross = abs(dx) < 0.75 or abs(dy) < 0.75
    return (0, 0, 0, 255 if not inside or on_cross else 0)


def cooldown(x, y, size=64):
    c = (size - 1) / 2
    dx, dy = x - c, y - c
    r = (dx * dx + dy * dy) ** 0.5
    gap = dy < 0 and abs(dx) < 0.3 * -dy
    return (255, 255, 255, 230 if 0.32 * size < r < 0.46 * size and not gap else 0)


def vehicle_crosshair(x, y, size=64):
    c = (size - 1) / 2
    r = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
    return (255, 255, 255, 220 if 0.40 * size < r < 0.46 * size or r < 0.06 * size else 0)


def marker(colour):
    def pixel(x, y, size=32):
        edge = x < 3 or y < 3 or x >= size - 3 or y >= size - 3
        return (*colour, 255) if edge else (0, 0, 0, 0)
    return pixel


def main():
    png("Crosshair", 4, 4, lambda x, y: (120, 255, 120, 255))
    png("SlotSelected", 32, 32, marker((255, 200, 40)))
    png("SlotNotSelected", 32, 32, marker((90, 90, 90)))
    png("Scope", 256, 256, scope)
    png("Cooldown", 64, 64, cooldown)
    png("HealthBar", 4, 4, lambda x, y: (255, 255, 255, 255))
    png("VehicleCrosshair", 64, 64, vehicle_crosshair)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the small textures of the particle effects (effects/), the terrain
(terrain/) and the skies (sky/) as PNGs next to this script. Pure Python, no
packages; the output is committed. Run from anywhere after changing it."""

import math
import random
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def write_png(path, width, height, rows):
    """rows: height lists of width (r, g, b, a) tuples of 0..255, top row first."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


class Noise:
    """Value noise that tiles over `period` cells, summed over octaves into 0..1."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.values = [[rng.random() for _ in range(period * 8)] for _ in range(period * 8)]

    def cell(self, x, y, period):
        return self.values[y % period][x % period]

    def smooth(self, u, v, period):
        x0, y0 = math.floor(u), math.floor(v)
        fx, fy = u - x0, v - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = self.cell(x0, y0, period) + (self.cell(x0 + 1, y0, period) - self.cell(x0, y0, period)) * fx
        b = self.cell(x0, y0 + 1, period) + (self.cell(x0 + 1, y0 + 1, period) - self.cell(x0, y0 + 1, period)) * fx
        return a + (b - a) * fy

    def at(self, s, t, octaves=4):
        """s, t in 0..1 over the tile."""
        total, weight, amp, period = 0.0, 0.0, 1.0, self.period
        for _ in range(octaves):
            total += self.smooth(s * period, t * period, period) * amp
            weight += amp
            amp *= 0.5
            period *= 2
        return total / weight


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def byte(v):
    return int(round(clamp(v) * 255))


def image(size, shade):
    """shade(s, t) -> (r, g, b, a) in 0..1 for s, t in 0..1 from the top left."""
    return [[tuple(byte(c) for c in shade((x + 0.5) / size, (y + 0.5) / size)) for x in range(size)] for y in range(size)]


def radial(s, t):
    return math.hypot(s - 0.5, t - 0.5) * 2


def flash():
    # A hot centre with four uneven spikes, white to orange.
    def shade(s, t):
        r = radial(s, t)
        angle = math.atan2(t - 0.5, s - 0.5)
        spikes = abs(math.cos(angle * 2)) ** 6 * (1 + 0.3 * math.sin(angle * 5))
        core = clamp(1 - r * 2.2)
        glow = clamp(1 - r) ** 2
        a = clamp(core + glow * 0.6 + spikes * clamp(1 - r) * 0.9)
        heat = clamp(core * 1.5 + 0.3)
        return (1, 0.7 + 0.3 * heat, 0.35 + 0.65 * heat * heat, a)
    return image(64, shade)


def smoke():
    noise = Noise(11, 4)
    def shade(s, t):
        r = radial(s, t)
        n = noise.at(s, t)
        a = clamp((1 - r) * 1.6) * clamp(n * 1.6 - 0.2)
        v = 0.75 + 0.25 * n
        return (v, v, v, a)
    return image(64, shade)


def fire():
    noise = Noise(23, 4)
    def shade(s, t):
        r = radial(s, t)
        n = noise.at(s, t)
        a = clamp((1 - r) * 1.8 * (0.55 + 0.6 * n))
        heat = clamp(1 - r * 1.3 + (n - 0.5) * 0.6)
        return (1, 0.35 + 0.6 * heat, 0.1 + 0.8 * heat ** 3, a)
    return image(64, shade)


def debris():
    # A chip of irregular outline: opaque inside, hard edge.
    noise = Noise(5, 3)
    def shade(s, t):
        r = radial(s, t) + (noise.at(s, t, 2) - 0.5) * 0.7
        v = 0.7 + 0.3 * noise.at(t, s, 3)
        return (v, v, v, 1.0 if r < 0.7 else 0.0)
    return image(32, shade)


def ground(seed, base, vary, speckle, size=128):
    noise, fine = Noise(seed, 4), Noise(seed + 100, 16)
    def shade(s, t):
        n, f = noise.at(s, t), fine.at(s, t, 2)
        k = (n - 0.5) * vary + (f - 0.5) * speckle
        return (clamp(base[0] + k), clamp(base[1] + k), clamp(base[2] + k * 0.8), 1)
    return image(size, shade)


def grass_tuft():
    # Blades from the bottom edge, darker at the root, for crossed-quad grass.
    rng = random.Random(3)
    blades = [(rng.uniform(0.1, 0.9), rng.uniform(-0.25, 0.25), rng.uniform(0.55, 0.95), rng.uniform(0.025, 0.05))
              for _ in range(14)]
    def shade(s, t):
        h = 1 - t  # height above the bottom edge
        for x, lean, top, width in blades:
            if h > top:
                continue
            centre = x + lean * (h / top) ** 2
            w = width * (1 - h / top)
            if abs(s - centre) < w:
                light = 0.45 + 0.55 * h / top
                return (0.28 * light, 0.55 * light, 0.16 * light, 1)
        return (0.2, 0.4, 0.12, 0)
    return image(64, shade)


def sky_clouds(seed, cover):
    """A panorama, longitude across and latitude down, of white clouds with alpha over the sky gradient."""
    noise = Noise(seed, 4)
    width, height = 256, 128
    rows = []
    for y in range(height):
        lat = 0.5 - (y + 0.5) / height  # +0.5 at the zenith
        row = []
        for x in range(width):
            n = noise.at((x + 0.5) / width, (y + 0.5) / height * 0.5 + 0.25)
            band = clamp(1 - abs(lat - 0.12) * 3.5)  # clouds keep off the zenith and below the horizon
            a = clamp((n - (1 - cover)) * 3) * band if lat > -0.02 else 0.0
            v = 0.82 + 0.18 * n
            row.append((byte(v), byte(v), byte(v * 1.02), byte(a)))
        rows.append(row)
    return width, height, rows


# Surfaces of the maps' solid shapes: light grey detail tinted by each shape's colour, laid at a size in
# metres (the shape's material tileSize), so they stay near the colour the map gives them.
def detail(v):
    return (v, v, v, 1)


def concrete():
    # Cast panels a metre wide at a 2 m tile: faint seams, blotches and pores.
    noise, fine = Noise(91, 4), Noise(92, 32)
    def shade(s, t):
        v = 0.86 + (noise.at(s, t) - 0.5) * 0.16 + (fine.at(s, t, 1) - 0.5) * 0.1
        if min(s % 0.5, t % 0.5) < 0.006:
            v -= 0.12
        return detail(v)
    return image(128, shade)


def brick():
    # Eight courses of bricks to the tile, each course shifted by half a brick, in paler mortar.
    noise = Noise(93, 8)
    def shade(s, t):
        row = int(t * 8)
        u = s * 4 + (0.5 if row % 2 else 0)
        bx, by = u % 1, (t * 8) % 1
        if bx < 0.05 or by < 0.12:
            return detail(0.98)
        brick_id = (int(u) % 4) * 8 + row
        return detail(0.78 + 0.08 * ((brick_id * 37) % 5) / 4 + (noise.at(s, t, 2) - 0.5) * 0.1)
    return image(128, shade)


def metal():
    # Sheet panels with ribs and rivets, streaked downwards.
    streak = Noise(94, 16)
    def shade(s, t):
        v = 0.88 + (streak.at(s, t * 0.1, 2) - 0.5) * 0.14
        rib = (s * 4) % 1
        if rib < 0.06:
            v -= 0.14
        elif rib < 0.1:
            v += 0.06
        for cx in (0.125, 0.375, 0.625, 0.875):
            for cy in (0.06, 0.94):
                if math.hypot(s - cx, t - cy) < 0.012:
                    v -= 0.2
        return detail(v)
    return image(128, shade)


def wood():
    # Planks across the tile with grain along them and a dark gap between.
    grain = Noise(95, 8)
    def shade(s, t):
        plank = int(t * 6)
        if (t * 6) % 1 < 0.06:
            return detail(0.55)
        g = grain.at(s * 0.25 + plank * 0.37, t * 3, 3)
        return detail(0.8 + 0.06 * (plank % 3) / 2 + math.sin(g * 30) * 0.05)
    return image(128, shade)


def asphalt():
    fine, coarse = Noise(96, 32), Noise(97, 4)
    def shade(s, t):
        return detail(0.85 + (fine.at(s, t, 1) - 0.5) * 0.3 + (coarse.at(s, t) - 0.5) * 0.1)
    return image(128, shade)


def soil():
    # Bare ground: patches and pebbles.
    noise, fine = Noise(98, 4), Noise(99, 24)
    def shade(s, t):
        f = fine.at(s, t, 1)
        v = 0.84 + (noise.at(s, t) - 0.5) * 0.24 + (f - 0.5) * 0.12
        return detail(v + (0.05 if f > 0.8 else 0))
    return image(128, shade)


def main():
    for name, rows in {"Flash": flash(), "Smoke": smoke(), "Fire": fire(), "Debris": debris()}.items():
        write_png(HERE / "effects" / f"{name}.png", len(rows[0]), len(rows), rows)
    grounds = {
        "Grass": ground(31, (0.3, 0.45, 0.18), 0.22, 0.12),
        "Dirt": ground(41, (0.42, 0.33, 0.22), 0.2, 0.14),
        "Rock": ground(51, (0.48, 0.47, 0.45), 0.3, 0.2),
        "Sand": ground(61, (0.72, 0.65, 0.48), 0.12, 0.1),
        "GrassTuft": grass_tuft(),
    }
    for name, rows in grounds.items():
        write_png(HERE / "terrain" / f"{name}.png", len(rows[0]), len(rows), rows)
    surfaces = {"Concrete": concrete(), "Brick": brick(), "Metal": metal(), "Wood": wood(),
                "Asphalt": asphalt(), "Ground": soil()}
    for name, rows in surfaces.items():
        write_png(HERE / "surfaces" / f"{name}.png", len(rows[0]), len(rows), rows)
    for name, (seed, cover) in {"Clouds": (71, 0.45), "Overcast": (81, 0.8)}.items():
        w, h, rows = sky_clouds(seed, cover)
        write_png(HERE / "sky" / f"{name}.png", w, h, rows)


if __name__ == "__main__":
    main()

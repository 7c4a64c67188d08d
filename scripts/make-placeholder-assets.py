#!/usr/bin/env python3
"""Writes the placeholder art and sounds of the progression content: a coloured
square with its number for each rank badge (content/resources/icons/<level>.png)
and each catalogue weapon (content/resources/GunImage/<name>.png, numbered by
catalogue index), plus short tones for the level-up and the ten streak sounds.
Run from the repository root; the output is committed."""

import colorsys
import json
import math
import struct
import wave
import zlib
from pathlib import Path

CONTENT = Path(__file__).resolve().parent.parent / "content"
SIZE = 64
SCALE = 4  # pixels per font cell

# 3x5 digits, one string of 15 cells each, row by row.
DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111",
}


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                     chunk(b"IEND", b""))


def numbered_square(number, hue):
    r, g, b = (int(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.6, 0.8))
    pixels = [[(r, g, b)] * SIZE for _ in range(SIZE)]
    text = str(number)
    width = len(text) * 4 * SCALE - SCALE
    left, top = (SIZE - width) // 2, (SIZE - 5 * SCALE) // 2
    for i, digit in enumerate(text):
        for cell, on in enumerate(DIGITS[digit]):
            if on != "1":
                continue
            x0, y0 = left + (i * 4 + cell % 3) * SCALE, top + (cell // 3) * SCALE
            for y in range(y0, y0 + SCALE):
                pixels[y][x0:x0 + SCALE] = [(255, 255, 255)] * SCALE
    return pixels


def tone(path, frequency, seconds):
    rate = 8000
    frames = b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * frequency * i / rate)))
                      for i in range(int(rate * seconds)))
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def main():
    for level in range(1, 51):
        png(CONTENT / "resources" / "icons" / f"{level}.png", numbered_square(level, level / 50))
    catalogue = json.loads((CONTENT / "templates" / "GameResources.json").read_text())
    weapons = catalogue["components"][0]["GameWeapons"]
    for index, weapon in enumerate(weapons):
        png(CONTENT / "resources" / "GunImage" / f"{weapon['Name']}.png",
            numbered_square(index, index / max(len(weapons), 1)))
    tone(CONTENT / "sounds" / "LevelUp.wav", 880, 0.5)
    for step in range(1, 11):
        tone(CONTENT / "sounds" / "KillStreak" / f"{step}.wav", 300 + 60 * step, 0.4)


if __name__ == "__main__":
    main()

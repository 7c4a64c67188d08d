#!/usr/bin/env python3
"""Writes the placeholder sounds of a match's end into this folder: the win as
a rising major arpeggio, the loss as a falling minor one and the draw as two
level tones. Every sound is synthesised here, so a rerun writes the same
files. Run from anywhere; the output is committed."""

import math
import struct
import wave
from pathlib import Path

RATE = 11025
HERE = Path(__file__).resolve().parent


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    frames = b"".join(struct.pack("<h", int(12000 * s / peak)) for s in samples)
    with wave.open(str(HERE / f"{name}.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def notes(frequencies, seconds_each):
    n = int(RATE * seconds_each)
    out = []
    for f in frequencies:
        for i in range(n):
            fade = min(1.0, i / (0.02 * RATE), (n - i) / (0.1 * RATE))
            out.append(fade * (math.sin(2 * math.pi * f * i / RATE) + 0.3 * math.sin(4 * math.pi * f * i / RATE)))
    return out


write("Win", notes([523.25, 659.25, 783.99, 1046.5], 0.18))
write("Lose", notes([440.0, 349.23, 293.66, 220.0], 0.22))
write("Draw", notes([392.0, 392.0], 0.25))

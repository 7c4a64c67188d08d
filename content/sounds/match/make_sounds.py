#!/usr/bin/env python3
"""Writes the placeholder sounds of a match's end into this folder: the win as
a rising major arpeggio, the loss as a falling minor one and the draw as two
level tones. Every sound is synthesised here, so a rerun writes the same
files. Run from anywhere; the output is committed."""

import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # leaves the weapons' folder as it is
sys.path.insert(0, str(HERE.parent / "weapons"))
import make_sounds as synth  # noqa: E402  the weapons' writer

synth.HERE = HERE
RATE = synth.RATE


def notes(frequencies, seconds_each):
    n = int(RATE * seconds_each)
    out = []
    for f in frequencies:
        for i in range(n):
            fade = min(1.0, i / (0.02 * RATE), (n - i) / (0.1 * RATE))
            out.append(fade * (math.sin(2 * math.pi * f * i / RATE) + 0.3 * math.sin(4 * math.pi * f * i / RATE)))
    return out


synth.write("Win", notes([523.25, 659.25, 783.99, 1046.5], 0.18))
synth.write("Lose", notes([440.0, 349.23, 293.66, 220.0], 0.22))
synth.write("Draw", notes([392.0, 392.0], 0.25))

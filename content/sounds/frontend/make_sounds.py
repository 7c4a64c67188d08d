#!/usr/bin/env python3
"""Writes the title's two placeholder tunes into this folder: slow pads over
a plucked arpeggio, one in a minor and one in a major key, each an eight-second
loop. Synthesised here, with no randomness, so a rerun writes the same files.
Run from anywhere; the output is committed."""

import math
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # leaves the weapons' folder as it is
sys.path.insert(0, str(HERE.parent / "weapons"))
import make_sounds as synth  # noqa: E402  the weapons' writer

synth.HERE = HERE
RATE = synth.RATE
BAR = 2.0  # seconds


def tune(chords):
    """One bar per chord: a soft pad of the chord and its notes plucked in eighths."""
    n_bar = int(RATE * BAR)
    out = []
    for notes in chords:
        arpeggio = list(notes) + [notes[1] * 2]
        step = n_bar // 8
        for i in range(n_bar):
            t = i / RATE
            pad = sum(math.sin(2 * math.pi * hz * t) for hz in notes) / len(notes)
            swell = math.sin(math.pi * i / n_bar)
            k = i % step
            pluck_hz = arpeggio[(i // step) % len(arpeggio)] * 2
            pluck = math.exp(-8 * k / step) * math.sin(2 * math.pi * pluck_hz * k / RATE)
            out.append(0.35 * swell * pad + 0.3 * pluck)
    return out


def main():
    # A minor: A minor, F, D minor, E; C major: C, G, A minor, F.
    synth.write("TitleTheme1", tune([(220.0, 261.6, 329.6), (174.6, 220.0, 261.6), (146.8, 174.6, 220.0), (164.8, 207.7, 246.9)]))
    synth.write("TitleTheme2", tune([(261.6, 329.6, 392.0), (196.0, 246.9, 293.7), (220.0, 261.6, 329.6), (174.6, 220.0, 261.6)]))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the placeholder sounds of offline matches into this
folder: zombie groans as wobbling low sawtooth tones under breathy noise,
bites and blows as short noise thumps, soldiers' shouts as buzzy tones that
glide, hurt cries as falling tones, the wave horn as a rising chord, the wave
music as a drum-and-bass loop, the pick-up as a bright two-note chime, the win
as a bright major chord and the loss as a slow falling tone.
Every sound is synthesised here from a fixed seed, so a rerun writes the same
files. Run from anywhere; the output is committed."""

import math
import random
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # leaves the weapons' folder as it is
sys.path.insert(0, str(HERE.parent / "weapons"))
import make_sounds as synth  # noqa: E402  the weapons' writer

synth.HERE = HERE
RATE = synth.RATE


def envelope(i, n, attack=0.05, release=0.3):
    t = i / n
    if t < attack:
        return t / attack
    if t > 1 - release:
        return max(0.0, (1 - t) / release)
    return 1.0


def groan(rng, seconds, base_hz, wobble_hz):
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        hz = base_hz * (1 + 0.08 * math.sin(2 * math.pi * wobble_hz * t)) * (1 - 0.2 * i / n)
        phase = (phase + hz / RATE) % 1.0
        saw = 2 * phase - 1
        out.append(envelope(i, n, 0.15, 0.4) * (0.7 * saw + 0.3 * rng.uniform(-1, 1)))
    return out


def thump(rng, seconds, hz):
    n = int(RATE * seconds)
    return [math.exp(-12 * i / n) * (0.6 * math.sin(2 * math.pi * hz * i / RATE) + 0.4 * rng.uniform(-1, 1))
            for i in range(n)]


def glide(seconds, start_hz, end_hz, buzz):
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        hz = start_hz + (end_hz - start_hz) * i / n
        phase = (phase + hz / RATE) % 1.0
        tone = 1.0 if phase < 0.5 else -1.0
        out.append(envelope(i, n, 0.05, 0.35) * (buzz * tone + (1 - buzz) * math.sin(2 * math.pi * phase)))
    return out


def chord(seconds, notes):
    n = int(RATE * seconds)
    return [envelope(i, n, 0.2, 0.3) * sum(math.sin(2 * math.pi * hz * (1 + 0.1 * i / n) * i / RATE) for hz in notes)
            for i in range(n)]


def music(rng, seconds, bass_hz):
    n = int(RATE * seconds)
    beat = RATE // 2
    out = []
    for i in range(n):
        k = i % beat
        drum = math.exp(-30 * k / beat) * math.sin(2 * math.pi * 60 * k / RATE)
        hat = (0.2 * rng.uniform(-1, 1) * math.exp(-60 * ((i + beat // 2) % beat) / beat))
        step = (i // beat) % 4
        bass = 0.4 * math.sin(2 * math.pi * bass_hz * (1, 1.5, 1.2, 1.5)[step] * i / RATE)
        out.append(drum + hat + bass)
    return out


def chime(seconds):
    n = int(RATE * seconds)
    half = n // 2
    return [math.exp(-6 * (i % half) / half) * math.sin(2 * math.pi * (880 if i < half else 1320) * i / RATE)
            for i in range(n)]


def main():
    rng = random.Random(7)
    synth.write("ZombieGroan1", groan(rng, 1.0, 90, 5))
    synth.write("ZombieGroan2", groan(rng, 1.2, 70, 3))
    synth.write("ZombieBite", thump(rng, 0.25, 120))
    synth.write("ZombieHurt", glide(0.4, 260, 110, 0.3))
    synth.write("SoldierShout1", glide(0.6, 180, 240, 0.6))
    synth.write("SoldierShout2", glide(0.5, 220, 160, 0.6))
    synth.write("SoldierStrike", thump(rng, 0.2, 200))
    synth.write("SoldierHurt", glide(0.35, 300, 150, 0.5))
    synth.write("WaveStart", chord(1.2, (220, 277, 330)))
    synth.write("WaveMusic1", music(rng, 4.0, 55))
    synth.write("WaveMusic2", music(rng, 4.0, 65))
    synth.write("PickUp", chime(0.4))
    synth.write("Win", chord(1.5, (262, 330, 392, 523)))
    synth.write("Lose", glide(1.5, 220, 90, 0.2))


if __name__ == "__main__":
    main()

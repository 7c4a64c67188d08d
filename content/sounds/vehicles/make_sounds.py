#!/usr/bin/env python3
"""Writes the vehicles' placeholder sounds into this folder: engines as buzzing harmonics that loop
cleanly, start-ups as rising ones, skids and brakes as filtered noise, the crash as a noise burst over a
thump and the rotor as chopped low noise. Every sound is synthesised from a fixed seed with the weapons'
helpers, so a rerun writes the same files. Run from anywhere; the output is committed."""

import math
import random
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # leaves the weapons' folder as it is
sys.path.insert(0, str(HERE.parent / "weapons"))
import make_sounds as synth  # noqa: E402  the weapons' writer, filters and noise

synth.HERE = HERE
RATE = synth.RATE


def engine(seconds, hz, rise=0.0):
    """Harmonics of a firing frequency; whole cycles, so that a loop has no click."""
    out, phase = [], 0.0
    for i in range(int(RATE * seconds)):
        f = hz * (1 + rise * i / RATE / seconds)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase + 0.5))
    return out


def chop(rng, seconds, beats_per_second, darkness):
    body = synth.lowpass(synth.noise(rng, seconds), darkness)
    return [s * (0.3 + 0.7 * abs(math.sin(math.pi * beats_per_second * i / RATE))) for i, s in enumerate(body)]


def burst(rng, seconds, decay, thump_hz):
    body = synth.lowpass(synth.noise(rng, seconds), 0.4)
    return [(s + 0.8 * math.sin(2 * math.pi * thump_hz * i / RATE)) * math.exp(-i / RATE * decay)
            for i, s in enumerate(body)]


def main():
    rng = random.Random(9)
    synth.write("Engine", engine(1.0, 55))
    synth.write("EngineStart", [s * min(1, i / (RATE * 0.2)) for i, s in enumerate(engine(0.8, 30, 1.0))])
    synth.write("Brake", synth.lowpass(synth.noise(rng, 1.0), 0.7))
    skid = synth.lowpass(synth.noise(rng, 1.0), 0.5)
    synth.write("Skid", [s * (0.8 + 0.2 * math.sin(2 * math.pi * 7 * i / RATE)) for i, s in enumerate(skid)])
    synth.write("Crash", burst(rng, 0.7, 6, 50))
    synth.write("TankIdle", engine(1.0, 30))
    synth.write("TankRunning", chop(rng, 1.0, 12, 0.2))
    synth.write("TankStart", engine(1.2, 18, 0.8))
    synth.write("Rotor", chop(rng, 1.0, 8, 0.1))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the vehicles' placeholder sounds into this folder: engines as buzzing harmonics that loop
cleanly, start-ups as rising ones, skids and brakes as filtered noise, the crash as a noise burst over a
thump and the rotor as chopped low noise. Every sound is synthesised here from a fixed seed, so a rerun
writes the same files. Run from anywhere; the output is committed."""

import math
import random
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


def lowpass(samples, amount):
    out, last = [], 0.0
    for s in samples:
        last += amount * (s - last)
        out.append(last)
    return out


def noise(rng, seconds):
    return [rng.uniform(-1, 1) for _ in range(int(RATE * seconds))]


def engine(seconds, hz, rise=0.0):
    """Harmonics of a firing frequency; whole cycles, so that a loop has no click."""
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = hz * (1 + rise * t / seconds)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase + 0.5))
    return out


def chop(rng, seconds, beats_per_second, darkness):
    body = lowpass(noise(rng, seconds), darkness)
    return [s * (0.3 + 0.7 * abs(math.sin(math.pi * beats_per_second * i / RATE))) for i, s in enumerate(body)]


def burst(rng, seconds, decay, thump_hz):
    body = lowpass(noise(rng, seconds), 0.4)
    return [(s + 0.8 * math.sin(2 * math.pi * thump_hz * i / RATE)) * math.exp(-i / RATE * decay)
            for i, s in enumerate(body)]


def main():
    rng = random.Random(9)
    write("Engine", engine(1.0, 55))
    write("EngineStart", [s * min(1, i / (RATE * 0.2)) for i, s in enumerate(engine(0.8, 30, 1.0))])
    write("Brake", lowpass(noise(rng, 1.0), 0.7))
    write("Skid", [s * (0.8 + 0.2 * math.sin(2 * math.pi * 7 * i / RATE)) for i, s in enumerate(lowpass(noise(rng, 1.0), 0.5))])
    write("Crash", burst(rng, 0.7, 6, 50))
    write("TankIdle", engine(1.0, 30))
    write("TankRunning", chop(rng, 1.0, 12, 0.2))
    write("TankStart", engine(1.2, 18, 0.8))
    write("Rotor", chop(rng, 1.0, 8, 0.1))


if __name__ == "__main__":
    main()

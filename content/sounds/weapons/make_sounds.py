#!/usr/bin/env python3
"""Writes the weapons' placeholder sounds into this folder: shots as noise
bursts with a fast decay over a low thump, reloads as metallic clicks, swings
as swelling filtered noise and the explosion as a long low rumble. Every sound
is synthesised here from a fixed seed, so a rerun writes the same files.
Run from anywhere; the output is committed."""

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


def shot(rng, seconds, decay, thump_hz, darkness):
    body = lowpass(noise(rng, seconds), darkness)
    out = []
    for i, s in enumerate(body):
        t = i / RATE
        out.append((s + 0.6 * math.sin(2 * math.pi * thump_hz * t)) * math.exp(-t * decay))
    return out


def clicks(rng, seconds, times, pitch):
    out = [0.0] * int(RATE * seconds)
    for start in times:
        for i in range(int(RATE * 0.03)):
            j = int(start * RATE) + i
            if j < len(out):
                t = i / RATE
                out[j] += (rng.uniform(-1, 1) * 0.5 + math.sin(2 * math.pi * pitch * t)) * math.exp(-t * 160)
    return out


def swing(rng, seconds, brightness):
    body = lowpass(noise(rng, seconds), brightness)
    n = len(body)
    return [s * math.sin(math.pi * i / n) ** 2 for i, s in enumerate(body)]


def main():
    rng = random.Random(6)
    write("PistolFire", shot(rng, 0.25, 28, 110, 0.5))
    write("SMGFire", shot(rng, 0.12, 45, 140, 0.6))
    write("SniperFire", shot(rng, 0.6, 9, 70, 0.35))
    write("ShotgunFire", shot(rng, 0.45, 12, 60, 0.3))
    write("LauncherFire", shot(rng, 0.3, 18, 45, 0.15))
    write("PistolReload", clicks(rng, 0.6, [0.05, 0.45], 1800))
    write("RifleReload", clicks(rng, 0.9, [0.05, 0.4, 0.75], 1500))
    write("ShotgunReload", clicks(rng, 0.5, [0.05, 0.3], 700))
    write("LauncherReload", clicks(rng, 0.4, [0.05, 0.25], 500))
    write("KnifeSwing", swing(rng, 0.2, 0.35))
    write("GrenadeThrow", swing(rng, 0.3, 0.15))
    write("TakeIn", clicks(rng, 0.15, [0.02], 1200))
    write("Explosion", shot(rng, 1.2, 3.5, 35, 0.08))


if __name__ == "__main__":
    main()

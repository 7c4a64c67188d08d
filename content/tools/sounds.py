#!/usr/bin/env python3
"""Synthesises the game's sounds with sox (noise, tones, envelopes, filters) and espeak-ng (the
voices): each gun's shot, the reloads, the knife, explosions, footsteps (the zombies' heavier ones
too), hits, engines, the cries of zombies and soldiers and the kill-streak announcements.

    python3 content/tools/sounds.py [sounds/impacts/Metal ...]

Each sound keeps the length of the file it replaces, since the game times some things by them;
the voices take as long as their words.
Mono, 11025 Hz, 16 bit: small and enough for these sounds.
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RATE = "11025"


def sox(*args):
    subprocess.run(["sox", *args], check=True)


def length(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True)
    return float(out.stdout)


def noise(out, seconds, colour="whitenoise", *effects):
    sox("-n", "-r", RATE, "-c", "1", "-b", "16", out, "synth", str(seconds), colour, *effects)


def decaying(path, seconds, tau, tone=None, seed=1):
    """Noise (or a falling tone from `tone` Hz) under an envelope that dies away with time constant tau."""
    rng = random.Random(seed)
    rate = int(RATE)
    frames = bytearray()
    phase = 0.0
    for i in range(int(seconds * rate)):
        t = i / rate
        env = math.exp(-t / tau) * min(1.0, t / 0.002)
        if tone:
            phase += 2 * math.pi * tone * (1 - 0.5 * t / seconds) / rate
            v = math.sin(phase)
        else:
            v = rng.uniform(-1, 1)
        frames += struct.pack("<h", int(v * env * 30000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def shot(out, seconds, low, high, decay, body=0.0, crack=1.0):
    """A gunshot: a burst of filtered noise that dies away fast, a low thump under it; `decay` is the
    part of the sound the report rings for."""
    with tempfile.TemporaryDirectory() as tmp:
        a, b, c = os.path.join(tmp, "a.wav"), os.path.join(tmp, "b.wav"), os.path.join(tmp, "c.wav")
        decaying(a, seconds, seconds * decay / 4)
        sox(a, c, "sinc", f"{low}-{high}", "vol", str(crack))
        decaying(b, seconds, seconds * decay / 3, tone=70)
        sox("-m", c, "-v", str(body), b, out, "norm", "-1")


def click(out, seconds, clicks, low=1500, high=5000):
    """Mechanical clicks (magazines, bolts, slides): short noise ticks spread over the sound."""
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, at in enumerate(clicks):
            p = os.path.join(tmp, f"c{i}.wav")
            noise(p, 0.04, "whitenoise", "sinc", f"{low}-{high}", "fade", "p", "0", "0.04", "0.035", "pad", str(at))
            parts.append(p)
        base = os.path.join(tmp, "base.wav")
        sox("-n", "-r", RATE, "-c", "1", "-b", "16", base, "trim", "0", str(seconds))
        sox("-m", base, *parts, out, "norm", "-3")


def speak(out, words, pitch=50, speed=150, voice="en", effects=()):
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "v.wav")
        subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", raw, words], check=True)
        sox(raw, "-r", RATE, "-c", "1", "-b", "16", out, *effects, "norm", "-1")


def fit(path, seconds):
    """Trims or pads the sound to `seconds`, fading its end."""
    tmp = path + ".fit.wav"
    have = length(path)
    if abs(have - seconds) < 0.001:
        return
    if have > seconds:
        sox(path, tmp, "trim", "0", f"{seconds:.4f}", "fade", "t", "0", f"{seconds:.4f}", f"{min(0.05, seconds / 4):.4f}")
    else:
        sox(path, tmp, "pad", "0", f"{seconds - have:.4f}")
    os.replace(tmp, path)


def make(rel, build, keep_length=True):
    path = os.path.join(CONTENT, rel + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    seconds = length(path) if os.path.exists(path) else None
    build(path, seconds or 1.0)
    tmp = path + ".norm.wav"
    sox(path, tmp, "norm", "-2")
    os.replace(tmp, path)
    if seconds and keep_length:
        fit(path, seconds)
    print("wrote", rel)


def groan(out, seconds, base, pitch_to, grit):
    noise(out, seconds, "brownnoise", "vol", "0.4", "sinc", "80-900", "tremolo", "6", "60", "bend", f"0,{pitch_to},{seconds * 0.8}",
          "overdrive", str(grit), "fade", "q", "0.1", str(seconds), "0.3", "pitch", str(base))


def ring(out, seconds, tones, tau, noise_band=None, noise_vol=0.5):
    """Struck-object ring: decaying sines at `tones` Hz (metal, wood), with an optional noise tick."""
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, hz in enumerate(tones):
            p = os.path.join(tmp, f"t{i}.wav")
            decaying(p, seconds, tau / (1 + i * 0.5), tone=hz, seed=i + 3)
            parts.append(p)
        if noise_band:
            n = os.path.join(tmp, "n.wav")
            decaying(n, seconds, min(tau, 0.02))
            b = os.path.join(tmp, "nb.wav")
            sox(n, b, "sinc", noise_band, "vol", str(noise_vol))
            parts.append(b)
        if len(parts) == 1:
            sox(parts[0], out)
        else:
            sox("-m", *parts, out)


def crunch(out, seconds, band, grains, tau=0.03, seed=5):
    """Gritty steps and hits (dirt, gravel, grass): bursts of band-passed noise close together."""
    rng = random.Random(seed)
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i in range(grains):
            p = os.path.join(tmp, f"g{i}.wav")
            at = rng.uniform(0, seconds * 0.35)
            decaying(p, seconds - at, tau * rng.uniform(0.6, 1.4), seed=seed * 31 + i)
            q = os.path.join(tmp, f"h{i}.wav")
            sox(p, q, "sinc", band, "vol", str(rng.uniform(0.5, 1.0)), "pad", f"{at:.4f}")
            parts.append(q)
        sox("-m", *parts, out, "trim", "0", str(seconds))


def step(out, seconds, surface, seed):
    """One footstep on a surface: the heel's thud and what the surface adds."""
    with tempfile.TemporaryDirectory() as tmp:
        thud, top = os.path.join(tmp, "thud.wav"), os.path.join(tmp, "top.wav")
        decaying(thud, seconds, 0.025, tone=90 + seed * 7, seed=seed)
        if surface == "Concrete":
            crunch(top, seconds, "400-3500", 3, 0.012, seed)
        elif surface == "Metal":
            ring(top, seconds, [620 + seed * 40, 1330 + seed * 60, 2450], 0.08, "1500-5400", 0.6)
        elif surface == "Wood":
            ring(top, seconds, [210 + seed * 15, 470 + seed * 20], 0.04, "300-2500", 0.7)
        elif surface == "Dirt":
            crunch(top, seconds, "300-4000", 7, 0.02, seed)
        else:  # grass: a soft swish of leaves under the foot
            crunch(top, seconds, "1500-5400", 9, 0.03, seed)
        sox("-m", "-v", "0.8", thud, top, out, "fade", "t", "0.003", str(seconds), str(seconds * 0.5))


def heavy_step(out, seconds, seed):
    """A zombie's footfall: the deep thud of a dead weight landing and the scrape of a dragged sole."""
    with tempfile.TemporaryDirectory() as tmp:
        thud, scrape = os.path.join(tmp, "thud.wav"), os.path.join(tmp, "scrape.wav")
        decaying(thud, seconds, 0.07, tone=52 + seed * 6, seed=seed)
        noise(scrape, seconds, "brownnoise", "sinc", "150-1600", "vol", "0.35", "fade", "q", "0.03", str(seconds),
              str(seconds * 0.7))
        sox("-m", thud, scrape, out, "fade", "t", "0.002", str(seconds), str(seconds * 0.4))


def impact(out, seconds, surface):
    """A bullet striking a surface: a sharp crack and how the surface answers."""
    with tempfile.TemporaryDirectory() as tmp:
        crack, body = os.path.join(tmp, "crack.wav"), os.path.join(tmp, "body.wav")
        decaying(crack, seconds, 0.006, seed=11)
        if surface == "Concrete":
            crunch(body, seconds, "300-5000", 10, 0.025, 12)
        elif surface == "Metal":
            # the clang and the whine of a ricochet
            ring(body, seconds, [1150, 1870, 3300], seconds / 3, "2000-5400", 0.4)
        elif surface == "Wood":
            ring(body, seconds, [240, 520, 900], 0.05, "400-3000", 0.8)
        elif surface == "Dirt":
            crunch(body, seconds, "150-2500", 14, 0.04, 13)
        else:
            crunch(body, seconds, "800-5400", 12, 0.05, 14)
        sox("-m", crack, body, out)


def beat(out, seconds, bpm, notes):
    """A loop of drums and a bass line, `notes` the bass's Hz per beat; its length a whole number of bars,
    so it repeats without a seam."""
    rate = int(RATE)
    n = int(seconds * rate)
    rng = random.Random(7)
    frames = [0.0] * n
    beat_len = 60.0 / bpm
    beats = int(round(seconds / beat_len))
    for b in range(beats):
        start = int(b * beat_len * rate)
        hz = notes[b % len(notes)]
        for i in range(int(beat_len * rate)):
            if start + i >= n:
                break
            t = i / rate
            kick = math.sin(2 * math.pi * (55 + 90 * math.exp(-t * 30)) * t) * math.exp(-t * 9) if b % 2 == 0 else 0.0
            snare = rng.uniform(-1, 1) * math.exp(-t * 18) * 0.6 if b % 2 == 1 else 0.0
            hat = rng.uniform(-1, 1) * math.exp(-((t - beat_len / 2) % beat_len) * 60) * 0.15
            bass = (2 * ((hz * t) % 1.0) - 1) * 0.35 * min(1.0, t / 0.01) * math.exp(-t * 2)
            frames[start + i] += kick * 0.9 + snare + hat + bass
    data = bytearray()
    for v in frames:
        data += struct.pack("<h", int(max(-1.0, min(1.0, v * 0.6)) * 30000))
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(data))


SURFACES = ["Concrete", "Metal", "Wood", "Dirt", "Grass"]

SOUNDS = {
    "sounds/weapons/PistolFire": lambda o, s: shot(o, s, 300, 4500, 0.9, 0.4),
    "sounds/weapons/SMGFire": lambda o, s: shot(o, s, 400, 5000, 0.95, 0.3),
    "sounds/weapons/ShotgunFire": lambda o, s: shot(o, s, 150, 3000, 0.85, 0.9),
    "sounds/weapons/SniperFire": lambda o, s: shot(o, s, 200, 5000, 0.8, 0.8),
    "sounds/weapons/LauncherFire": lambda o, s: shot(o, s, 80, 1200, 0.7, 1.0, 0.6),
    "sounds/weapons/Explosion": lambda o, s: shot(o, s, 30, 900, 0.6, 1.0, 1.0),
    "sounds/weapons/KnifeSwing": lambda o, s: noise(o, s, "pinknoise", "sinc", "1500-5400", "fade", "q", str(s * 0.4),
                                                    str(s), str(s * 0.5)),
    "sounds/weapons/GrenadeThrow": lambda o, s: noise(o, s, "pinknoise", "sinc", "600-3000", "fade", "q", str(s * 0.3),
                                                      str(s), str(s * 0.6)),
    "sounds/weapons/PistolReload": lambda o, s: click(o, s, [0.1, s * 0.55, s * 0.8]),
    "sounds/weapons/RifleReload": lambda o, s: click(o, s, [0.15, s * 0.35, s * 0.6, s * 0.8], 1000, 4000),
    "sounds/weapons/ShotgunReload": lambda o, s: click(o, s, [s * i / 5 for i in range(1, 5)], 800, 3500),
    "sounds/weapons/LauncherReload": lambda o, s: click(o, s, [0.2, s * 0.5, s * 0.85], 500, 2500),
    "sounds/weapons/TakeIn": lambda o, s: click(o, s, [0.02, s * 0.5], 1200, 4000),
    "sounds/impacts/BodyHit": lambda o, s: noise(o, s, "brownnoise", "sinc", "60-700", "fade", "p", "0", str(s), str(s * 0.8)),
    "sounds/impacts/VehicleHit": lambda o, s: noise(o, s, "whitenoise", "sinc", "1500-5400", "fade", "p", "0", str(s),
                                                    str(s * 0.9), "echo", "0.8", "0.6", "12", "0.4"),
    "templates/player/sounds/Footstep1": lambda o, s: noise(o, s, "brownnoise", "sinc", "100-1500", "fade", "p", "0.005",
                                                            str(s), str(s * 0.85)),
    "templates/player/sounds/Footstep2": lambda o, s: noise(o, s, "pinknoise", "sinc", "150-2200", "fade", "p", "0.005",
                                                            str(s), str(s * 0.85)),
    "sounds/vehicles/Engine": lambda o, s: sox("-n", "-r", RATE, "-c", "1", "-b", "16", o, "synth", str(s), "sawtooth", "48",
                                               "synth", str(s), "square", "amod", "24", "lowpass", "500", "overdrive", "8"),
    "sounds/vehicles/TankIdle": lambda o, s: sox("-n", "-r", RATE, "-c", "1", "-b", "16", o, "synth", str(s), "sawtooth",
                                                 "32", "synth", str(s), "square", "amod", "16", "lowpass", "350", "overdrive", "12"),
    "sounds/vehicles/TankRunning": lambda o, s: sox("-n", "-r", RATE, "-c", "1", "-b", "16", o, "synth", str(s), "sawtooth",
                                                    "44", "synth", str(s), "square", "amod", "22", "lowpass", "450",
                                                    "overdrive", "14"),
    "sounds/vehicles/Rotor": lambda o, s: noise(o, s, "brownnoise", "sinc", "40-600", "tremolo", "11", "90"),
    "sounds/offline/ZombieGroan1": lambda o, s: groan(o, s, -300, -200, 20),
    "sounds/offline/ZombieGroan2": lambda o, s: groan(o, s, -500, 150, 25),
    "sounds/offline/ZombieHurt": lambda o, s: groan(o, s, 200, 300, 30),
    "sounds/offline/ZombieBite": lambda o, s: click(o, s, [0.02, s * 0.3], 300, 2000),
    "sounds/offline/SoldierShout1": lambda o, s: speak(o, "Contact!", 35, 170, "en", ("overdrive", "5")),
    "sounds/offline/SoldierShout2": lambda o, s: speak(o, "Over there!", 30, 170, "en", ("overdrive", "5")),
    "sounds/offline/SoldierHurt": lambda o, s: speak(o, "Agh!", 25, 160),
    "sounds/offline/WaveMusic1": lambda o, s: beat(o, s, 120, [55, 55, 65.4, 49]),
    "sounds/offline/WaveMusic2": lambda o, s: beat(o, s, 150, [49, 58.3, 49, 73.4]),
    "sounds/ui/Click": lambda o, s: ring(o, 0.06, [2200], 0.008, "2000-5400", 0.5),
    "sounds/weapons/FlashlightSwitch": lambda o, s: click(o, 0.12, [0.0, 0.06], 2500, 5400),
    "sounds/match/Start1": lambda o, s: speak(o, "Go, go, go!", 40, 175, "en", ("overdrive", "6", "sinc", "300-3400")),
    "sounds/match/Start2": lambda o, s: speak(o, "Move out!", 35, 165, "en", ("overdrive", "6", "sinc", "300-3400")),
    "sounds/match/Start3": lambda o, s: speak(o, "Lock and load!", 30, 160, "en", ("overdrive", "6", "sinc", "300-3400")),
}
for _surface in SURFACES:
    SOUNDS[f"sounds/impacts/{_surface}"] = lambda o, s, k=_surface: impact(o, 0.35 if k == "Metal" else 0.2, k)
    for _i in (1, 2):
        SOUNDS[f"sounds/steps/{_surface}{_i}"] = lambda o, s, k=_surface, i=_i: step(o, 0.18, k, i)
ZOMBIE_STEPS = [f"sounds/offline/ZombieStep{i}" for i in (1, 2)]
for _i, _rel in enumerate(ZOMBIE_STEPS, 1):
    SOUNDS[_rel] = lambda o, s, i=_i: heavy_step(o, 0.32, i)
# New sounds have no older file whose length they must keep; the loops keep theirs.
FREE_LENGTH = {"sounds/ui/Click", "sounds/weapons/FlashlightSwitch", "sounds/match/Start1", "sounds/match/Start2", "sounds/match/Start3"} | \
    {f"sounds/impacts/{k}" for k in SURFACES} | {f"sounds/steps/{k}{i}" for k in SURFACES for i in (1, 2)} | set(ZOMBIE_STEPS)
VOICES = {"sounds/offline/SoldierShout1", "sounds/offline/SoldierShout2", "sounds/offline/SoldierHurt"} | FREE_LENGTH
STREAKS = ["Kill", "Double kill", "Triple kill", "Multi kill", "Rampage", "Killing spree", "Dominating",
           "Unstoppable", "Mega kill", "Godlike"]


def main():
    only = set(sys.argv[1:])
    for rel, build in SOUNDS.items():
        if only and rel not in only:
            continue
        make(rel, build, rel not in VOICES)
    for i, words in enumerate(STREAKS, 1):
        if only:
            break
        make(f"sounds/KillStreak/{i}", lambda o, s, w=words: speak(o, w, 30, 140, "en", ("bass", "+6", "reverb", "30")), False)


main()

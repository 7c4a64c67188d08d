#!/usr/bin/env python3
"""Draws the HUD's pictures with ImageMagick, in the rank badges' and weapon icons' style (flat
fills under a dark outline): the hit marker, the blood over the view of a hurt player, the scope,
the spinning reload ring, the armed vehicles' crosshair, the touch controls' buttons and stick, and the
menus' padlock and tick.

    python3 content/tools/hud_images.py

Writes content/textures/offline/HitMarker.png and BloodyScreen.png, and content/textures/hud/Scope.png,
Cooldown.png, VehicleCrosshair.png, TouchButton.png, TouchStick.png, TouchKnob.png, Padlock.png and Tick.png.
"""

import math
import os
import random
import subprocess

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUTLINE = "#1c1c1c"
LIGHT = "#f4f4ee"


def draw(rel, size, *commands, base="xc:none", after=()):
    out = os.path.join(CONTENT, "textures", rel + ".png")
    subprocess.run(["convert", "-size", f"{size}x{size}", base, *commands, *after, out], check=True)
    print("wrote textures/" + rel + ".png")


def strokes(lines, width, colour):
    out = ["-fill", "none", "-stroke", colour, "-strokewidth", str(width)]
    for line in lines:
        out += ["-draw", "line %s,%s %s,%s" % line]
    return out


def hit_marker():
    # Four short slashes round the middle, pointing at it, light over a dark edge.
    c, a, b = 32, 9, 24
    lines = [(c - b, c - b, c - a, c - a), (c + a, c - a, c + b, c - b), (c - b, c + b, c - a, c + a), (c + a, c + a, c + b, c + b)]
    draw("offline/HitMarker", 64, *strokes(lines, 9, OUTLINE), *strokes(lines, 4, LIGHT))


def bloody_screen():
    # Red at the edges thinning to nothing in the middle, with splashes and runs along the border.
    rng = random.Random(4)
    size = 256
    blots = ["-fill", "#8a0d0dd0", "-stroke", "none"]
    for _ in range(34):
        side = rng.randrange(4)
        t = rng.uniform(0, size)
        depth = rng.uniform(0, 34)
        x, y = [(t, depth), (t, size - depth), (depth, t), (size - depth, t)][side]
        r = rng.uniform(5, 18)
        blots += ["-draw", f"circle {x:.1f},{y:.1f} {x + r:.1f},{y:.1f}"]
    for _ in range(10):
        x = rng.uniform(10, size - 10)
        length = rng.uniform(20, 60)
        blots += ["-draw", f"roundrectangle {x:.1f},0 {x + rng.uniform(3, 6):.1f},{length:.1f} 3,3"]
    vignette = ["(", "-size", f"{size}x{size}", "radial-gradient:none-#7a0a0a", ")", "-compose", "over", "-composite"]
    draw("offline/BloodyScreen", size, *vignette, *blots, "-blur", "0x1.2")


def scope():
    # Black round the lens (the lens clear); in it a thin cross with ranging dots, thick posts from the
    # rim and a darker ring at the rim.
    size, c = 512, 256
    r = 0.47 * size
    dots = []
    for i in range(1, 6):
        d = i * 20
        for x, y in ((c + d, c), (c - d, c), (c, c + d)):
            dots += ["-draw", f"circle {x},{y} {x + 2.5},{y}"]
    lens = ["(", "-size", f"{size}x{size}", "xc:white", "-fill", "black", "-draw", f"circle {c},{c} {c + r},{c}", ")",
            "-alpha", "off", "-compose", "copy_opacity", "-composite", "-compose", "over"]
    reticle = ["-fill", "none", "-stroke", "#000000a0", "-strokewidth", "12", "-draw", f"circle {c},{c} {c + r - 6},{c}",
               "-stroke", "black", "-strokewidth", "1.5", "-draw", f"line {c - r},{c} {c + r},{c}",
               "-draw", f"line {c},{c - r} {c},{c + r}",
               "-strokewidth", "7", "-draw", f"line {c - r},{c} {c - 60},{c}", "-draw", f"line {c + 60},{c} {c + r},{c}",
               "-draw", f"line {c},{c + 60} {c},{c + r}", "-stroke", "none", "-fill", "black", *dots]
    draw("hud/Scope", size, *lens, *reticle, base="xc:black")


def cooldown():
    # Eight beads round a ring, brightening towards the head, so the ring's spin shows.
    size, c, ring = 64, 32, 22
    beads = []
    for i in range(8):
        a = math.radians(-90 + i * 45)
        x, y = c + ring * math.cos(a), c + ring * math.sin(a)
        alpha = int(60 + 195 * i / 7)
        beads += ["-fill", f"#f4f4ee{alpha:02x}", "-stroke", OUTLINE, "-strokewidth", "2",
                  "-draw", f"circle {x:.1f},{y:.1f} {x + 5.5:.1f},{y:.1f}"]
    draw("hud/Cooldown", size, *beads)


def vehicle_crosshair():
    size, c = 64, 32
    ring = ["-fill", "none", "-draw", f"circle {c},{c} {c + 20},{c}"]
    ticks = [(c, 4, c, 14), (c, 50, c, 60), (4, c, 14, c), (50, c, 60, c)]
    dot = ["-stroke", OUTLINE, "-strokewidth", "1.5", "-fill", LIGHT, "-draw", f"circle {c},{c} {c + 2.5},{c}"]
    draw("hud/VehicleCrosshair", size, "-stroke", OUTLINE, "-strokewidth", "5", *ring, *strokes(ticks, 5, OUTLINE),
         "-stroke", LIGHT, "-strokewidth", "2.5", *ring, *strokes(ticks, 2.5, LIGHT), *dot)


def touch():
    # A round button, the stick's ring and its knob: light rims over a dark edge, mostly clear inside,
    # so the labels and the view show through.
    draw("hud/TouchButton", 128, "-fill", "#ffffff40", "-stroke", OUTLINE, "-strokewidth", "8",
         "-draw", "circle 64,64 64,6", "-fill", "none", "-stroke", LIGHT, "-strokewidth", "4", "-draw", "circle 64,64 64,8")
    draw("hud/TouchStick", 256, "-fill", "#ffffff26", "-stroke", OUTLINE, "-strokewidth", "10",
         "-draw", "circle 128,128 128,8", "-fill", "none", "-stroke", LIGHT, "-strokewidth", "5",
         "-draw", "circle 128,128 128,10", "-strokewidth", "3", "-draw", "circle 128,128 128,64")
    draw("hud/TouchKnob", 128, "-fill", "#f4f4ee90", "-stroke", OUTLINE, "-strokewidth", "8", "-draw", "circle 64,64 64,8",
         "-fill", "#ffffff50", "-stroke", "none", "-draw", "circle 52,50 52,30")


def padlock():
    # A shackle over a body with a keyhole, amber under a dark edge, so a locked choice reads at a glance.
    shackle = ["-fill", "none", "-stroke", OUTLINE, "-strokewidth", "11", "-draw", "arc 18,6 46,38 180,360",
               "-draw", "line 18,22 18,30", "-draw", "line 46,22 46,30",
               "-stroke", "#e8a21c", "-strokewidth", "5", "-draw", "arc 18,6 46,38 180,360",
               "-draw", "line 18,22 18,30", "-draw", "line 46,22 46,30"]
    body = ["-fill", "#e8a21c", "-stroke", OUTLINE, "-strokewidth", "3", "-draw", "roundrectangle 10,28 54,58 5,5",
            "-fill", OUTLINE, "-stroke", "none", "-draw", "circle 32,40 32,35", "-draw", "rectangle 30,40 34,50"]
    draw("hud/Padlock", 64, *shackle, *body)


def tick():
    # A check mark, green under a dark edge: the chosen one of a set.
    mark = [(12, 34, 26, 48), (26, 48, 52, 16)]
    draw("hud/Tick", 64, "-draw", "stroke-linecap round", *strokes(mark, 13, OUTLINE), *strokes(mark, 7, "#3bd65a"))


hit_marker()
bloody_screen()
scope()
cooldown()
vehicle_crosshair()
touch()
padlock()
tick()

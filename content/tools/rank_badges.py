#!/usr/bin/env python3
"""Draws the 50 rank badges with ImageMagick: a shield in the colour of the rank's band of five
(bronze up to crimson), one to five chevrons for the step within the band, and stars from the
sixth band on.

    python3 content/tools/rank_badges.py

Writes content/resources/icons/1.png ... 50.png (64 x 64).
"""

import os
import subprocess

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
BANDS = ["#8c5a2b", "#a9a9a9", "#c9a227", "#3f7f3f", "#2f5f9f", "#6a3f9f", "#2f8f8f", "#b04a1a", "#d0d0e0", "#9f1f2f"]
SHIELD = "polygon 32,3 59,12 56,42 32,61 8,42 5,12"


def badge(rank):
    band, step = (rank - 1) // 5, (rank - 1) % 5 + 1
    colour = BANDS[band]
    draw = ["-fill", colour, "-stroke", "#1c1c1c", "-strokewidth", "3", "-draw", SHIELD,
            "-fill", "none", "-stroke", "#f4f4ee", "-strokewidth", "3"]
    top = 48 - (step - 1) * 7
    for i in range(step):
        y = top + i * 7
        draw += ["-draw", f"polyline 17,{y - 6} 32,{y + 2} 47,{y - 6}"]
    stars = max(0, band - 4)
    for i in range(stars):
        x = 32 + (i - (stars - 1) / 2) * 9
        draw += ["-stroke", "none", "-fill", "#fff2a8", "-draw", f"circle {x},{11} {x + 3},{11}"]
    out = os.path.join(CONTENT, "resources", "icons", f"{rank}.png")
    subprocess.run(["convert", "-size", "64x64", "xc:none", *draw, out], check=True)


for r in range(1, 51):
    badge(r)
print("wrote resources/icons/1.png ... 50.png")

"""Writes the sights a gun's rail takes (iron sight, red dot, scope), each standing on the rail's top
at its object's origin, the gun's barrel ahead (+Z in the game's axes).

    blender -b --python content/tools/attachments.py

Writes content/resources/Models/Weapons/Attachments/*.glb; dress_weapons.py puts them on the guns.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402
from lowpoly import Atlas  # noqa: E402

DARK, METAL, LENS, RED = range(4)


def atlas():
    a = Atlas()
    a.flat(DARK, (34, 36, 38))
    a.flat(METAL, (96, 98, 102))
    a.flat(LENS, (70, 120, 150))
    a.flat(RED, (230, 40, 30))
    return a


def g(x, y, z):
    """The game's axes (+X right, +Y up, +Z ahead) to Blender's."""
    return (-x, -z, y)


def gbox(b, lo, hi, cell):
    a, c = g(*lo), g(*hi)
    b.box(tuple(min(p, q) for p, q in zip(a, c)), tuple(max(p, q) for p, q in zip(a, c)), cell)


def gcyl(b, a, c, r0, r1=None, cell=DARK, sides=8):
    b.cylinder(g(*a), g(*c), r0, r1, sides=sides, cell=cell)


def iron_sight(b):
    # A rear sight: a clamp and two ears round the notch.
    gbox(b, (-0.013, 0, -0.015), (0.013, 0.007, 0.015), DARK)
    for x in (-0.013, 0.006):
        gbox(b, (x, 0.007, -0.004), (x + 0.007, 0.024, 0.004), DARK)


def red_dot(b):
    # A short tube on a clamp, its lens ahead and the red emitter inside.
    gbox(b, (-0.015, 0, -0.025), (0.015, 0.01, 0.025), DARK)
    gcyl(b, (0, 0.03, -0.028), (0, 0.03, 0.028), 0.02, cell=DARK)
    gcyl(b, (0, 0.03, 0.028), (0, 0.03, 0.03), 0.016, cell=LENS)
    gbox(b, (-0.003, 0.012, -0.01), (0.003, 0.016, -0.004), RED)


def scope(b):
    # A telescope on two rings: the tube, the wide objective ahead, the eyepiece behind, a turret on top.
    for z in (-0.05, 0.05):
        gbox(b, (-0.012, 0, z - 0.008), (0.012, 0.022, z + 0.008), METAL)
    gcyl(b, (0, 0.04, -0.11), (0, 0.04, 0.1), 0.017, cell=DARK)
    gcyl(b, (0, 0.04, 0.1), (0, 0.04, 0.15), 0.017, 0.026, cell=DARK)
    gcyl(b, (0, 0.04, 0.15), (0, 0.04, 0.152), 0.023, cell=LENS)
    gcyl(b, (0, 0.04, -0.15), (0, 0.04, -0.11), 0.022, 0.017, cell=DARK)
    gcyl(b, (0, 0.055, 0), (0, 0.068, 0), 0.01, cell=METAL, sides=6)


ATTACHMENTS = {"IronSight": iron_sight, "RedDot": red_dot, "Scope": scope}


def main():
    shared = atlas()
    os.makedirs(os.path.join(lowpoly.CONTENT, "resources", "Models", "Weapons", "Attachments"), exist_ok=True)
    for name, parts in ATTACHMENTS.items():
        lowpoly.write_static(os.path.join("Weapons", "Attachments"), name, parts, shared)


main()

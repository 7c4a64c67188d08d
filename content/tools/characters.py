"""Writes the characters: soldiers, mercenaries and two kinds of zombie on the one skeleton, with
every clip the game plays on them and their skins.

    blender -b --python content/tools/characters.py

Writes content/resources/Models/Characters/*.glb and textures/characters/*.png.
"""

import math
import os
import sys

import bpy
from mathutils import Euler, Quaternion, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402
from lowpoly import Atlas, Builder, camo, noisy  # noqa: E402
from skeleton import BONES, HEAD, PARENT, local_offset  # noqa: E402


# Atlas cells.
SKIN, TOP, BOTTOM, BOOTS, GLOVES, HELMET, VEST, DARK, HAIR, BELT, BLOOD, PACK, SKIN2, TORN, METAL, EYE = range(16)


# ---- skins

def soldier_atlas(top, bottom, helmet, vest, seed):
    a = Atlas()
    a.paint(SKIN, noisy((214, 170, 132), 0.02, 1))
    a.paint(SKIN2, noisy((196, 150, 112), 0.02, 2))
    a.paint(TOP, camo(top, seed))
    a.paint(BOTTOM, camo(bottom, seed + 1))
    a.paint(HELMET, camo(helmet, seed + 2, 0.3))
    a.paint(VEST, noisy(vest, 0.03, 3))
    a.paint(PACK, noisy(tuple(int(c * 0.85) for c in vest), 0.03, 4))
    a.flat(BOOTS, (46, 38, 30))
    a.flat(GLOVES, (40, 40, 38))
    a.flat(DARK, (24, 24, 26))
    a.flat(HAIR, (60, 44, 30))
    a.flat(BELT, (58, 52, 40))
    a.flat(BLOOD, (120, 20, 18))
    a.flat(TORN, (90, 80, 70))
    a.flat(METAL, (70, 72, 76))
    a.flat(EYE, (250, 250, 245))
    return a


def zombie_atlas(skin, shirt, trousers, seed):
    a = Atlas()
    a.paint(SKIN, noisy(skin, 0.05, seed))
    a.paint(SKIN2, noisy(tuple(int(c * 0.8) for c in skin), 0.05, seed + 1))
    stains = camo([shirt, tuple(int(c * 0.6) for c in shirt), tuple(int(c * 0.6) for c in shirt), (110, 24, 20)], seed + 2, 0.1)
    a.paint(TOP, stains)
    a.paint(BOTTOM, camo([trousers, tuple(int(c * 0.7) for c in trousers)], seed + 3, 0.15))
    dark = tuple(int(c * 0.7) for c in shirt)
    a.paint(TORN, camo([shirt, dark, dark, (100, 20, 16)], seed + 4, 0.12))
    a.flat(BOOTS, (50, 40, 32))
    a.flat(GLOVES, skin)
    a.flat(HELMET, (70, 60, 50))
    a.flat(VEST, shirt)
    a.flat(PACK, shirt)
    a.flat(DARK, (20, 14, 12))
    a.flat(HAIR, (40, 34, 28))
    a.flat(BELT, (50, 40, 30))
    a.flat(BLOOD, (110, 12, 10))
    a.flat(METAL, (70, 72, 76))
    a.flat(EYE, (230, 220, 120))
    return a


SKINS = {
    "Soldier": {
        "SoldierWood": lambda: soldier_atlas([(86, 98, 56), (52, 66, 38), (110, 96, 64), (38, 40, 30)],
                                             [(80, 90, 52), (50, 62, 36), (104, 92, 60)],
                                             [(74, 86, 50), (52, 62, 38)], (70, 78, 48), 10),
        "SoldierDesert": lambda: soldier_atlas([(196, 170, 122), (160, 128, 88), (220, 200, 156), (120, 96, 66)],
                                               [(188, 162, 116), (150, 120, 82), (210, 190, 150)],
                                               [(180, 156, 110), (140, 112, 76)], (150, 126, 88), 20),
    },
    "Mercenary": {
        "MercenaryUrban": lambda: soldier_atlas([(110, 112, 116), (70, 72, 78), (150, 150, 152), (40, 40, 44)],
                                                [(60, 62, 66), (40, 40, 44)],
                                                [(34, 34, 36), (50, 50, 54)], (36, 36, 38), 30),
        "MercenaryOlive": lambda: soldier_atlas([(92, 90, 60), (70, 66, 44), (56, 52, 36)],
                                                [(54, 50, 40), (40, 38, 30)],
                                                [(30, 30, 28), (46, 44, 36)], (48, 46, 34), 40),
    },
    "Zombie": {
        "ZombieGreen": lambda: zombie_atlas((122, 150, 96), (110, 84, 56), (56, 60, 80), 50),
        "ZombieGrey": lambda: zombie_atlas((150, 150, 140), (130, 40, 36), (70, 64, 56), 60),
    },
    "ZombieRunner": {
        "RunnerPale": lambda: zombie_atlas((176, 176, 150), (90, 100, 110), (46, 46, 52), 70),
        "RunnerRotten": lambda: zombie_atlas((120, 128, 84), (140, 130, 100), (80, 60, 44), 80),
    },
}


# ---- bodies

def limb(b, bone, a, c, r0, r1, cell, sides=6):
    b.cylinder(a, c, r0, r1, sides=sides, cell=cell, group=bone)


def body(b, kind):
    """The parts of a body, each bound to one bone. `kind` picks the outfit."""
    zombie = kind in ("Zombie", "ZombieRunner")
    lean = 0.86 if kind == "ZombieRunner" else 1.0
    w = lambda v: v * lean  # noqa: E731
    top = TORN if zombie else TOP
    # Hips and trunk.
    b.box((-w(0.17), -0.11, 0.84), (w(0.17), 0.11, 1.06), BOTTOM, "Hips")
    b.box((-w(0.175), -0.115, 0.98), (w(0.175), 0.115, 1.03), BELT, "Hips")
    b.box((-w(0.16), -0.1, 1.04), (w(0.16), 0.1, 1.26), TOP if not zombie else TORN, "Spine")
    b.box((-w(0.2), -0.12, 1.24), (w(0.2), 0.12, 1.5), top, "Chest", taper=0.92)
    # Neck and head.
    b.cylinder((0, 0, 1.47), (0, 0, 1.61), 0.055, 0.05, sides=6, cell=SKIN, group="Neck")
    b.box((-0.105, -0.12, 1.58), (0.105, 0.1, 1.84), SKIN, "Head", taper=0.9)
    b.box((-0.03, -0.16, 1.66), (0.03, -0.115, 1.73), SKIN2, "Head")  # nose
    for x in (-0.05, 0.05):
        b.box((x - 0.022, -0.125, 1.72), (x + 0.022, -0.118, 1.75), EYE if zombie else DARK, "Head")
    if zombie:
        b.box((-0.05, -0.123, 1.62), (0.05, -0.115, 1.645), BLOOD, "Head")  # mouth
        b.box((-0.11, -0.08, 1.8), (0.11, 0.11, 1.86), HAIR, "Head", taper=0.8)
    # Arms: upper, fore, hand.
    for side, s in (("L", 1), ("R", -1)):
        sx = 0.2 * s
        limb(b, "Shoulder." + side, (sx * 1.04, 0, 1.49), (sx * 1.07, 0, 1.18), 0.06 * lean, 0.05 * lean,
             TORN if zombie else TOP)
        limb(b, "Forearm." + side, (sx * 1.07, 0, 1.19), (sx * 1.12, 0, 0.95), 0.048 * lean, 0.04 * lean,
             SKIN if zombie else TOP)
        hx = 0.225 * s
        b.box((hx - 0.035, -0.05, 0.82), (hx + 0.035, 0.04, 0.96), SKIN if zombie else GLOVES, "Hand." + side)
        # Legs: thigh, shin, boot.
        lx = 0.1 * s
        limb(b, "Thigh." + side, (lx, 0, 0.95), (lx, 0, 0.5), 0.085 * lean, 0.068 * lean, BOTTOM, 7)
        limb(b, "Shin." + side, (lx, 0, 0.52), (lx, 0, 0.12), 0.064 * lean, 0.052 * lean,
             BOTTOM if zombie else BOTTOM, 7)
        if not zombie:
            limb(b, "Shin." + side, (lx, 0, 0.3), (lx, 0, 0.1), 0.062, 0.06, BOOTS, 7)
        b.box((lx - 0.06, -0.17, 0.0), (lx + 0.06, 0.07, 0.11), BOOTS, "Foot." + side, taper=0.9)
    if kind == "Soldier":
        b.dome((0, -0.005, 1.76), 0.145, 0.13, rings=3, sides=10, cell=HELMET, group="Head", scale_y=1.08)
        b.box((-0.15, -0.16, 1.75), (0.15, 0.14, 1.78), HELMET, "Head")  # brim
        b.box((-0.23, -0.15, 1.22), (0.23, 0.15, 1.46), VEST, "Chest", taper=0.95)
        b.box((-0.18, -0.17, 1.24), (-0.04, -0.14, 1.34), PACK, "Chest")  # pouches
        b.box((0.04, -0.17, 1.24), (0.18, -0.14, 1.34), PACK, "Chest")
        b.box((-0.16, 0.14, 1.08), (0.16, 0.3, 1.44), PACK, "Chest", taper=0.95)  # backpack
        b.box((-0.04, -0.13, 1.6), (0.04, -0.11, 1.63), DARK, "Head")  # chin strap
    elif kind == "Mercenary":
        b.dome((0, 0.0, 1.78), 0.12, 0.08, rings=2, sides=8, cell=HELMET, group="Head")  # cap
        b.box((-0.1, -0.22, 1.78), (0.1, -0.1, 1.8), HELMET, "Head")  # peak
        b.box((-0.11, -0.125, 1.58), (0.11, 0.1, 1.69), VEST, "Head", taper=0.95)  # face scarf
        b.box((-0.22, -0.14, 1.24), (0.22, 0.14, 1.47), VEST, "Chest")
        b.box((0.1, -0.16, 1.26), (0.2, -0.13, 1.4), DARK, "Chest")  # radio
        b.box((-0.2, -0.16, 0.86), (-0.1, 0.04, 0.98), PACK, "Hips")  # holster
    else:
        b.box((-w(0.21), -0.125, 1.36), (w(0.21), 0.125, 1.5), top, "Chest")  # shoulders of the shirt
        b.box((-0.1, -0.125, 1.3), (-0.02, -0.12, 1.4), BLOOD, "Chest")  # wound


# ---- poses

def q(euler_deg):
    return Euler([math.radians(a) for a in euler_deg], "XYZ").to_quaternion()


class Pose:
    """A pose: local rotations of bones, a hips offset, and hands placed by two-bone reaching."""

    def __init__(self, hips=(0, 0, 0), **rot):
        self.hips = Vector(hips)
        self.rot = {k.replace("_", "."): q(v) for k, v in rot.items()}
        self.reach = {}

    def hand(self, side, target, pole=(0, 0.6, -1), frame="Chest"):
        """Puts hand `side` at `target`, a point in bone `frame`'s rest axes, elbow toward `pole`."""
        self.reach[side] = (Vector(target), Vector(pole).normalized(), frame)
        return self

    def solve(self):
        """Local rotations of every bone."""
        local = {name: self.rot.get(name, Quaternion()) for name, _, _ in BONES}
        world_rot, world_pos = {}, {}

        def fk(name):
            parent = PARENT[name]
            if parent is None:
                world_rot[name] = local[name]
                world_pos[name] = Vector(HEAD[name]) + self.hips
            else:
                world_rot[name] = world_rot[parent] @ local[name]
                world_pos[name] = world_pos[parent] + world_rot[parent] @ Vector(local_offset(name))

        for name, _, _ in BONES:
            fk(name)
        for side, (target, pole, frame) in self.reach.items():
            up, fore, hand = "Shoulder." + side, "Forearm." + side, "Hand." + side
            goal = world_pos[frame] + world_rot[frame] @ target
            s = world_pos[up]
            l1 = (Vector(HEAD[fore]) - Vector(HEAD[up])).length
            l2 = (Vector(HEAD[hand]) - Vector(HEAD[fore])).length
            d_vec = goal - s
            d = min(max(d_vec.length, 0.05), (l1 + l2) * 0.999)
            u = d_vec.normalized()
            p = world_rot[frame] @ pole
            p = (p - u * p.dot(u)).normalized()
            cos_a = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
            a = math.acos(max(-1, min(1, cos_a)))
            elbow = s + l1 * (math.cos(a) * u + math.sin(a) * p)
            wrist = s + u * d
            down = Vector((0, 0, -1))
            upper_world = down.rotation_difference(elbow - s)
            fore_world = down.rotation_difference(wrist - elbow)
            parent_rot = world_rot[PARENT[up]]
            local[up] = parent_rot.inverted() @ upper_world
            local[fore] = upper_world.inverted() @ fore_world
            hand_world = fore_world @ self.rot.get(hand, Quaternion())
            local[hand] = fore_world.inverted() @ hand_world
        return local


# Where the rifle's hands go, in the hips' axes (the gun other players see rides on the hips, level
# whatever the chest does): the grip by the right breast, the fore end reached by the left hand.
GRIP = (-0.09, -0.2, 0.33)
FORE = (-0.05, -0.42, 0.36)
# A heavy gun's fore end is held further out, under its long barrel.
HEAVY_FORE = (-0.04, -0.52, 0.37)
RIGHT_POLE = (-1, 0.3, -1)
LEFT_POLE = (1, 0.2, -1)


def rifle(p, grip=GRIP, fore=FORE):
    return p.hand("R", grip, RIGHT_POLE, "Hips").hand("L", fore, LEFT_POLE, "Hips")


def legs(phase, stride=28, knee=40, lift=0.0, back=False):
    """Leg rotations a walk cycle at `phase` (0..1) has, as Pose keyword arguments."""
    s = math.sin(2 * math.pi * phase)
    c = math.cos(2 * math.pi * phase)
    sign = 1 if back else -1
    left = sign * stride * s
    right = -left
    knee_l = knee * max(0.0, -c) + 5
    knee_r = knee * max(0.0, c) + 5
    return {"Thigh_L": (left - lift, 0, 0), "Shin_L": (knee_l, 0, 0), "Foot_L": (-knee_l * 0.3, 0, 0),
            "Thigh_R": (right - lift, 0, 0), "Shin_R": (knee_r, 0, 0), "Foot_R": (-knee_r * 0.3, 0, 0)}


def side_legs(phase, step=16):
    s = math.sin(2 * math.pi * phase)
    c = abs(math.cos(2 * math.pi * phase))
    return {"Thigh_L": (-6 * c, step * s, 0), "Shin_L": (12 * c, 0, 0), "Thigh_R": (-6 * c, step * s, 0),
            "Shin_R": (12 * (1 - c), 0, 0)}


def bob(phase, amount):
    return (0, 0, -amount * abs(math.cos(2 * math.pi * phase)))


CROUCH_HIPS = (0, 0.02, -0.42)


def crouch_legs(phase=None, stride=14):
    base = {"Thigh_L": (-78, 0, -4), "Shin_L": (100, 0, 0), "Foot_L": (-22, 0, 0),
            "Thigh_R": (-30, 0, 4), "Shin_R": (120, 0, 0), "Foot_R": (-10, 0, 0)}
    if phase is None:
        return base
    s = math.sin(2 * math.pi * phase) * stride
    base = dict(base)
    base["Thigh_L"] = (-62 + s, 0, -4)
    base["Thigh_R"] = (-62 - s, 0, 4)
    base["Shin_L"] = (100 + max(0, s), 0, 0)
    base["Shin_R"] = (100 + max(0, -s), 0, 0)
    return base


def cycle(length, make, keys=8):
    """Keys of a looping clip: `make(phase)` at `keys` even steps, the last equal to the first."""
    return [(length * i / keys, make(i / keys)) for i in range(keys)] + [(length, make(0.0))]


def merge(*dicts):
    out = {}
    for d in dicts:
        out.update(d)
    return out


def clips():
    """Every clip by name: (length in seconds, [(time, Pose)])."""
    c = {}
    # The player's body (movement on the whole body; hands clips layered on the shoulders).
    idle = lambda t: rifle(Pose(bob(t, 0.01), Spine=(2, 0, 0), Chest=(2 + 2 * math.sin(2 * math.pi * t), 0, 0),  # noqa: E731
                                **legs(0, 0, 0)))
    c["Idle"] = (2.0, cycle(2.0, idle, 4))
    c["GunIdle"] = (1.5, cycle(1.5, lambda t: rifle(Pose(Spine=(3, 0, 0), Chest=(3 + 1.5 * math.sin(2 * math.pi * t), 0, 0))), 4))
    # The held poses by the kind of gun in hand (GunIdle: a rifle's), the right hand on the grip where the gun
    # rides; the knife and the grenade are only in hand for their strike and throw.
    c["Pistol_Idle"] = (1.5, cycle(1.5, lambda t: Pose(Chest=(2 + math.sin(2 * math.pi * t), 0, 0)).hand("R", GRIP, RIGHT_POLE, "Hips").hand(
        "L", (GRIP[0] + 0.05, GRIP[1] - 0.02, GRIP[2] - 0.03), LEFT_POLE, "Hips"), 4))
    c["Heavy_Idle"] = (1.5, cycle(1.5, lambda t: rifle(Pose(Spine=(-3, 0, 0), Chest=(1 + math.sin(2 * math.pi * t), 0, 0)),
                                                       fore=HEAVY_FORE), 4))
    walk = lambda stride, knee, amount, back=False, lean=4: (lambda t: rifle(Pose(  # noqa: E731
        bob(t * 2, amount), Spine=(lean, 0, 0), Hips=(0, 0, 6 * math.sin(2 * math.pi * t)), **legs(t, stride, knee, back=back))))
    c["WalkFront"] = (1.0, cycle(1.0, walk(26, 45, 0.03)))
    c["WalkBack"] = (1.0, cycle(1.0, walk(20, 40, 0.025, back=True)))
    c["WalkLeft"] = (1.0, cycle(1.0, lambda t: rifle(Pose(bob(t * 2, 0.02), Spine=(3, 0, 0), **side_legs(t)))))
    c["WalkRight"] = (1.0, cycle(1.0, lambda t: rifle(Pose(bob(t * 2, 0.02), Spine=(3, 0, 0), **side_legs(-t)))))
    c["RunFront"] = (0.7, cycle(0.7, walk(42, 80, 0.06, lean=14)))
    c["Jump"] = (0.5, [(0, rifle(Pose(Spine=(6, 0, 0), Thigh_L=(-40, 0, 0), Shin_L=(60, 0, 0), Thigh_R=(-10, 0, 0), Shin_R=(40, 0, 0)))),
                       (0.5, rifle(Pose(Spine=(8, 0, 0), Thigh_L=(-50, 0, 0), Shin_L=(80, 0, 0), Thigh_R=(-20, 0, 0), Shin_R=(60, 0, 0))))])
    crouch = lambda t: rifle(Pose(CROUCH_HIPS, Spine=(18, 0, 0), Chest=(6 + math.sin(2 * math.pi * t), 0, 0), **crouch_legs()))  # noqa: E731
    c["CrouchIdle"] = (2.0, cycle(2.0, crouch, 4))
    crouch_walk = lambda sign: (lambda t: rifle(Pose(  # noqa: E731
        (CROUCH_HIPS[0], CROUCH_HIPS[1], CROUCH_HIPS[2] + 0.02 * abs(math.sin(2 * math.pi * t))),
        Spine=(18, 0, 0), Chest=(6, 0, 0), **crouch_legs(sign * t))))
    c["CrouchFront"] = (1.2, cycle(1.2, crouch_walk(1)))
    c["CrouchBack"] = (1.2, cycle(1.2, crouch_walk(-1)))
    c["CrouchLeft"] = (1.2, cycle(1.2, lambda t: rifle(Pose(CROUCH_HIPS, Spine=(18, 0, 0), Hips=(0, 8 * math.sin(2 * math.pi * t), 0), **crouch_legs()))))
    c["CrouchRight"] = (1.2, cycle(1.2, lambda t: rifle(Pose(CROUCH_HIPS, Spine=(18, 0, 0), Hips=(0, -8 * math.sin(2 * math.pi * t), 0), **crouch_legs()))))
    # Hands clips.
    c["Reload"] = (2.0, [(0, rifle(Pose(Chest=(3, 0, 0)))),
                         (0.35, rifle(Pose(Chest=(6, 0, 8)), fore=(-0.02, -0.2, -0.12))),
                         (0.8, rifle(Pose(Chest=(6, 0, 8)), fore=(0.1, -0.05, -0.25))),
                         (1.3, rifle(Pose(Chest=(6, 0, 8)), fore=(-0.02, -0.2, -0.12))),
                         (1.6, rifle(Pose(Chest=(4, 0, 4)), fore=(-0.06, -0.3, 0.08))),
                         (2.0, rifle(Pose(Chest=(3, 0, 0))))])
    c["Fire"] = (0.3, [(0, rifle(Pose(Chest=(2, 0, 0)))),
                       (0.06, rifle(Pose(Chest=(-4, 0, 0)), grip=(GRIP[0], GRIP[1] + 0.04, GRIP[2] + 0.02),
                                    fore=(FORE[0], FORE[1] + 0.04, FORE[2] + 0.03))),
                       (0.3, rifle(Pose(Chest=(2, 0, 0))))])
    c["KnifeHit"] = (1.0, [(0, Pose().hand("R", (-0.2, -0.15, -0.05), RIGHT_POLE)),
                           (0.25, Pose(Chest=(0, 0, -20)).hand("R", (-0.35, 0.05, 0.15), RIGHT_POLE)),
                           (0.45, Pose(Chest=(6, 0, 25)).hand("R", (0.05, -0.55, 0.05), RIGHT_POLE)),
                           (1.0, Pose().hand("R", (-0.2, -0.15, -0.05), RIGHT_POLE))])
    c["ThrowNade"] = (0.8, [(0, Pose().hand("R", (-0.2, -0.15, -0.05), RIGHT_POLE)),
                            (0.3, Pose(Chest=(-10, 0, -25)).hand("R", (-0.3, 0.2, 0.45), (-1, 1, 0))),
                            (0.5, Pose(Chest=(12, 0, 20)).hand("R", (-0.1, -0.55, 0.25), RIGHT_POLE)),
                            (0.8, Pose().hand("R", (-0.2, -0.15, -0.05), RIGHT_POLE))])
    # The soldiers the game drives: patrol, aim (firing), reload, run, flinch.
    c["patrol"] = (1.1, cycle(1.1, lambda t: rifle(Pose(bob(t * 2, 0.025), Spine=(3, 0, 0), **legs(t, 24, 40)),
                                                   grip=(-0.12, -0.14, -0.14), fore=(0.02, -0.34, -0.1))))
    c["aim"] = (0.6, [(0, rifle(Pose(Spine=(4, 0, 0), Chest=(2, 0, 0)))),
                      (0.08, rifle(Pose(Spine=(4, 0, 0), Chest=(-3, 0, 0)), grip=(GRIP[0], GRIP[1] + 0.04, GRIP[2] + 0.02))),
                      (0.3, rifle(Pose(Spine=(4, 0, 0), Chest=(2, 0, 0)))),
                      (0.6, rifle(Pose(Spine=(4, 0, 0), Chest=(2, 0, 0))))])
    c["reload"] = (1.5, [(t * 0.75, p) for t, p in c["Reload"][1]])
    c["run"] = (0.7, cycle(0.7, walk(42, 80, 0.06, lean=14)))
    c["flinch"] = (0.5, [(0, rifle(Pose())), (0.12, rifle(Pose(Spine=(-12, 0, 6), Chest=(-10, 0, 0), Head=(-15, 0, 0)))),
                         (0.5, rifle(Pose()))])
    # Zombies: shamble, limp, run, swipe, bite; their flinch shares the name and moves the arms too.
    arms_out = lambda lift, spread=0, swing=0: {"Shoulder_L": (-lift + swing, -spread, 0), "Shoulder_R": (-lift - swing, spread, 0),  # noqa: E731
                                                "Forearm_L": (-10, 0, 0), "Forearm_R": (-10, 0, 0)}
    c["shamble"] = (1.2, cycle(1.2, lambda t: Pose(bob(t * 2, 0.03), Spine=(16, 0, 8 * math.sin(2 * math.pi * t)), Neck=(-10, 0, 0),
                                                   Head=(0, 14, 0), **merge(legs(t, 18, 30), arms_out(80, 5, 8 * math.sin(2 * math.pi * t))))))
    c["limp"] = (1.4, cycle(1.4, lambda t: Pose(bob(t * 2, 0.05), Spine=(20, 10, 0), Head=(-8, -16, 0),
                                                **merge(legs(t, 16, 20), {"Shin_R": (5, 0, 0), "Foot_R": (10, 0, 0)},
                                                        arms_out(30, 8, 15 * math.sin(2 * math.pi * t))))))
    zombie_run = lambda t: Pose(bob(t * 2, 0.06), Spine=(30, 0, 0), Neck=(-18, 0, 0),  # noqa: E731
                                **merge(legs(t, 44, 85), arms_out(60, 10, 30 * math.sin(2 * math.pi * t))))
    c["zombie_run"] = (0.7, cycle(0.7, zombie_run))
    c["swipe"] = (1.0, [(0, Pose(Spine=(16, 0, 0), **arms_out(80))),
                        (0.3, Pose(Spine=(4, 0, 20), Shoulder_R=(-170, 0, 0), Forearm_R=(-20, 0, 0), Shoulder_L=(-80, 0, 0))),
                        (0.45, Pose(Spine=(28, 0, -20), Shoulder_R=(-50, -40, 0), Forearm_R=(-10, 0, 0), Shoulder_L=(-80, 0, 0))),
                        (1.0, Pose(Spine=(16, 0, 0), **arms_out(80)))])
    c["bite"] = (1.2, [(0, Pose(Spine=(16, 0, 0), **arms_out(80))),
                       (0.4, Pose(Spine=(10, 0, 0), Neck=(-20, 0, 0), Head=(-20, 0, 0), **arms_out(95, 20))),
                       (0.6, Pose(Spine=(36, 0, 0), Neck=(20, 0, 0), Head=(15, 0, 0), **arms_out(70, -10))),
                       (1.2, Pose(Spine=(16, 0, 0), **arms_out(80)))])
    c["zombie_flinch"] = (0.6, [(0, Pose(Spine=(16, 0, 0), **arms_out(80))),
                                (0.15, Pose(Spine=(-10, 0, 10), Head=(-25, 0, 0), **arms_out(30, -20))),
                                (0.6, Pose(Spine=(16, 0, 0), **arms_out(80)))])
    # Deaths, for bodies that fall by clip rather than by their jointed ragdoll.
    c["fall_back"] = (0.9, [(0, Pose()), (0.5, Pose((0, 0.3, -0.5), Hips=(-50, 0, 0), Spine=(-20, 0, 0), **arms_out(-40, 30))),
                            (0.9, Pose((0, 0.7, -0.82), Hips=(-90, 0, 0), Spine=(-5, 0, 0), **arms_out(-80, 40)))])
    c["slump"] = (1.3, [(0, Pose()), (0.6, Pose(CROUCH_HIPS, Spine=(40, 0, 0), Head=(30, 0, 0), **crouch_legs())),
                        (1.3, Pose((0, -0.3, -0.8), Hips=(80, 0, 10), Spine=(10, 0, 0), Head=(-20, 20, 0),
                                   Thigh_L=(-30, 0, 0), Thigh_R=(-10, 0, 0)))])
    # Climbing a ladder: hands over hands, knees high.
    c["Ladder"] = (1.0, cycle(1.0, lambda t: Pose(
        Thigh_L=(-50 - 30 * math.sin(2 * math.pi * t), 0, 0), Shin_L=(70, 0, 0), Thigh_R=(-50 + 30 * math.sin(2 * math.pi * t), 0, 0),
        Shin_R=(70, 0, 0)).hand("L", (0.18, -0.3, 0.35 + 0.15 * math.sin(2 * math.pi * t)), LEFT_POLE).hand(
        "R", (-0.18, -0.3, 0.35 - 0.15 * math.sin(2 * math.pi * t)), RIGHT_POLE)))
    return c


# Which clips each model carries, under the names the game plays on it.
PLAYER_CLIPS = ["Idle", "Jump", "WalkFront", "WalkBack", "WalkLeft", "WalkRight", "RunFront", "CrouchIdle", "CrouchFront",
                "CrouchBack", "CrouchLeft", "CrouchRight", "Reload", "Fire", "KnifeHit", "ThrowNade", "Pistol_Idle",
                "GunIdle", "Heavy_Idle", "Ladder", "fall_back", "slump"]
SOLDIER_BOT_CLIPS = ["patrol", "aim", "reload", "run", "flinch"]
ZOMBIE_CLIPS = {"shamble": "shamble", "limp": "limp", "run": "zombie_run", "swipe": "swipe", "bite": "bite",
                "flinch": "zombie_flinch", "fall_back": "fall_back", "slump": "slump", "Idle": "Idle"}
MODELS = {
    "Soldier": {n: n for n in PLAYER_CLIPS + SOLDIER_BOT_CLIPS},
    "Mercenary": {n: n for n in PLAYER_CLIPS + SOLDIER_BOT_CLIPS},
    "Zombie": ZOMBIE_CLIPS,
    "ZombieRunner": ZOMBIE_CLIPS,
}


# ---- Blender scene

def key_clip(rig, name, keys):
    lowpoly.key_clip(rig, name, [(t, {bone: (pose.hips if bone == "Hips" else None, rot)
                                      for bone, rot in pose.solve().items()}) for t, pose in keys])


def build(kind, skin_name, atlas):
    lowpoly.clean_scene()
    rig = lowpoly.armature(BONES)
    image = atlas.image(skin_name)
    image.pack()
    b = Builder(atlas)
    body(b, kind)
    mesh = b.object(kind, [lowpoly.material(kind, image)])
    lowpoly.bind(mesh, rig)
    all_clips = clips()
    for game_name, source in MODELS[kind].items():
        length, keys = all_clips[source]
        key_clip(rig, game_name, keys)
    lowpoly.export_glb(os.path.join(lowpoly.CONTENT, "resources", "Models", "Characters", kind + ".glb"), yup=False)


def main():
    only = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for kind, skins in SKINS.items():
        if only and kind not in only:
            continue
        first = None
        for skin_name, make in skins.items():
            atlas = make()
            atlas.save_png(os.path.join(lowpoly.CONTENT, "textures", "characters", skin_name + ".png"))
            print("wrote textures/characters/" + skin_name + ".png")
            first = first or (skin_name, atlas)
        build(kind, *first)


main()

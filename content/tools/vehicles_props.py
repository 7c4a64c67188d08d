"""Writes the vehicles' parts (car, tank with its turret and barrel, helicopter with its rotors,
the wreck) and the props the maps place (crates, barrels, explosive barrels and the wreck one leaves,
walls, fences, rocks, a crag to stretch over an outcrop, a tractor and a digger, a house, sandbags and
a sandbag wall, a shipping container, a tree, a ladder, the buy station, the maps' ammunition and gun
stations, the collectible), each part in the frame of the object that shows it.

    blender -b --python content/tools/vehicles_props.py [-- ExplosiveBarrel ...]

Writes content/resources/Models/Vehicles/*.glb and content/resources/Models/Props/*.glb.
"""

import math
import os
import random
import sys

import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402
from lowpoly import Atlas, noisy  # noqa: E402

PAINT, DARK, GLASS, RUBBER, METAL, LIGHT, RED, WOOD, PLANK, CONCRETE, ROCK, SAND, ROOF, WHITE, GREEN, RUST = range(16)
SOOT, BARK, LEAVES, CARGO, STONE, YELLOW, BLUE = range(16, 23)


def atlas():
    a = Atlas(cells=5, size=320)
    a.paint(PAINT, noisy((88, 98, 62), 0.03, 1))
    a.flat(DARK, (30, 32, 30))
    a.flat(GLASS, (70, 100, 120))
    a.flat(RUBBER, (26, 26, 26))
    a.paint(METAL, noisy((110, 112, 116), 0.03, 2))
    a.flat(LIGHT, (250, 240, 190))
    a.flat(RED, (190, 40, 30))
    a.paint(WOOD, noisy((150, 108, 62), 0.05, 3))
    a.paint(PLANK, lambda u, v: tuple(c / 255 * (0.85 if int(v * 8) % 2 else 1.0) for c in (170, 126, 76)))
    a.paint(CONCRETE, noisy((150, 148, 140), 0.04, 4))
    a.paint(ROCK, noisy((118, 112, 104), 0.07, 5))
    a.paint(SAND, noisy((176, 158, 112), 0.05, 6))
    a.paint(ROOF, noisy((120, 58, 44), 0.04, 7))
    a.flat(WHITE, (230, 230, 224))
    a.flat(GREEN, (60, 170, 80))
    a.paint(RUST, noisy((60, 44, 34), 0.06, 8))
    a.paint(SOOT, noisy((40, 36, 34), 0.05, 9))
    a.paint(BARK, noisy((84, 62, 44), 0.06, 10))
    a.paint(LEAVES, noisy((78, 112, 70), 0.06, 11))
    a.paint(CARGO, noisy((138, 76, 44), 0.04, 12))
    a.paint(STONE, noisy((96, 92, 86), 0.05, 13))
    a.paint(YELLOW, noisy((214, 172, 30), 0.03, 14))
    a.paint(BLUE, noisy((50, 76, 190), 0.03, 15))
    return a


ATLAS = None


def g(x, y, z):
    """The game's axes (+X right, +Y up, +Z ahead) to Blender's, so parts read as the templates do."""
    return (-x, -z, y)


def gbox(b, lo, hi, cell, taper=1.0):
    """A box between two corners given in the game's axes."""
    a, c = g(*lo), g(*hi)
    b.box(tuple(min(p, q) for p, q in zip(a, c)), tuple(max(p, q) for p, q in zip(a, c)), cell, taper=taper)


def gcyl(b, a, c, r0, r1=None, sides=8, cell=METAL):
    b.cylinder(g(*a), g(*c), r0, r1, sides=sides, cell=cell)


# ---- vehicles

def car_body(b):
    # Local to the car's body object, which stands 0.55 m up.
    gbox(b, (-0.62, -0.35, -2.0), (0.62, -0.05, 2.0), DARK)  # chassis between the wheels
    gbox(b, (-0.9, -0.05, -2.0), (0.9, 0.25, 2.0), PAINT)
    gbox(b, (-0.85, 0.25, 0.9), (0.85, 0.4, 2.0), PAINT, taper=0.95)  # bonnet
    gbox(b, (-0.8, 0.25, -1.3), (0.8, 0.85, 0.7), PAINT, taper=0.9)  # cabin
    gbox(b, (-0.74, 0.4, 0.68), (0.74, 0.8, 0.72), GLASS)  # windscreen
    for x in (-0.82, 0.8):
        gbox(b, (x, 0.4, -1.1), (x + 0.02, 0.78, 0.5), GLASS)
    gbox(b, (-0.95, -0.2, 1.95), (0.95, 0.0, 2.1), DARK)  # bumpers
    gbox(b, (-0.95, -0.2, -2.1), (0.95, 0.0, -1.95), DARK)
    for x in (-0.7, 0.55):
        gbox(b, (x, 0.0, 2.0), (x + 0.15, 0.15, 2.04), LIGHT)
        gbox(b, (x, 0.0, -2.04), (x + 0.15, 0.12, -2.0), RED)
    for z in (1.3, -1.3):  # mudguards over the wheels
        for x in (-0.98, 0.62):
            gbox(b, (x, -0.05, z - 0.45), (x + 0.36, 0.0, z + 0.45), DARK)
    gcyl(b, (0, 0.85, -0.3), (0, 0.95, -0.3), 0.25, 0.22, sides=8, cell=DARK)  # gun ring


def car_gun(b):
    gbox(b, (-0.18, -0.12, -0.5), (0.18, 0.12, -0.1), DARK)
    gbox(b, (-0.25, -0.1, -0.15), (0.25, 0.25, -0.1), PAINT)  # shield
    for x in (-0.1, 0.1):
        gcyl(b, (x, 0, -0.1), (x, 0, 0.55), 0.03, sides=6, cell=DARK)


def wheel(radius, width):
    def parts(b):
        # Along the object's own Y axis, as the unit cylinder the wheel objects turn.
        b.cylinder((0, 0, -width / 2), (0, 0, width / 2), radius, sides=10, cell=RUBBER)
        b.cylinder((0, 0, -width / 2 - 0.01), (0, 0, width / 2 + 0.01), radius * 0.55, sides=8, cell=METAL)
    return parts


def tank_hull(b):
    gbox(b, (-1.1, -0.3, -2.8), (1.1, 0.5, 2.6), PAINT)
    gbox(b, (-1.1, -0.3, 2.6), (1.1, 0.3, 3.0), PAINT, taper=0.9)  # glacis
    for x in (-1.5, 1.1):
        gbox(b, (x, -0.5, -3.0), (x + 0.4, 0.05, 3.0), RUBBER)  # tracks
        gbox(b, (x - 0.02, 0.05, -3.0), (x + 0.42, 0.1, 3.0), PAINT)  # guards
    gbox(b, (0.6, 0.5, -2.9), (1.0, 0.6, -2.5), DARK)  # exhaust grille
    gbox(b, (-0.9, 0.5, 2.0), (-0.5, 0.62, 2.4), DARK)  # driver's hatch


def tank_turret(b):
    gbox(b, (-0.9, -0.35, -1.1), (0.9, 0.35, 1.1), PAINT, taper=0.8)
    gbox(b, (-0.5, -0.3, 1.05), (0.5, 0.25, 1.3), PAINT)  # mantlet
    gcyl(b, (-0.45, 0.35, -0.4), (-0.45, 0.5, -0.4), 0.25, sides=8, cell=DARK)  # hatch
    gbox(b, (0.45, 0.35, 0.9), (0.75, 0.45, 1.3), DARK)  # gun mount
    gbox(b, (-0.9, -0.2, -1.3), (0.9, 0.25, -1.1), PAINT)  # bustle


def tank_barrel(b):
    gcyl(b, (0, 0, -1.3), (0, 0, 1.3), 0.1, 0.085, sides=8, cell=PAINT)
    gcyl(b, (0, 0, 0.95), (0, 0, 1.3), 0.13, sides=8, cell=DARK)


def heli_fuselage(b):
    gbox(b, (-1.0, -0.8, -1.8), (1.0, 0.6, 1.2), PAINT, taper=0.85)
    gbox(b, (-0.9, -0.7, 1.2), (0.9, 0.5, 2.0), GLASS, taper=0.7)  # canopy
    gbox(b, (-0.8, 0.6, -1.0), (0.8, 0.95, 0.6), PAINT, taper=0.8)  # engine
    for x in (-0.9, 0.9):
        gcyl(b, (x, -1.05, -1.2), (x, -1.05, 1.5), 0.05, sides=6, cell=DARK)  # skids
        gcyl(b, (x * 0.8, -0.8, 0.8), (x, -1.05, 0.8), 0.03, sides=5, cell=DARK)
        gcyl(b, (x * 0.8, -0.8, -0.8), (x, -1.05, -0.8), 0.03, sides=5, cell=DARK)
    gbox(b, (-1.2, -0.62, 0.85), (1.2, -0.52, 1.15), PAINT)  # stubs
    for x in (-1.2, 1.2):  # rocket pods
        gcyl(b, (x, -0.6, 0.4), (x, -0.6, 1.4), 0.16, sides=8, cell=DARK)
    gcyl(b, (0, -0.6, 2.0), (0, -0.6, 2.6), 0.04, sides=6, cell=DARK)  # nose gun


def heli_tail(b):
    gbox(b, (-0.2, -0.2, -1.5), (0.2, 0.2, 1.5), PAINT, taper=1.0)
    gbox(b, (-0.05, 0.0, -1.5), (0.05, 1.0, -1.0), PAINT)  # fin
    gbox(b, (-0.7, -0.03, -1.2), (0.7, 0.03, -0.9), PAINT)  # stabiliser


def main_rotor(b):
    gcyl(b, (0, -0.3, 0), (0, 0.1, 0), 0.12, sides=8, cell=DARK)
    gbox(b, (-4.5, 0.05, -0.2), (4.5, 0.1, 0.2), DARK)
    gbox(b, (-0.2, 0.05, -4.5), (0.2, 0.1, 4.5), DARK)


def tail_rotor(b):
    gbox(b, (-0.03, -0.8, -0.1), (0.03, 0.8, 0.1), DARK)
    gbox(b, (-0.03, -0.1, -0.8), (0.03, 0.1, 0.8), DARK)


def wreck(b):
    gbox(b, (-1.0, -0.5, -2.0), (1.0, 0.1, 2.0), RUST)
    gbox(b, (-0.9, 0.1, -1.2), (0.9, 0.45, 0.6), RUST, taper=0.85)
    gbox(b, (-1.05, -0.5, 1.0), (-0.85, -0.05, 1.6), RUBBER)
    gbox(b, (0.85, -0.5, -1.6), (1.05, -0.05, -1.0), RUBBER)


# ---- props (origin on the ground unless said)

def crate(b):
    # A unit crate centred on its object, as the unit box was.
    gbox(b, (-0.5, -0.5, -0.5), (0.5, 0.5, 0.5), PLANK)
    for y in (-0.5, 0.42):
        for z in (-0.52, 0.44):
            gbox(b, (-0.52, y, z), (0.52, y + 0.08, z + 0.08), WOOD)
    for x in (-0.52, 0.44):
        for z in (-0.52, 0.44):
            gbox(b, (x, -0.5, z), (x + 0.08, 0.5, z + 0.08), WOOD)


def barrel(b):
    # An oil drum centred on its object: 0.8 wide, 1.2 tall.
    b.cylinder((0, 0, -0.6), (0, 0, 0.6), 0.4, sides=10, cell=RED)
    for z in (-0.25, 0.25):
        b.cylinder((0, 0, z - 0.03), (0, 0, z + 0.03), 0.415, sides=10, cell=DARK)
    b.cylinder((0, 0, 0.6), (0, 0, 0.62), 0.36, sides=10, cell=DARK)


def explosive_barrel(b):
    # A fuel drum standing on its object, 0.8 wide and 1.2 tall: red, with a pale warning band and a
    # dark flame mark on the band's front, so it reads as the barrel that blows.
    b.cylinder((0, 0, 0), (0, 0, 1.2), 0.4, sides=10, cell=RED)
    b.cylinder((0, 0, 0.5), (0, 0, 0.78), 0.405, sides=10, cell=LIGHT)
    for z in (0.12, 1.08):
        b.cylinder((0, 0, z - 0.03), (0, 0, z + 0.03), 0.415, sides=10, cell=DARK)
    gbox(b, (-0.09, 0.54, 0.4), (0.09, 0.74, 0.415), DARK, taper=0.3)
    b.cylinder((0.2, 0, 1.2), (0.2, 0, 1.24), 0.05, sides=6, cell=DARK)  # bung


def wall(b):
    gbox(b, (-2, 0, -0.15), (2, 2.5, 0.15), CONCRETE)
    gbox(b, (-2.05, 2.5, -0.2), (2.05, 2.6, 0.2), CONCRETE)


def fence(b):
    for x in (-1.0, 0.0, 1.0):
        gcyl(b, (x, 0, 0), (x, 1.2, 0), 0.05, sides=6, cell=WOOD)
    for y in (0.35, 0.85):
        gbox(b, (-1.05, y, -0.03), (1.05, y + 0.14, 0.03), PLANK)


def rock(b):
    rng = random.Random(9)
    for i, (cx, cz, r) in enumerate(((0, 0, 0.9), (0.6, 0.3, 0.6), (-0.5, -0.4, 0.55))):
        h = r * (0.8 + rng.random() * 0.4)
        b.dome(g(cx, 0, cz), r, h, rings=3, sides=7, cell=ROCK)


def house(b):
    # A one-room house, 6 wide and 6 deep, its door facing +Z.
    gbox(b, (-3, 0, -3), (3, 0.2, 3), CONCRETE)
    gbox(b, (-3, 0.2, -3), (3, 3.0, -2.8), CONCRETE)
    gbox(b, (-3, 0.2, -2.8), (-2.8, 3.0, 2.8), CONCRETE)
    gbox(b, (2.8, 0.2, -2.8), (3, 3.0, 2.8), CONCRETE)
    gbox(b, (-3, 0.2, 2.8), (-0.6, 3.0, 3), CONCRETE)
    gbox(b, (0.6, 0.2, 2.8), (3, 3.0, 3), CONCRETE)
    gbox(b, (-0.6, 2.2, 2.8), (0.6, 3.0, 3), CONCRETE)
    gbox(b, (-3.2, 3.0, -3.2), (3.2, 3.25, 3.2), ROOF)
    for x in (-2.0, 1.4):
        gbox(b, (x, 1.2, 3.0), (x + 0.8, 2.0, 3.02), GLASS)


def sandbags(b):
    for row, y in enumerate((0.0, 0.25, 0.5)):
        off = 0.3 if row % 2 else 0.0
        for i in range(4 - (row % 2)):
            x = -1.2 + off + i * 0.6
            gbox(b, (x, y, -0.22), (x + 0.58, y + 0.26, 0.22), SAND, taper=0.85)


def ladder(b):
    for x in (-0.25, 0.25):
        gbox(b, (x - 0.03, 0, -0.03), (x + 0.03, 4.0, 0.03), METAL)
    for i in range(13):
        gcyl(b, (-0.25, 0.25 + i * 0.3, 0), (0.25, 0.25 + i * 0.3, 0), 0.018, sides=5, cell=METAL)


def buy_station(b):
    gbox(b, (-0.6, 0, -0.4), (0.6, 1.1, 0.4), PAINT)
    gbox(b, (-0.6, 1.1, -0.4), (0.6, 1.9, -0.2), PAINT)
    gbox(b, (-0.5, 1.2, -0.2), (0.5, 1.8, -0.18), GREEN)  # screen
    gbox(b, (-0.4, 0.4, 0.4), (0.4, 0.9, 0.42), DARK)  # drawer
    gbox(b, (-0.62, 1.9, -0.42), (0.62, 2.0, 0.42), DARK)


def container(b):
    # A shipping container centred on its object, 6 long, 2.6 tall and 2.4 wide: ribbed sides, a
    # frame of dark posts and rails, and the doors with their locking bars on the +X end.
    gbox(b, (-2.95, -1.25, -1.15), (2.95, 1.25, 1.15), CARGO)
    for x in [-2.6 + i * 0.4 for i in range(14)]:
        for z in (-1.2, 1.15):
            gbox(b, (x, -1.15, z), (x + 0.16, 1.15, z + 0.05), CARGO)
    for x in (-3.0, 2.85):
        for z in (-1.2, 1.05):
            gbox(b, (x, -1.3, z), (x + 0.15, 1.3, z + 0.15), DARK)
    for y in (-1.3, 1.15):
        for z in (-1.2, 1.05):
            gbox(b, (-3.0, y, z), (3.0, y + 0.15, z + 0.15), DARK)
    gbox(b, (2.95, -1.15, -0.01), (2.97, 1.15, 0.01), DARK)  # the doors' seam
    for z in (-0.7, -0.3, 0.3, 0.7):
        gbox(b, (2.95, -1.15, z - 0.03), (3.0, 1.15, z + 0.03), METAL)


def sandbag_wall(b):
    # A breastwork of sandbags centred on its object, 3 long, 1.1 tall and 0.8 deep: four courses
    # of bags laid in bond, two deep.
    for row in range(4):
        y = -0.55 + row * 0.275
        off = 0.25 if row % 2 else 0.0
        count = 6 - (row % 2)
        for i in range(count):
            x = -1.5 + off + i * 0.5
            for z in (-0.4, 0.0):
                gbox(b, (x, y, z), (x + 0.49, y + 0.28, z + 0.4), SAND, taper=0.88)


def drum_wreck(b):
    # What is left of a fuel drum that blew, standing on its object: a short, burst and blackened
    # shell with its torn staves splayed out and the lid thrown aside.
    b.cylinder((0, 0, 0), (0, 0, 0.45), 0.42, 0.46, sides=10, cell=SOOT)
    for i in range(7):
        t = 2 * math.pi * i / 7
        c, s = math.cos(t), math.sin(t)
        h = 0.75 + 0.25 * ((i * 3) % 4) / 3
        b.box((-0.08, -0.02, 0), (0.08, 0.02, h * 0.6), cell=RED if i % 3 else SOOT,
              matrix=Matrix.Translation((c * 0.44, s * 0.44, 0.42)) @ Matrix.Rotation(t - math.pi / 2, 4, "Z")
              @ Matrix.Rotation(0.5, 4, "X"))
    b.cylinder((0.75, 0.3, 0), (0.75, 0.3, 0.03), 0.38, sides=10, cell=SOOT)


def crag(b):
    # A faceted block of stone standing on its object, filling the box from (-0.5, 0, -0.5) to (0.5, 1, 0.5)
    # and bulging past it everywhere, so a map can stretch it over an outcrop's box: a cube's faces
    # cut into a 3 x 3 grid, every point pushed out from the centre by its own amount, each facet a triangle
    # in one of two stone shades.
    rng = random.Random(13)
    n = 3
    shared = {}

    def point(p):
        key = tuple(round(c * 2 * n) for c in p)
        if key not in shared:
            push = 1 + rng.uniform(0.03, 0.2)
            x, y, z = p[0] * push, max(0.5 + p[1] * push, -0.05), p[2] * push
            shared[key] = b.bm.verts.new(g(x, y, z))
        return shared[key]

    faces = []
    for axis in range(3):
        for side in (-0.5, 0.5):
            u_axis, v_axis = [k for k in range(3) if k != axis]
            for i in range(n):
                for j in range(n):
                    quad = []
                    for du, dv in ((0, 0), (1, 0), (1, 1), (0, 1)):
                        p = [0.0, 0.0, 0.0]
                        p[axis] = side
                        p[u_axis] = -0.5 + (i + du) / n
                        p[v_axis] = -0.5 + (j + dv) / n
                        quad.append(point(p))
                    for tri in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
                        faces.append((b.bm.faces.new(tri), rng.random() < 0.5))
    b.bm.normal_update()
    centre = Vector(g(0, 0.5, 0))
    for f, _ in faces:
        if f.normal.dot(f.calc_center_median() - centre) < 0:
            f.normal_flip()
    for light in (False, True):
        chosen = [f for f, shade in faces if shade == light]
        b._finish(list({v for f in chosen for v in f.verts}), chosen, ROCK if light else STONE, None)


def tractor(b):
    # A farm tractor centred on its object, filling a 4.2 x 1.4 x 2 box, its bonnet toward +X: big rear
    # wheels, small front ones, a seat behind the bonnet and an exhaust stack.
    gbox(b, (-1.5, -0.35, -0.45), (1.9, 0.05, 0.45), GREEN)  # chassis
    gbox(b, (0.1, 0.05, -0.4), (1.9, 0.55, 0.4), GREEN, taper=0.92)  # bonnet
    gbox(b, (1.85, -0.2, -0.35), (1.95, 0.45, 0.35), DARK)  # grille
    gbox(b, (-1.7, 0.05, -0.55), (-0.5, 0.15, 0.55), GREEN)  # fenders' deck
    gbox(b, (-1.3, 0.15, -0.25), (-0.8, 0.25, 0.25), DARK)  # seat
    gbox(b, (-1.35, 0.25, -0.25), (-1.25, 0.65, 0.25), DARK)  # seat back
    gcyl(b, (-0.3, 0.05, 0), (0.05, 0.6, 0), 0.03, sides=5, cell=DARK)  # steering column
    gcyl(b, (-0.45, 0.6, 0), (0.15, 0.6, 0), 0.18, sides=8, cell=DARK)  # wheel, laid flat enough
    gcyl(b, (1.2, 0.55, 0.25), (1.2, 0.7, 0.25), 0.05, sides=6, cell=DARK)  # exhaust
    for z0, z1 in ((-1.0, -0.55), (0.55, 1.0)):
        gcyl(b, (-1.1, 0.0, z0), (-1.1, 0.0, z1), 0.7, sides=12, cell=RUBBER)
        gcyl(b, (-1.1, 0.0, z0 - 0.01), (-1.1, 0.0, z1 + 0.01), 0.3, sides=8, cell=LIGHT)
    for z0, z1 in ((-0.85, -0.55), (0.55, 0.85)):
        gcyl(b, (1.4, -0.3, z0), (1.4, -0.3, z1), 0.4, sides=10, cell=RUBBER)
        gcyl(b, (1.4, -0.3, z0 - 0.01), (1.4, -0.3, z1 + 0.01), 0.18, sides=8, cell=LIGHT)


def digger(b):
    # A tracked digger centred on its object, filling a 4.2 x 1.4 x 2 box, its arm toward +X folded down to
    # the bucket on the ground.
    for z0, z1 in ((-1.0, -0.55), (0.55, 1.0)):
        gbox(b, (-1.8, -0.7, z0), (1.6, -0.25, z1), RUBBER)
        for x in (-1.5, -0.5, 0.5, 1.3):
            gcyl(b, (x, -0.47, z0 - 0.01), (x, -0.47, z1 + 0.01), 0.16, sides=8, cell=DARK)
    gbox(b, (-1.6, -0.25, -0.85), (0.9, 0.3, 0.85), YELLOW)  # body
    gbox(b, (-1.7, -0.2, -0.8), (-1.4, 0.3, 0.8), DARK)  # counterweight
    gbox(b, (0.0, 0.3, -0.85), (0.9, 0.7, -0.1), YELLOW)  # cab
    gbox(b, (0.88, 0.38, -0.8), (0.92, 0.65, -0.15), GLASS)
    gbox(b, (0.7, 0.3, 0.15), (1.9, 0.5, 0.45), YELLOW)  # boom
    gbox(b, (1.7, -0.45, 0.15), (1.9, 0.5, 0.45), YELLOW)  # stick
    gbox(b, (1.55, -0.7, 0.0), (2.1, -0.4, 0.6), DARK, taper=0.8)  # bucket


def station_box(b, lo, hi, cell, taper=1.0):
    """A box of a station given in metres of its 1.5 x 2 x 1.5 block, written into the unit box the
    stations' objects scale to that block."""
    scale = (1.5, 2.0, 1.5)
    gbox(b, tuple(v / k for v, k in zip(lo, scale)), tuple(v / k for v, k in zip(hi, scale)), cell, taper)


def ammo_station(b):
    # The health and ammunition station: a red cabinet with a white cross on every side, ammunition boxes
    # on its counter under a dark roof on four posts.
    station_box(b, (-0.75, -1.0, -0.75), (0.75, 0.3, 0.75), RED)
    for x, z in ((-0.7, -0.7), (0.6, -0.7), (-0.7, 0.6), (0.6, 0.6)):
        station_box(b, (x, 0.3, z), (x + 0.1, 0.8, z + 0.1), DARK)
    station_box(b, (-0.75, 0.8, -0.75), (0.75, 1.0, 0.75), DARK)
    station_box(b, (-0.55, 0.3, -0.35), (-0.05, 0.6, 0.35), PAINT)
    station_box(b, (0.05, 0.3, -0.3), (0.5, 0.52, 0.3), PAINT)
    for w, h, proud in ((0.1, 0.25, 0.01), (0.25, 0.1, 0.02)):  # the bars of the cross stand out apart
        for face in (-0.75 - proud, 0.75 - proud):
            station_box(b, (-w, -0.35 - h, face), (w, -0.35 + h, face + 2 * proud), WHITE)
            station_box(b, (face, -0.35 - h, -w), (face + 2 * proud, -0.35 + h, w), WHITE)


def gun_station(b):
    # The gun station: a blue locker with a rack on its top holding dark rifles on both faces.
    station_box(b, (-0.75, -1.0, -0.75), (0.75, 0.2, 0.75), BLUE)
    station_box(b, (-0.7, 0.2, -0.08), (0.7, 0.85, 0.08), BLUE)
    station_box(b, (-0.75, 0.85, -0.2), (0.75, 1.0, 0.2), DARK)
    for side in (-1, 1):
        for x in (-0.45, -0.05, 0.35):
            z0 = 0.08 if side > 0 else -0.16
            station_box(b, (x, 0.25, z0), (x + 0.08, 0.82, z0 + 0.08), DARK)  # barrel and stock
            station_box(b, (x - 0.04, 0.3, z0), (x + 0.12, 0.45, z0 + 0.08), DARK)  # butt
        station_box(b, (-0.6, -0.5, side * 0.75 - 0.01), (0.6, -0.1, side * 0.75 + 0.01), LIGHT)  # sign band


def tree(b):
    # A broadleaf tree standing on its object, 5.5 tall, its crown over head height, like the ones on the hills round the maps: a trunk
    # and a round crown of two faceted blobs.
    gcyl(b, (0, 0, 0), (0, 3.0, 0), 0.17, 0.12, sides=6, cell=BARK)
    for (x, y, z), r, h in (((0, 2.9, 0), 1.4, 2.4), ((0.5, 3.9, 0.3), 0.9, 1.6)):
        b.dome(g(x, y, z), r, h, rings=3, sides=8, cell=LEAVES)
        b.dome(g(x, y, z), r, -h * 0.3, rings=2, sides=8, cell=LEAVES)


def collectible(b):
    # An intelligence case centred on its object, which the templates show at half size.
    gbox(b, (-0.5, -0.36, -0.16), (0.5, 0.36, 0.16), DARK)
    gbox(b, (-0.16, 0.36, -0.04), (0.16, 0.48, 0.04), METAL)
    gbox(b, (-0.4, -0.1, 0.16), (0.4, 0.1, 0.18), LIGHT)


VEHICLES = {"CarBody": car_body, "CarGun": car_gun, "CarWheel": wheel(0.35, 0.3), "TankHull": tank_hull,
            "TankTurret": tank_turret, "TankBarrel": tank_barrel, "TankWheel": wheel(0.4, 0.3),
            "HeliFuselage": heli_fuselage, "HeliTail": heli_tail, "MainRotor": main_rotor, "TailRotor": tail_rotor,
            "Wreck": wreck}
PROPS = {"Crate": crate, "Barrel": barrel, "ExplosiveBarrel": explosive_barrel, "Wall": wall, "Fence": fence, "Rock": rock, "House": house,
         "Sandbags": sandbags, "Ladder": ladder, "BuyStation": buy_station, "Collectible": collectible,
         "Container": container, "SandbagWall": sandbag_wall, "Crag": crag, "Tractor": tractor, "Digger": digger,
         "AmmoStation": ammo_station, "GunStation": gun_station, "DrumWreck": drum_wreck, "Tree": tree}


def main():
    global ATLAS
    ATLAS = atlas()
    only = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for folder, models in (("Vehicles", VEHICLES), ("Props", PROPS)):
        for name, parts in models.items():
            if not only or name in only:
                lowpoly.write_static(folder, name, parts, ATLAS)


main()

"""Writes the weapons: for each catalogue weapon a first-person model (gun and gloved hands, with
its take-in, put-away, fire, reload, idle and sprint clips) and a world model (the gun alone, for
the guns other players hold and the pick-ups), the cloth wraps of the sniper rifles' barrels, the
thrown grenade, the launcher's shell, and the gun camouflage skins.

    blender -b --python content/tools/weapons.py [-- Name ...]

Writes content/resources/Models/Weapons/*.glb and textures/weapons/*.png.
"""

import json
import math
import os
import sys

import bpy
from mathutils import Euler, Matrix, Quaternion

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402
from lowpoly import Atlas, Builder, camo, noisy  # noqa: E402
from weapon_shapes import WEAPONS, lamp, muzzle, sights  # noqa: E402

OUT = os.path.join(lowpoly.CONTENT, "resources", "Models", "Weapons")

METAL, POLYMER, WOOD, GLOVE, SLEEVE, SKIN, DARK, LENS, BLADE, OLIVE, BRASS, RED = range(12)
CAMO_CELLS = (METAL, POLYMER)


def gun_atlas(pattern=None, seed=0):
    a = Atlas()
    if pattern:
        a.paint(METAL, camo(pattern, seed))
        a.paint(POLYMER, camo(pattern, seed + 1))
    else:
        a.paint(METAL, noisy((62, 64, 68), 0.02, 1))
        a.paint(POLYMER, noisy((40, 42, 40), 0.02, 2))
    a.paint(WOOD, noisy((120, 78, 44), 0.04, 3))
    a.flat(GLOVE, (48, 44, 40))
    a.paint(SLEEVE, camo([(86, 98, 56), (52, 66, 38), (110, 96, 64)], 7))
    a.flat(SKIN, (214, 170, 132))
    a.flat(DARK, (22, 22, 24))
    a.flat(LENS, (60, 110, 150))
    a.flat(BLADE, (180, 184, 190))
    a.flat(OLIVE, (74, 84, 52))
    a.flat(BRASS, (190, 150, 70))
    a.flat(RED, (200, 30, 24))
    return a


CAMOS = {
    "Woodland": ([(86, 98, 56), (52, 66, 38), (110, 96, 64), (38, 40, 30)], 11),
    "Desert": ([(196, 170, 122), (160, 128, 88), (220, 200, 156)], 12),
    "Urban": ([(120, 122, 126), (70, 72, 78), (170, 170, 172), (40, 40, 44)], 13),
}

# Bones: the whole view moves on Rig; the magazine and the left hand move on their own in reloads.
BONES = [("Rig", None, (0, 0, 0)), ("Mag", "Rig", (0, 0, 0)), ("HandL", "Rig", (0, 0, 0)), ("Bolt", "Rig", (0, 0, 0))]


def rot_x(deg):
    return Matrix.Rotation(math.radians(deg), 4, "X")


def translate(x, y, z):
    return Matrix.Translation((x, y, z))


# ---- guns

def gun(b, name):
    """The gun's parts; the magazine, the left hand and the bolt on their own bones."""
    shape = WEAPONS[name]
    kind = shape["kind"]
    if kind == "knife":
        b.box((-0.012, -0.02, -0.1), (0.012, 0.02, 0.01), DARK, "Rig")  # handle
        b.box((-0.02, -0.03, 0.0), (0.02, 0.03, 0.015), METAL, "Rig")  # guard
        b.box((-0.004, -0.03, 0.015), (0.004, 0.015, 0.2), BLADE, "Rig", taper=0.3)
        return
    if kind == "grenade":
        b.dome((0, 0, 0.0), 0.034, 0.045, rings=3, sides=8, cell=OLIVE, group="Rig")
        b.dome((0, 0, 0.0), 0.034, -0.04, rings=3, sides=8, cell=OLIVE, group="Rig")
        b.cylinder((0, 0, 0.04), (0, 0, 0.065), 0.012, sides=6, cell=METAL, group="Rig")
        b.box((0.0, -0.006, 0.045), (0.04, 0.006, 0.055), METAL, "Rig")  # lever
        return
    rl, rh, rw = shape["receiver"]
    bl, br = shape["barrel"]
    sl = shape["stock"]
    ml, mang, mat = shape["mag"]
    extras = shape["extras"]
    wood = "wood" in extras
    front = 0.05 - rl
    axis_z = rh * 0.55
    body_cell = WOOD if wood else POLYMER
    if kind == "pistol":
        b.box((-rw / 2, front, 0.0), (rw / 2, 0.05, rh), METAL, "Rig")
        if "slide" in extras:
            b.box((-rw / 2 - 0.003, front - 0.003, rh * 0.45), (rw / 2 + 0.003, 0.052, rh + 0.004), DARK, "Bolt")
        grip_m = translate(0, 0.02, 0) @ rot_x(14)
        b.box((-rw / 2, -0.025, -0.1), (rw / 2, 0.025, 0.005), POLYMER, "Rig", matrix=grip_m)
        if "cylinder" in extras:
            b.cylinder((0, front + 0.06, axis_z), (0, front + 0.005, axis_z), 0.028, sides=7, cell=METAL, group="Rig")
        b.cylinder((0, front, axis_z), (0, front - bl, axis_z), br, sides=6, cell=DARK, group="Rig")
        b.box((-0.004, front + 0.005, rh), (0.004, front + 0.015, rh + 0.012), DARK, "Rig")  # front sight
        if ml:
            b.box((-rw / 2 + 0.004, -0.022, -0.1 - ml), (rw / 2 - 0.004, 0.018, -0.09), DARK, "Mag",
                  matrix=grip_m)
        return
    # Receiver, barrel, stock, grip.
    b.box((-rw / 2, front, 0.0), (rw / 2, 0.05, rh), METAL, "Rig")
    b.box((-rw / 2 - 0.002, front + 0.02, rh * 0.55), (rw / 2 + 0.002, 0.02, rh * 0.8), DARK, "Rig")  # port
    b.cylinder((0, front, axis_z), (0, front - bl, axis_z), br, sides=6, cell=DARK, group="Rig")
    b.cylinder((0, front - bl + 0.03, axis_z), (0, front - bl - 0.005, axis_z), br * 1.5, sides=6, cell=DARK, group="Rig")
    if sl:
        if "foldstock" in extras:
            b.box((-0.008, 0.05, rh * 0.6), (0.008, 0.05 + sl, rh * 0.8), DARK, "Rig")
            b.box((-0.02, 0.04 + sl, 0.0), (0.02, 0.05 + sl, rh * 0.8), DARK, "Rig")
        else:
            b.box((-rw / 2 + 0.004, 0.05, -0.04), (rw / 2 - 0.004, 0.05 + sl, rh * 0.9), body_cell, "Rig", taper=1.0)
            b.box((-rw / 2, 0.04 + sl, -0.05), (rw / 2, 0.055 + sl, rh * 0.95), DARK, "Rig")  # butt pad
    grip_m = translate(0, 0.02, 0) @ rot_x(18)
    b.box((-rw / 2 + 0.004, -0.02, -0.1), (rw / 2 - 0.004, 0.02, 0.005), POLYMER, "Rig", matrix=grip_m)
    b.box((-0.006, -0.02, -0.035), (0.006, 0.02, -0.03), DARK, "Rig")  # trigger guard
    if "handguard" in extras:
        hl = min(bl * 0.6, 0.22)
        b.box((-rw / 2 - 0.004, front - hl, axis_z - 0.035), (rw / 2 + 0.004, front + 0.01, axis_z + 0.03),
              body_cell, "Rig")
    if "rail" in extras or "carry" in extras:
        b.box((-0.012, front + 0.01, rh), (0.012, 0.02, rh + 0.012), DARK, "Rig")
    if "carry" in extras:
        b.box((-0.008, front + 0.06, rh + 0.012), (0.008, -0.02, rh + 0.04), DARK, "Rig")
    if "scope" in extras:
        sz = rh + 0.045
        b.cylinder((0, 0.0, sz), (0, -0.24, sz), 0.021, sides=8, cell=DARK, group="Rig")
        b.cylinder((0, -0.24, sz), (0, -0.28, sz), 0.03, 0.03, sides=8, cell=DARK, group="Rig")
        b.cylinder((0, 0.04, sz), (0, 0.0, sz), 0.026, 0.021, sides=8, cell=DARK, group="Rig")
        b.box((-0.006, -0.2, rh), (0.006, -0.18, sz), DARK, "Rig")
        b.box((-0.006, -0.06, rh), (0.006, -0.04, sz), DARK, "Rig")
    else:
        b.box((-0.004, front - bl + 0.04, axis_z + br), (0.004, front - bl + 0.05, axis_z + br + 0.03), DARK, "Rig")
        if not sights(name):  # else the rear sight is one of the sights the gun takes
            b.box((-0.012, 0.0, rh), (0.012, 0.02, rh + 0.02), DARK, "Rig")
    if "bolt" in extras:
        b.cylinder((0, 0.02, rh * 0.7), (-0.06, 0.03, rh * 0.7), 0.006, sides=5, cell=METAL, group="Bolt")
        b.cylinder((-0.06, 0.03, rh * 0.7), (-0.065, 0.03, rh * 0.7), 0.012, sides=6, cell=METAL, group="Bolt")
    if "tube" in extras:
        b.cylinder((0, front, axis_z - br - 0.014), (0, front - bl + 0.04, axis_z - br - 0.014), 0.012, sides=6,
                   cell=DARK, group="Rig")
    if "pump" in extras:
        b.cylinder((0, front - 0.03, axis_z - br - 0.014), (0, front - 0.17, axis_z - br - 0.014), 0.024, sides=7,
                   cell=WOOD, group="HandL")
    if "bipod" in extras:
        for x in (-0.02, 0.02):
            b.cylinder((x, front - bl + 0.08, axis_z), (x * 3, front - bl + 0.06, axis_z - 0.12), 0.005, sides=4,
                       cell=DARK, group="Rig")
    if "light" in extras:
        # a lamp clamped to the right of the barrel, its lens ahead
        x, y, z = lamp(name)
        b.box((rw / 2, y + 0.02, z - 0.008), (x - 0.01, y + 0.06, z + 0.008), DARK, "Rig")
        b.cylinder((x, y + 0.07, z), (x, y, z), 0.014, sides=6, cell=DARK, group="Rig")
        b.cylinder((x, y + 0.002, z), (x, y - 0.001, z), 0.011, sides=6, cell=LENS, group="Rig")
    if "boxmag" in extras:
        b.box((-0.05, mat * -1 - 0.06, -0.09), (0.05, mat * -1 + 0.06, 0.0), OLIVE, "Mag")
    elif ml:
        m = translate(0, -mat, 0.0) @ rot_x(-mang)
        b.box((-rw / 2 + 0.006, -0.025, -ml), (rw / 2 - 0.006, 0.02, 0.005), DARK, "Mag", matrix=m)


def hands(b, name):
    """Gloved hands and sleeves reaching back out of the view."""
    shape = WEAPONS[name]
    kind = shape["kind"]
    # The right hand on the grip, its forearm running back to the lower right.
    b.box((-0.03, -0.03, -0.1), (0.03, 0.045, 0.0), GLOVE, "Rig", matrix=translate(0, 0.02, 0) @ rot_x(16))
    b.cylinder((0, 0.05, -0.05), (-0.07, 0.34, -0.17), 0.034, 0.042, sides=6, cell=SLEEVE, group="Rig")
    if kind == "knife":
        return
    if kind == "grenade":
        b.box((0.05, -0.04, -0.05), (0.1, 0.02, 0.02), GLOVE, "HandL")
        b.cylinder((0.08, 0.0, -0.04), (0.2, 0.3, -0.2), 0.034, 0.042, sides=6, cell=SLEEVE, group="HandL")
        return
    if kind == "pistol":
        b.box((0.02, -0.02, -0.09), (0.06, 0.05, -0.01), GLOVE, "HandL")
        b.cylinder((0.05, 0.05, -0.06), (0.17, 0.32, -0.18), 0.034, 0.042, sides=6, cell=SLEEVE, group="HandL")
        return
    rl, rh, _ = shape["receiver"]
    bl, _ = shape["barrel"]
    reach = min(rl - 0.02 + bl * 0.35, 0.42) if kind != "shotgun" else rl + 0.06
    if name == "Bullpup":
        reach = rl - 0.08
    y = 0.05 - reach
    b.box((-0.03, y - 0.04, -0.05), (0.035, y + 0.04, rh * 0.45), GLOVE, "HandL")
    b.cylinder((0.02, y + 0.03, -0.03), (0.2, 0.26, -0.22), 0.034, 0.042, sides=6, cell=SLEEVE, group="HandL")


# ---- clips

def q(x=0, y=0, z=0):
    return Euler((math.radians(x), math.radians(y), math.radians(z)), "XYZ").to_quaternion()


REST = {"Rig": (None, Quaternion())}


def k(rig=(0, 0, 0), rig_rot=(0, 0, 0), mag=None, hand=None, bolt=None):
    pose = {"Rig": (rig, q(*rig_rot))}
    if mag is not None:
        pose["Mag"] = (mag[:3], q(*mag[3:]) if len(mag) > 3 else Quaternion())
    if hand is not None:
        pose["HandL"] = (hand[:3], q(*hand[3:]) if len(hand) > 3 else Quaternion())
    if bolt is not None:
        pose["Bolt"] = (bolt, Quaternion())
    for bone in ("Mag", "HandL", "Bolt"):
        pose.setdefault(bone, ((0, 0, 0), Quaternion()))
    return pose


def clips(name):
    shape = WEAPONS[name]
    kind = shape["kind"]
    c = {"Idle": [(0, k()), (0.5, k((0, 0, 0.004), (-0.6, 0, 0))), (1.0, k())]}
    if kind == "knife":
        c["Fire"] = [(0, k()), (0.1, k((0.08, 0.05, 0.05), (0, 0, -40))), (0.2, k((-0.1, -0.2, -0.03), (0, 10, 35))),
                     (0.4, k())]
        return c
    if kind == "grenade":
        c["Fire"] = [(0, k()), (0.2, k((0, 0.15, 0.1), (-30, 0, 0))), (0.35, k((0, -0.25, 0.05), (20, 0, 0))),
                     (0.5, k((0, 0, -0.3), (40, 0, 0)))]
        return c
    heavy = name in ("Sniper", "Shotgun", "GrenadeLauncher", "Revolver", "BattleRifle", "MarksmanRifle")
    kick = 0.05 if heavy else 0.025
    rise = -7 if heavy else -3
    fire_len = 0.5 if kind in ("sniper", "shotgun") else 0.25 if heavy or kind == "pistol" else 0.1
    fire = [(0, k()), (fire_len * 0.25, k((0, kick, 0.005), (rise, 0, 0), bolt=(0, 0.04, 0))), (fire_len, k())]
    if kind == "shotgun":
        fire = [(0, k()), (0.08, k((0, kick, 0.01), (rise, 0, 0))), (0.25, k((0, 0.01, 0), (-2, 0, 0), hand=(0, 0.08, 0))),
                (0.5, k())]
    c["Fire"] = fire
    tilt = (-8, 25, 8)
    if kind == "sniper":
        c["Reload_1_3"] = [(0, k()), (0.5, k((0.02, 0, 0.02), tilt, bolt=(0, 0.06, 0)))]
        c["Reload_2_3"] = [(0, k((0.02, 0, 0.02), tilt, bolt=(0, 0.06, 0))),
                           (0.3, k((0.02, 0, 0.02), tilt, hand=(-0.02, 0.18, 0.06), bolt=(0, 0.06, 0))),
                           (0.6, k((0.02, 0, 0.02), tilt, bolt=(0, 0.06, 0)))]
        c["Reload_3_3"] = [(0, k((0.02, 0, 0.02), tilt, bolt=(0, 0.06, 0))), (0.5, k())]
    elif kind == "shotgun":
        shells = [(0, k())]
        for i in range(3):
            t = 0.2 + i * 0.45
            shells += [(t, k((0.02, 0, 0.02), tilt)), (t + 0.2, k((0.02, 0, 0.02), tilt, hand=(0.0, 0.12, -0.06))),
                       (t + 0.4, k((0.02, 0, 0.02), tilt, hand=(0.0, 0.04, -0.02)))]
        shells += [(1.8, k())]
        c["Reload"] = shells
    else:
        drop = (0, 0.02, -0.28, 20, 0, 0)
        c["Reload"] = [(0, k()), (0.25, k((0.02, 0, 0.02), tilt)),
                       (0.4, k((0.02, 0, 0.02), tilt, mag=(0, 0, -0.03), hand=(0, 0.02, -0.08))),
                       (0.6, k((0.02, 0, 0.02), tilt, mag=drop, hand=(0.02, 0.15, -0.2))),
                       (0.85, k((0.02, 0, 0.02), tilt, mag=(0, 0.02, -0.14), hand=(0, 0.08, -0.14))),
                       (1.05, k((0.02, 0, 0.02), tilt, mag=(0, 0, 0), hand=(0, 0.03, -0.06))),
                       (1.25, k((0.01, 0, 0.01), (-4, 12, 4))), (1.5, k())]
    c["TakeIn"] = [(0, k((0, 0.05, -0.25), (40, 0, 0))), (0.5, k())]
    c["TakeOut"] = [(0, k()), (0.5, k((0, 0.05, -0.25), (40, 0, 0)))]
    c["Run"] = [(0, k((0.05, 0, -0.02), (15, 0, 30))), (0.4, k((0.05, 0, -0.035), (17, 4, 32))),
                (0.8, k((0.05, 0, -0.02), (15, 0, 30)))]
    return c


# ---- writing

def template_lengths(name):
    with open(os.path.join(lowpoly.CONTENT, "templates", "weapons", name + ".json")) as f:
        template = json.load(f)
    model = next(c for c in template["children"] if c.get("name") == "Model")
    listed = next((c for c in model["components"] if c["type"] == "Animation"), {}).get("clips", [])
    return {c["name"]: c["length"] for c in listed}


def build(name, first_person, atlas, image):
    lowpoly.clean_scene()
    rig = lowpoly.armature(BONES)
    img = atlas.image(image)
    img.pack()
    b = Builder(atlas)
    gun(b, name)
    if first_person:
        hands(b, name)
    mesh = b.object(name, [lowpoly.material(name, img)])
    lowpoly.bind(mesh, rig)
    if first_person:
        lengths = template_lengths(name)
        for clip, keys in clips(name).items():
            # Each clip lasts as long as its template says, which the weapon's timings were tuned to.
            scale = lengths.get(clip, keys[-1][0]) / keys[-1][0]
            lowpoly.key_clip(rig, clip, [(t * scale, pose) for t, pose in keys])
    file = name + ".glb" if first_person else "World" + name + ".glb"
    lowpoly.export_glb(os.path.join(OUT, file), animations=first_person, yup=False)


def shell(name, parts):
    lowpoly.clean_scene()
    atlas = gun_atlas()
    img = atlas.image(name)
    img.pack()
    b = Builder(atlas)
    parts(b)
    mesh = b.object(name, [lowpoly.material(name, img)])
    mesh.data.transform(lowpoly.TO_GLTF.to_4x4())
    lowpoly.export_glb(os.path.join(OUT, name + ".glb"), animations=False, yup=False)


def wrap_parts(name):
    """Strips of cloth round the barrel ahead of the handguard, in the gun's axes; they take the camouflage
    the gun wears (the polymer cell)."""
    rl, rh, _ = WEAPONS[name]["receiver"]
    bl, br = WEAPONS[name]["barrel"]
    front = 0.05 - rl - (min(bl * 0.6, 0.22) if "handguard" in WEAPONS[name]["extras"] else 0) - 0.03
    axis_z = rh * 0.55

    def parts(b):
        for i in range(4):
            y = front - i * bl * 0.1
            b.cylinder((0, y, axis_z), (0, y - bl * 0.08, axis_z), br + 0.008, br + 0.006, sides=6, cell=POLYMER)
    return parts


def grenade_parts(b):
    b.dome((0, 0, 0.0), 0.06, 0.075, rings=3, sides=8, cell=OLIVE)
    b.dome((0, 0, 0.0), 0.06, -0.065, rings=3, sides=8, cell=OLIVE)
    b.cylinder((0, 0, 0.065), (0, 0, 0.1), 0.02, sides=6, cell=METAL)
    b.box((0.0, -0.01, 0.075), (0.07, 0.01, 0.09), METAL)


def launcher_shell_parts(b):
    b.cylinder((0, 0.06, 0), (0, -0.04, 0), 0.04, sides=8, cell=BRASS)
    b.cylinder((0, -0.04, 0), (0, -0.1, 0), 0.04, 0.015, sides=8, cell=OLIVE)


def main():
    only = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not only:
        for skin, (pattern, seed) in CAMOS.items():
            gun_atlas(pattern, seed).save_png(os.path.join(lowpoly.CONTENT, "textures", "weapons", skin + ".png"))
        gun_atlas().save_png(os.path.join(lowpoly.CONTENT, "textures", "weapons", "GunPlain.png"))
        shell("HandGrenade", grenade_parts)
        shell("LauncherShell", launcher_shell_parts)
    for name in WEAPONS:
        if only and name not in only:
            continue
        build(name, True, gun_atlas(), name)
        build(name, False, gun_atlas(), name)
        if WEAPONS[name].get("wrap"):
            shell(name + "Wrap", wrap_parts(name))


main()

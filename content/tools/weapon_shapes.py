"""The shapes of the catalogue's weapons, as numbers both the Blender script and the template
writer read. Metres, Blender's axes: the barrel points -Y, +Z up, origin where the right hand
grips. Plain Python (no Blender).
"""

# kind: how it is held and animated ("rifle", "pistol", "sniper", "shotgun", "knife", "grenade").
# receiver: length, height, width; barrel: length, radius; stock: length or 0; mag: length down,
# angle forward in degrees, how far ahead of the grip, or 0 for none; extras: parts by name ("light": a
# lamp beside the barrel, which the player switches); wrap: camouflage cloth round the barrel; heavy: carried lower, its fore end held further out; sights: the sights the gun's top takes in turn (T), the
# first one fitted when the player has not chosen yet.
WEAPONS = {
    "Knife": {"kind": "knife"},
    "Grenade": {"kind": "grenade"},
    "Pistol": {"kind": "pistol", "receiver": (0.17, 0.05, 0.03), "barrel": (0.02, 0.008), "stock": 0,
               "mag": (0.0, 0, 0.0), "extras": ["slide"]},
    "Revolver": {"kind": "pistol", "receiver": (0.08, 0.05, 0.035), "barrel": (0.13, 0.011), "stock": 0,
                 "mag": (0.0, 0, 0.0), "extras": ["cylinder"]},
    "MachinePistol": {"kind": "pistol", "receiver": (0.19, 0.055, 0.032), "barrel": (0.03, 0.009), "stock": 0,
                      "mag": (0.16, 0, 0.0), "extras": ["slide"]},
    "SMG": {"kind": "rifle", "receiver": (0.26, 0.07, 0.045), "barrel": (0.1, 0.012), "stock": 0.18,
            "mag": (0.17, 5, 0.07), "extras": ["foldstock"], "sights": ["Iron Sight", "Red Dot"]},
    "Carbine": {"kind": "rifle", "receiver": (0.3, 0.07, 0.045), "barrel": (0.2, 0.011), "stock": 0.22,
                "mag": (0.16, 12, 0.09), "extras": ["handguard", "rail", "light"],
                "sights": ["Iron Sight", "Red Dot", "Scope"]},
    "AssaultRifle": {"kind": "rifle", "receiver": (0.32, 0.075, 0.045), "barrel": (0.26, 0.011), "stock": 0.24,
                     "mag": (0.2, 18, 0.1), "extras": ["handguard", "wood"],
                     "sights": ["Iron Sight", "Red Dot", "Scope"]},
    "BattleRifle": {"kind": "rifle", "receiver": (0.36, 0.08, 0.05), "barrel": (0.32, 0.013), "stock": 0.26,
                    "mag": (0.15, 5, 0.1), "extras": ["handguard", "rail", "light"],
                    "sights": ["Iron Sight", "Red Dot", "Scope"]},
    "Bullpup": {"kind": "rifle", "receiver": (0.42, 0.09, 0.05), "barrel": (0.14, 0.011), "stock": 0,
                "mag": (0.15, 8, -0.2), "extras": ["carry"]},
    "MarksmanRifle": {"kind": "sniper", "receiver": (0.36, 0.075, 0.045), "barrel": (0.42, 0.012), "stock": 0.26,
                      "mag": (0.12, 5, 0.1), "extras": ["scope", "handguard"], "wrap": True},
    "Sniper": {"kind": "sniper", "receiver": (0.34, 0.07, 0.045), "barrel": (0.55, 0.014), "stock": 0.3,
               "mag": (0.07, 0, 0.09), "extras": ["scope", "bolt", "wood"], "wrap": True},
    "Shotgun": {"kind": "shotgun", "receiver": (0.26, 0.075, 0.05), "barrel": (0.42, 0.016), "stock": 0.28,
                "mag": (0.0, 0, 0.0), "extras": ["pump", "tube", "wood", "light"]},
    "AutoShotgun": {"kind": "rifle", "receiver": (0.3, 0.085, 0.055), "barrel": (0.3, 0.018), "stock": 0.22,
                    "mag": (0.14, 0, 0.1), "extras": ["handguard"],
                    "sights": ["Iron Sight", "Red Dot"]},
    "LMG": {"kind": "rifle", "receiver": (0.42, 0.09, 0.06), "barrel": (0.38, 0.015), "stock": 0.24,
            "mag": (0.1, 0, 0.1), "extras": ["boxmag", "bipod", "carry", "handguard"], "heavy": True},
    "GrenadeLauncher": {"kind": "rifle", "receiver": (0.22, 0.08, 0.05), "barrel": (0.3, 0.035), "stock": 0.22,
                        "mag": (0.0, 0, 0.0), "extras": ["tube_big"], "heavy": True},
}


def muzzle(name):
    """The end of the barrel (Blender axes), where shots and flashes start."""
    shape = WEAPONS[name]
    kind = shape["kind"]
    if kind == "knife":
        return (0, -0.25, 0.01)
    if kind == "grenade":
        return (0, -0.05, 0.03)
    rl, rh, _ = shape["receiver"]
    bl, _ = shape["barrel"]
    return (0, 0.05 - rl - bl, rh * 0.55)


def lamp(name):
    """The lens of the lamp beside the barrel (Blender axes), where the light shines from; None for a
    gun without one."""
    shape = WEAPONS[name]
    if "light" not in shape.get("extras", []):
        return None
    rl, rh, rw = shape["receiver"]
    front = 0.05 - rl
    return (rw / 2 + 0.018, front - 0.1, rh * 0.55)


def sight(name):
    """How high over the grip the eye looks along the sights (Blender z): the front sight's top on a
    pistol, the scope's axis, the top of a carry handle, else midway between the rear and front sights."""
    shape = WEAPONS[name]
    rh = shape["receiver"][1]
    extras = shape["extras"]
    if shape["kind"] == "pistol":
        return rh + 0.012
    if "scope" in extras:
        return rh + 0.045
    if "carry" in extras:
        return rh + 0.04
    front = rh * 0.55 + shape["barrel"][1] + 0.03
    return (rh + 0.02 + front) / 2


def sights(name):
    """The sights the gun takes, by the names of their objects; none for a gun with its sights built in."""
    return WEAPONS[name].get("sights", [])


def sight_seat(name):
    """Where a sight stands on the gun (Blender axes): on the receiver's top, or its rail's, a little ahead of
    the middle."""
    rl, rh, _ = WEAPONS[name]["receiver"]
    rail = 0.012 if "rail" in WEAPONS[name]["extras"] else 0
    return (0, 0.05 - rl * 0.4, rh + rail)


def held_pose(name):
    """The characters' clip (tools/characters.py) for holding the gun while their hands are at rest; none for
    the knife and the grenade, which are in hand only for their strike and throw."""
    shape = WEAPONS[name]
    if shape["kind"] in ("knife", "grenade"):
        return None
    if shape["kind"] == "pistol":
        return "Pistol_Idle"
    return "Heavy_Idle" if shape.get("heavy") else "GunIdle"

#!/usr/bin/env python3
"""Puts the vehicle and prop models on their templates: each shape part of the car, the tank, the
helicopter and the wreck shows its model in place of the box or cylinder it was; the crates and
barrels the offline maps' spawners draw from resources/Scenery wear theirs, and the other props a
map may place are templates of their own in resources/Props (kept apart, so the spawners do not
draw them).

    python3 content/tools/dress_vehicles_props.py

Plain Python, no Blender; only visual fields change, colliders and behaviour stay. Running it again
gives the same files.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_files import CONTENT, load, save  # noqa: E402
VEHICLES = "resources/Models/Vehicles/"
PROPS = "resources/Models/Props/"

# Vehicle part objects by name and the model each shows.
PARTS = {
    "resources/Vehicles/Car.json": {"Body": "CarBody", "Gun": "CarGun", "Tyre": "CarWheel"},
    "resources/Vehicles/Tank.json": {"Hull": "TankHull", "Dome": "TankTurret", "Barrel": "TankBarrel",
                                     "Wheel": "TankWheel"},
    "resources/Vehicles/Helicopter.json": {"Fuselage": "HeliFuselage", "Tail Boom": "HeliTail"},
    "resources/Vehicles/Wreck.json": {"Hulk": "Wreck"},
}
# The rotors' blades: the main rotor's lie flat, the tail rotor's stand up.
ROTORS = {"Main Rotor": "MainRotor", "Tail Rotor": "TailRotor"}
# Parts drawn by another part's model now.
DROPPED = {"resources/Vehicles/Car.json": ["Cabin"]}

# Props: name -> (folder, collider size, collider centre, surface tag); crates and barrels are centred
# on their object, the others stand on it. The tag picks the impact and the steps on the prop.
SCENERY = {
    "Crate": ("Scenery", [1, 1, 1], [0, 0, 0], "Wood"),
    "Barrel": ("Scenery", [0.8, 1.2, 0.8], [0, 0, 0], "Metal"),
    "Wall": ("Props", [4, 2.6, 0.3], [0, 1.3, 0], "Concrete"),
    "Fence": ("Props", [2.1, 1.2, 0.1], [0, 0.6, 0], "Wood"),
    "Rock": ("Props", [2.2, 1.2, 1.8], [0, 0.5, 0], "Concrete"),
    "Sandbags": ("Props", [2.4, 0.76, 0.44], [0, 0.38, 0], "Dirt"),
    "Ladder": ("Props", [0.6, 4, 0.1], [0, 2, 0], "Metal"),
    "BuyStation": ("Props", [1.2, 2, 0.8], [0, 1, 0], "Metal"),
    # its tag names the blast a bullet makes on it (templates/impacts/Explosive)
    "ExplosiveBarrel": ("Props", [0.8, 1.2, 0.8], [0, 0.6, 0], "Explosive"),
    # what a drum leaves when it blows (templates/impacts/Explosive puts it in the drum's place)
    "DrumWreck": ("Props", [0.9, 0.5, 0.9], [0, 0.25, 0], "Metal"),
    # only the trunk stops a body or a bullet; the crown is over head height
    "Tree": ("Props", [0.4, 3, 0.4], [0, 1.5, 0], "Wood"),
}
# The maps' own prop templates (templates/props) by the model each wears. Their collider stays the box
# it was: a crate keeps its unit box and its scale, which the maps set per crate; the others never are
# scaled by a map, so their scale moves into the collider's size and their models keep their shape.
MAP_PROPS = {"Crate": "Crate", "Barrel": "Barrel", "Container": "Container", "Sandbags": "SandbagWall"}
SCALED = {"Crate"}
# Props that are loose bodies, by mass.
LOOSE = {"ExplosiveBarrel": 20, "DrumWreck": 12}


def show(obj, model):
    for c in obj["components"]:
        if c["type"] == "MeshRenderer":
            c.pop("mesh", None)
            c.pop("material", None)
            c["model"] = model
    obj.pop("scale", None)


def walk(obj, visit):
    visit(obj)
    for c in obj.get("children", []):
        walk(c, visit)


def vehicles():
    for path, parts in PARTS.items():
        d = load(path)
        drop = DROPPED.get(path, [])
        d["children"] = [c for c in d.get("children", []) if c.get("name") not in drop]

        def visit(o):
            name = o.get("name")
            if name in parts and any(c["type"] == "MeshRenderer" for c in o.get("components", [])):
                show(o, VEHICLES + parts[name])
            if name in ROTORS:
                for blade in o.get("children", []):
                    if blade.get("name") == "Blades":
                        show(blade, VEHICLES + ROTORS[name])
        walk(d, visit)
        save(path, d)


def scenery():
    for name, (folder, size, centre, tag) in SCENERY.items():
        path = "resources/" + folder + "/" + name + ".json"
        model = name
        d = {"name": name, "tag": tag, "components": [{"type": "BoxCollider", "size": size, "center": centre},
                                                      {"type": "MeshRenderer", "model": PROPS + model}]}
        if name in LOOSE:
            d["components"].insert(0, {"type": "Rigidbody", "mass": LOOSE[name]})
        save(path, d)
    house = {"name": "House", "components": [{"type": "MeshRenderer", "model": PROPS + "House"}], "children": []}
    # Walls, floor and roof as boxes, the doorway open.
    for i, (size, centre) in enumerate((([6, 0.2, 6], [0, 0.1, 0]), ([6, 2.8, 0.2], [0, 1.6, -2.9]),
                                        ([0.2, 2.8, 5.6], [-2.9, 1.6, 0]), ([0.2, 2.8, 5.6], [2.9, 1.6, 0]),
                                        ([2.4, 2.8, 0.2], [-1.8, 1.6, 2.9]), ([2.4, 2.8, 0.2], [1.8, 1.6, 2.9]),
                                        ([1.2, 0.8, 0.2], [0, 2.6, 2.9]), ([6.4, 0.25, 6.4], [0, 3.125, 0]))):
        house["children"].append({"name": "Part %d" % i, "position": centre,
                                  "components": [{"type": "BoxCollider", "size": size}]})
    save("resources/Props/House.json", house)


def map_props():
    for name, model in MAP_PROPS.items():
        path = "templates/props/" + name + ".json"
        d = load(path)
        scale = d.get("scale")
        show(d, PROPS + model)
        if name in SCALED:
            d["scale"] = scale
        elif scale:
            next(c for c in d["components"] if c["type"] == "BoxCollider")["size"] = scale
        save(path, d)


def collectibles():
    for path in ("templates/match/Collectible.json", "templates/offline/Collectible.json"):
        d = load(path)
        for c in d["components"]:
            if c["type"] == "MeshRenderer":
                c.pop("mesh", None)
                c.pop("material", None)
                c["model"] = PROPS + "Collectible"
            if c["type"] == "BoxCollider":
                c["size"] = [1, 0.8, 0.4]
        save(path, d)


def blast():
    """What a bullet makes on an explosive barrel: the grenade's fire and noise, harmless, the barrel
    spent and left as its wreck, with a push that throws the bodies around it, the wreck among them."""
    d = load("templates/weapons/Explosion.json")
    d["name"] = "Explosive"
    d.pop("id", None)

    def play_at_once(o):
        for c in o.get("components", []):
            if c["type"] == "ParticleSystem":
                c.pop("playOnAwake", None)
        for ch in o.get("children", []):
            play_at_once(ch)
    play_at_once(d)
    d["components"] = [{"type": "DestroyAfterTQ", "destroyAfter": 4},
                       {"type": "DrumBurst", "wreck": "resources/Props/DrumWreck"}] + \
        [c for c in d["components"] if c["type"] not in ("ExplosionDamage", "DestroyAfterTQ", "DrumBurst")]
    d["children"] = [c for c in d.get("children", []) if c.get("name") != "Blast"] + [
        {"name": "Blast", "components": [{"type": "sc_explosion", "radius": 6, "exp_power": 5000}]}]
    save("templates/impacts/Explosive.json", d)
    for path in ("templates/weapons/Bullet.json", "templates/weapons/Pellet.json"):
        b = load(path)
        bullet = next(c for c in b["components"] if c["type"] == "Bullet")
        if "templates/impacts/Explosive" not in bullet["impactObjects"]:
            bullet["impactObjects"].append("templates/impacts/Explosive")
        save(path, b)


def main():
    vehicles()
    scenery()
    blast()
    map_props()
    collectibles()


main()

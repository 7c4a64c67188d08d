#!/usr/bin/env python3
"""Puts the weapon models on the templates: the first-person weapons (model, fire point, the sights they
take and their camouflage), the guns other players hold, the ground pick-ups, the thrown grenade and the
launcher's shell.

    python3 content/tools/dress_weapons.py

Plain Python, no Blender; only visual fields and the sight and camouflage switchers change. Running it again gives the same files.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_files import CONTENT, load, save  # noqa: E402
from skeleton import to_game  # noqa: E402
from weapon_shapes import WEAPONS, held_pose, lamp, muzzle, sight, sight_seat, sights  # noqa: E402

MODELS = "resources/Models/Weapons/"

# Where the first-person gun's grip sits below and right of the eye.
VIEW_GRIP = {"rifle": [0.13, -0.14, 0.26], "sniper": [0.13, -0.14, 0.26], "shotgun": [0.13, -0.14, 0.26],
             "pistol": [0.12, -0.13, 0.3], "knife": [0.16, -0.16, 0.3], "grenade": [0.16, -0.15, 0.3]}


def child(obj, name):
    return next(c for c in obj.get("children", []) if c.get("name") == name)


def renderer(obj):
    return next(c for c in obj["components"] if c["type"] == "MeshRenderer")


def wear(obj, model):
    """Shows `model` on the object in place of its shape, at its own size."""
    r = renderer(obj)
    r.pop("mesh", None)
    r.pop("material", None)
    r["model"] = MODELS + model
    obj.pop("scale", None)
    obj.pop("rotation", None)


# The model each sight wears, by its object's name.
SIGHT_MODELS = {"Iron Sight": "IronSight", "Red Dot": "RedDot", "Scope": "Scope"}
CAMOUFLAGES = ["textures/weapons/Woodland", "textures/weapons/Desert", "textures/weapons/Urban"]


def put(d, new):
    """Puts the component on the weapon in place of the one of its type, else before its sync."""
    d["components"] = [c for c in d["components"] if c["type"] != new["type"]]
    at = next((i for i, c in enumerate(d["components"]) if c["type"] == "WeaponSync_Catcher"), len(d["components"]))
    d["components"].insert(at, new)


def on_rig(model, parts):
    """Puts the objects on the gun's rig bone so that they go where its clips take the gun: the bone's object
    is written out under the model, which finds it there by name."""
    model.pop("children", None)
    if parts:
        model["children"] = [{"name": "Skeleton", "children": [{"name": "Rig", "children": parts}]}]


def attachments(d, name):
    """The sights the gun takes, T cycling them; none for a gun with its sights built in."""
    d["children"] = [c for c in d["children"] if c.get("name") != "Attachments"]
    d["components"] = [c for c in d["components"] if c["type"] != "r_AttachmentManager"]
    if not sights(name):
        return []
    put(d, {"type": "r_AttachmentManager", "m_WeaponParent": d["id"], "m_AttachmentsParent": "attachments",
            "m_DefaultAttachment": 0})
    return [{"name": "Attachments", "id": "attachments", "position": to_game(sight_seat(name)), "children": [
        {"name": part, "components": [{"type": "MeshRenderer", "castShadows": False,
                                       "model": MODELS + "Attachments/" + SIGHT_MODELS[part]}]}
        for part in sights(name)]}]


def camouflage(d, name, model):
    """Q lays the next camouflage on the gun and the hands' sleeves stay as they are (one atlas, its metal and
    polymer cells painted). A sniper rifle's barrel wrap is its camouflage object and wears the same."""
    camo = {"type": "r_CamoGunManager", "m_WeaponParent": d["id"], "gunMeshes": [renderer(model)["id"]],
            "_textures": CAMOUFLAGES}
    put(d, camo)
    if not WEAPONS[name].get("wrap"):
        return []
    camo["gunMeshes"].append("wrapMesh")
    camo["m_AttachmentsCamo"] = [{"m_CamoGunChild": "wrap"}]
    camo["m_DefaultAttachment"] = 0
    return [{"name": "Barrel Wrap", "id": "wrap", "components": [
        {"type": "MeshRenderer", "id": "wrapMesh", "castShadows": False, "model": MODELS + name + "Wrap"}]}]


def add(a, b):
    return [round(x + y, 4) for x, y in zip(a, b)]


def first_person(name):
    path = "templates/weapons/" + name + ".json"
    d = load(path)
    kind = WEAPONS[name]["kind"]
    grip = VIEW_GRIP[kind]
    model = child(d, "Model")
    wear(model, name)
    model["position"] = grip
    if kind not in ("knife", "grenade"):
        # The switchers name the weapon (its preference keys) and the gun's mesh.
        d.setdefault("id", "weapon")
        renderer(model).setdefault("id", "gunMesh")
    try:
        child(d, "FirePoint")["position"] = add(grip, to_game(muzzle(name)))
    except StopIteration:
        pass
    if kind not in ("knife", "grenade"):
        on_rig(model, attachments(d, name) + camouflage(d, name, model))
    d["children"] = [c for c in d.get("children", []) if c.get("name") != "Flashlight"]
    if lamp(name):
        # The lamp on the gun: a beam ahead from its lens, off until the player switches it.
        d["children"].append({"name": "Flashlight", "position": add(grip, to_game(lamp(name))), "components": [
            {"type": "Light", "id": "lamp", "lightType": "Spot", "color": [1, 0.95, 0.82, 1], "intensity": 3, "range": 30,
             "spotAngle": 35},
            {"type": "AudioSource", "playOnAwake": False},
            {"type": "Flashlight", "turnOn": False, "flashLight": "lamp", "OnOffAudio": "sounds/weapons/FlashlightSwitch"}]})
    for c in d["components"]:
        if kind not in ("knife", "grenade") and c["type"] in ("WeaponScript", "SingleplayerAimPosition"):
            # Down the sights the whole gun moves so that its sight line runs through the middle of the view.
            aim = [round(-grip[0], 3), round(-grip[1] - sight(name), 3), -0.05]
            if c["type"] == "WeaponScript":
                c["Aim"]["aimPosition"] = aim
            else:
                c["AimPosition"] = aim
    save(path, d)


def third_person():
    """The guns other players see in a character's hands: the world models, grip at the holder, and the pose
    the arms hold each in."""
    path = "templates/characters/ThirdPersonWeapons.json"
    d = load(path)
    for weapon in d["children"]:
        name = weapon["name"]
        if name not in WEAPONS:
            continue
        weapon["components"] = [c for c in weapon.get("components", []) if c["type"] != "HeldPose"]
        if held_pose(name):
            weapon["components"].append({"type": "HeldPose", "clip": held_pose(name)})
        model = child(weapon, "Model")
        wear(model, "World" + name)
        model["position"] = [0, 0, 0.2] if WEAPONS[name]["kind"] not in ("knife", "grenade") else [0, 0, 0.1]
        for c in weapon.get("children", []):
            if c.get("id", "").startswith("muzzle"):
                tip = add(model["position"], to_game(muzzle(name)))
                # Shots start clear of the character's own capsule even from a short gun.
                tip[2] = max(tip[2], 0.45)
                c["position"] = tip
    save(path, d)


def pickups():
    for name in WEAPONS:
        path = "resources/Pickups/" + name + ".json"
        if not os.path.exists(os.path.join(CONTENT, path)):
            continue
        d = load(path)
        holder = d if any(c["type"] == "MeshRenderer" for c in d.get("components", [])) else None
        if holder is None:
            holder = next((c for c in d.get("children", []) if any(x["type"] == "MeshRenderer" for x in c.get("components", []))), None)
        if holder is None:
            continue
        wear(holder, "World" + name)
        holder["scale"] = [1.3, 1.3, 1.3]
        save(path, d)


def projectiles():
    for path, model in (("templates/weapons/LauncherGrenade.json", "LauncherShell"),
                        ("resources/Weapons/HandGrenade.json", "HandGrenade")):
        d = load(path)
        wear(child(d, "Body"), model)
        save(path, d)


def main():
    for name in WEAPONS:
        first_person(name)
    third_person()
    pickups()
    projectiles()


main()

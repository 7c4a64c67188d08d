#!/usr/bin/env python3
"""Puts the character models on the templates that show characters: both teams' soldiers, the
soldier bots and human enemies, both zombie kinds and every ragdoll.

    python3 content/tools/dress_characters.py

Plain Python, no Blender. It rewrites only the visual parts: the model object with its skeleton
written out (so that hit boxes, the held gun, the head that looks and the shoulders the hands
clips are limited to can sit on bones by id), the skins, and the ragdolls' bones. Colliders,
behaviour and every other field stay as they are. Running it again gives the same files.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_files import CONTENT, load, save  # noqa: E402
from skeleton import BONES, PARENT, local_offset, to_game  # noqa: E402

MODELS = "resources/Models/Characters/"
SKINS = "textures/characters/"

# Where the held gun sits in the hips' axes (the hands clips hold its grip and fore end there); on the
# hips it stays level while the chest leans and goes down with a crouch.
GUN_ON_HIPS = [0.09, 0.35, 0.0]
HELD_POSES = ["Pistol_Idle", "GunIdle", "Heavy_Idle"]


def skeleton(attach):
    """The model's node tree as template children: `attach` maps a bone to extra fields (an id) and
    children (hit boxes, the gun)."""
    def node(name):
        out = {"name": name, "position": to_game(local_offset(name))}
        extra = attach.get(name, {})
        out.update({k: v for k, v in extra.items() if k != "children"})
        kids = [node(b) for b, parent, _ in BONES if parent == name] + extra.get("children", [])
        if kids:
            out["children"] = kids
        return out
    roots = [b for b, parent, _ in BONES if parent is None]
    return {"name": "Skeleton", "children": [node(r) for r in roots]}


def model(name, renderer_id, model_name, attach, skin=None, obj_id=None):
    renderer = {"type": "MeshRenderer", "id": renderer_id, "model": MODELS + model_name}
    if skin:
        renderer["material"] = {"mainTexture": SKINS + skin}
    out = {"name": name}
    if obj_id:
        out["id"] = obj_id
    out["components"] = [renderer]
    out["children"] = [skeleton(attach)]
    return out


def component(obj, type_name):
    return next(c for c in obj["components"] if c["type"] == type_name)


def child(obj, name):
    return next(c for c in obj["children"] if c.get("name") == name)


def find(obj, key, value):
    """The first object at or below `obj` whose `key` is `value`, so a second run finds what the
    first moved onto the bones."""
    if obj.get(key) == value:
        return obj
    for c in obj.get("children", []):
        found = find(c, key, value)
        if found:
            return found
    return None


def without(children, *names):
    return [c for c in children if c.get("name") not in names]


# ---- soldiers of the two teams

def dress_player(path, skin):
    d = load(path)
    # The character slot shows the soldier's portrait (tools/portraits.py).
    component(d, "m_CharacterData")["Icon"] = {"texture": "textures/portraits/" + skin + "Portrait"}
    pnc = component(d, "PlayerNetworkController")
    pnc["RenderersToDisableOnEnterVehicle"] = ["bodyRenderer"]
    pnc["shoulderR"] = "shoulderR"
    pnc["shoulderL"] = "shoulderL"
    # The own body is not drawn, and its steps are the first-person footsteps' (dress_sounds.py adds the feet).
    pnc["localObjectsToDeactivate"] = ["bodyModel", "thirdPerson"] + (["feet"] if find(d, "id", "feet") else [])
    body = child(d, "Body")
    # The poses the arms hold each kind of gun in (tools/weapon_shapes.py held_pose).
    clips = component(body, "Animation")["clips"]
    for name in HELD_POSES:
        if not any(c["name"] == name for c in clips):
            clips.append({"name": name, "length": 1.5})
    third = find(body, "id", "thirdPerson")
    third["position"] = GUN_ON_HIPS
    attach = {
        "Head": {"id": "headModel"},
        "Hips": {"children": [third]},
        "Shoulder.R": {"id": "shoulderR"},
        "Shoulder.L": {"id": "shoulderL"},
    }
    body["children"] = [model("Model", "bodyRenderer", "Soldier", attach, skin, "bodyModel")] + without(body.get("children", []), "Model")
    # The hit boxes stay on the character as the room's code finds them; the body comes first so that a
    # ragdoll looking for the bone "Head" or "Chest" meets the bone before the box of the same name.
    d["children"] = [c for c in d["children"] if c.get("name") != "Body"]
    d["children"].insert(next(i for i, c in enumerate(d["children"]) if c.get("name") == "Capsule") + 1, body)
    save(path, d)


# ---- the enemies and bots the game drives

def skin_list(skins):
    return [{"body": SKINS + s} for s in skins]


def dress_ai(path, model_name, skins, gun_holder=False):
    d = load(path)
    tex = component(d, "randomTexture")
    for k in ("headMesh", "hand01Mesh", "hand02Mesh", "leg01Mesh", "leg02Mesh"):
        tex.pop(k, None)
    tex["bodyMesh"] = "bodyRenderer"
    tex["possibleTextures"] = skin_list(skins)
    old = {c["name"]: c for c in d["children"]}
    # The body's box stays on the character, where players aim at it; the head's rides on the head bone.
    torso = find(d, "id", "torso")
    torso["position"] = [0, 1.2, 0]
    torso.pop("scale", None)
    torso["components"] = [{"type": "BoxCollider", "size": [0.46, 0.7, 0.3]}]
    head = {"name": "Head", "id": "head", "tag": "Flesh", "position": [0, 0.12, 0.02],
            "components": [{"type": "SphereCollider", "radius": 0.15}]}
    attach = {"Head": {"children": [head]}}
    if gun_holder:
        rifle = find(d, "id", "rifle")
        rifle["position"] = GUN_ON_HIPS
        attach["Hips"] = {"children": [rifle]}
    d["children"] = [model("Model", "bodyRenderer", model_name, attach), torso] + [
        c for n, c in old.items() if n not in ("Torso", "Head", "Arm L", "Arm R", "Leg L", "Leg R", "Rifle", "Model")]
    save(path, d)


# ---- ragdolls: jointed bodies on the bones, posed like the body they replace

RAGDOLL_BONES = [
    {"bone": "Hips", "shape": "Box", "center": [0, 0.03, 0], "size": [0.34, 0.24, 0.22], "mass": 10},
    {"bone": "Spine", "joinedTo": "Hips", "shape": "Box", "center": [0, 0.1, 0], "size": [0.32, 0.2, 0.2], "mass": 8,
     "axis": [0, 1, 0], "swingLimit": 30, "twistLimit": 20},
    {"bone": "Chest", "joinedTo": "Spine", "shape": "Box", "center": [0, 0.11, 0], "size": [0.42, 0.24, 0.25], "mass": 10,
     "axis": [0, 1, 0], "swingLimit": 20, "twistLimit": 15},
    {"bone": "Head", "joinedTo": "Chest", "shape": "Sphere", "center": [0, 0.12, 0.01], "radius": 0.13, "mass": 4,
     "axis": [0, 1, 0], "swingLimit": 40, "twistLimit": 45},
]
for side, x in (("L", -1), ("R", 1)):
    RAGDOLL_BONES += [
        {"bone": "Shoulder." + side, "joinedTo": "Chest", "center": [0, -0.135, 0], "radius": 0.055, "height": 0.3,
         "direction": 1, "mass": 2.5, "axis": [0.3 * x, -1, 0.2], "swingLimit": 70, "twistLimit": 40},
        {"bone": "Forearm." + side, "joinedTo": "Shoulder." + side, "center": [0, -0.16, 0], "radius": 0.045,
         "height": 0.36, "direction": 1, "mass": 1.5, "joint": "Hinge", "axis": [1, 0, 0], "lowLimit": -130, "highLimit": 0},
        {"bone": "Thigh." + side, "joinedTo": "Hips", "center": [0, -0.21, 0], "radius": 0.08, "height": 0.45,
         "direction": 1, "mass": 7, "axis": [0, -1, 0.35], "swingLimit": 65, "twistLimit": 20},
        {"bone": "Shin." + side, "joinedTo": "Thigh." + side, "center": [0, -0.23, -0.02], "radius": 0.065, "height": 0.5,
         "direction": 1, "mass": 4, "joint": "Hinge", "axis": [1, 0, 0], "lowLimit": 0, "highLimit": 130},
    ]


def dress_ragdoll(path, model_name, skins=None, skin=None, own_look=False):
    """`own_look`: the ragdoll wears its one skin whatever the body it replaces wore (a kind with one look)."""
    d = load(path)
    component(d, "Ragdoll")["bones"] = RAGDOLL_BONES
    # The jointed body is the death: a death clip would fight the physics for the bones.
    d["components"] = [c for c in d["components"] if c["type"] not in ("Animation", "RandomAttack")]
    if own_look:
        for c in d["components"]:
            if c["type"] == "randomTexture":
                c["type"] = "ZombieRagdollTexturizer"
                c.pop("activeTexture", None)
                c.pop("isRagdoll", None)
                c["possibleTextures"] = skin_list([skin])
        skins = None
    if skins:
        tex = component(d, "randomTexture")
        for k in ("headMesh", "hand01Mesh", "hand02Mesh", "leg01Mesh", "leg02Mesh"):
            tex.pop(k, None)
        tex["bodyMesh"] = "bodyRenderer"
        tex["possibleTextures"] = skin_list(skins)
    keep = [c for c in d.get("children", []) if c.get("name") not in
            ("Torso", "Head", "Arm L", "Arm R", "Leg L", "Leg R", "Pelvis", "Chest", "Model")]
    d["children"] = [model("Model", "bodyRenderer", model_name, {}, skin)] + keep
    save(path, d)


def wrapped(path, base):
    save(path, {"template": base, "components": [{"type": "NetworkView"}]})


def main():
    dress_player("resources/Characters/Team1/Player1.json", "SoldierWood")
    dress_player("resources/Characters/Team2/Player2.json", "SoldierDesert")
    dress_ai("resources/WaveAI/Humans/Rifleman.json", "Mercenary", ["MercenaryUrban", "MercenaryOlive"], gun_holder=True)
    dress_ai("resources/WaveAI/Zombies/Walker.json", "Zombie", ["ZombieGreen", "ZombieGrey"])
    # Runners have one look, which their ragdolls keep.
    dress_ai("resources/WaveAI/Zombies/Runner.json", "ZombieRunner", ["RunnerRotten"])
    dress_ragdoll("templates/offline/SoldierRagdoll.json", "Mercenary", ["MercenaryUrban", "MercenaryOlive"])
    dress_ragdoll("templates/offline/ZombieRagdoll.json", "Zombie", ["ZombieGreen", "ZombieGrey"])
    if not os.path.exists(os.path.join(CONTENT, "templates/offline/RunnerRagdoll.json")):
        save("templates/offline/RunnerRagdoll.json", load("templates/offline/ZombieRagdoll.json"))
    dress_ragdoll("templates/offline/RunnerRagdoll.json", "ZombieRunner", skin="RunnerRotten", own_look=True)
    wrapped("resources/Ragdolls/RunnerRagdoll.json", "templates/offline/RunnerRagdoll")
    runner = load("resources/WaveAI/Zombies/Runner.json")
    component(runner, "AI")["ragdoll"] = "templates/offline/RunnerRagdoll"
    component(runner, "MultiplayerAi")["ragdoll"] = "resources/Ragdolls/RunnerRagdoll"
    save("resources/WaveAI/Zombies/Runner.json", runner)
    dress_ragdoll("templates/offline/PlayerRagdoll.json", "Soldier", skin="SoldierWood")
    dress_ragdoll("templates/player/Ragdoll.json", "Soldier", skin="SoldierWood")


main()

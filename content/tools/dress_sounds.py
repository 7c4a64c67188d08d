#!/usr/bin/env python3
"""Puts the sounds on the templates and scenes: each bullet impact plays the sound of the surface it
strikes, the step templates play the footsteps of a surface, the characters the game walks (the
remote players' bodies, the enemies and bots) leave those steps under their feet as their walk and
run clips play, the zombies' feet land heavily as their clips' step events say, and every canvas clicks when one of its buttons is clicked. The maps tag their ground and props by surface (scenes/map_parts.py).

    python3 content/tools/dress_sounds.py

Plain Python; run it after dress_characters.py, which rebuilds the characters' bodies. Running it
again gives the same files.
"""

import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content_files import CONTENT, load, save  # noqa: E402

SURFACES = ["Concrete", "Metal", "Wood", "Dirt", "Grass"]
# Impact effects of the surfaces the older templates lack: the dust each throws up.
NEW_IMPACTS = {"Dirt": ([0.2, 0.17, 0.12, 1], [0.45, 0.4, 0.3, 0.8], 8),
               "Grass": ([0.16, 0.2, 0.1, 1], [0.4, 0.45, 0.3, 0.6], 5)}
BULLETS = ["templates/weapons/Bullet.json", "templates/weapons/Pellet.json", "templates/weapons/KnifeStrike.json"]
# Walking characters: template, the object carrying the walk clips' Animation, the walk and run clips
# and their paces (two steps a cycle).
WALKERS = {
    "resources/Characters/Team1/Player1.json": ("Body", ["WalkFront", "WalkBack", "WalkLeft", "WalkRight"], ["RunFront"], 0.5, 0.35),
    "resources/Characters/Team2/Player2.json": ("Body", ["WalkFront", "WalkBack", "WalkLeft", "WalkRight"], ["RunFront"], 0.5, 0.35),
    "resources/WaveAI/Humans/Rifleman.json": (None, ["patrol"], ["run"], 0.55, 0.35),
    "resources/WaveAI/Zombies/Walker.json": (None, ["shamble", "limp"], ["run"], 0.65, 0.35),
    "resources/WaveAI/Zombies/Runner.json": (None, ["shamble", "limp"], ["run"], 0.65, 0.35),
}
# The zombies' feet also land heavily, in time with their clips: a step event as each foot lands, a
# quarter and three quarters into each cycle (tools/characters.py's `legs`), the clips' lengths here.
HEAVY_WALKERS = ["resources/WaveAI/Zombies/Walker.json", "resources/WaveAI/Zombies/Runner.json"]
HEAVY_CLIPS = {"shamble": 1.2, "limp": 1.4, "run": 0.7}
HEAVY_STEPS = ["sounds/offline/ZombieStep1", "sounds/offline/ZombieStep2"]
HEAVY_HEARD_UP_TO = 20


def source(clip, volume, max_distance, play=True):
    return {"type": "AudioSource", "clip": clip, "volume": volume, "spatialBlend": 1, "minDistance": 2,
            "maxDistance": max_distance, "playOnAwake": play}


def impacts():
    for surface in SURFACES:
        path = f"templates/impacts/{surface}.json"
        if surface in NEW_IMPACTS:
            hole, dust, count = NEW_IMPACTS[surface]
            d = {"name": surface, "components": [{"type": "DestroyAfterTQ", "destroyAfter": 10}], "children": [
                {"name": "Hole", "scale": [0.08, 0.005, 0.08], "components": [
                    {"type": "MeshRenderer", "mesh": "Box", "castShadows": False, "material": {"color": hole}}]},
                {"name": "Dust", "rotation": [-90, 0, 0], "components": [
                    {"type": "ParticleSystem", "loop": False, "duration": 0.1, "rateOverTime": 0, "simulationSpace": "World",
                     "color": dust, "bursts": [{"time": 0, "count": count}], "startLifetime": [0.5, 1.2],
                     "startSpeed": [0.6, 2.0], "startSize": [0.1, 0.22], "shapeAngle": 30, "drag": 3, "gravityModifier": 0.2,
                     "sizeOverLifetime": [1, 3], "colorOverLifetime": [[1, 1, 1, 1], [1, 1, 1, 0]],
                     "texture": "textures/effects/Smoke"}]}]}
        else:
            d = load(path)
        d["components"] = [c for c in d["components"] if c["type"] != "AudioSource"] + \
            [source(f"sounds/impacts/{surface}", 0.8, 60)]
        save(path, d)
    for path in BULLETS:
        d = load(path)
        bullet = next(c for c in d["components"] if c["type"] == "Bullet")
        have = bullet.get("impactObjects", [])
        bullet["impactObjects"] = have + [f"templates/impacts/{s}" for s in SURFACES if f"templates/impacts/{s}" not in have]
        save(path, d)


def steps():
    os.makedirs(os.path.join(CONTENT, "templates/steps"), exist_ok=True)
    for surface in SURFACES:
        save(f"templates/steps/{surface}.json", {"name": surface, "components": [
            {"type": "AudioSource", "volume": 0.6, "spatialBlend": 1, "minDistance": 2, "maxDistance": 25, "playOnAwake": False},
            {"type": "RandomSound", "shoot": [f"sounds/steps/{surface}{i}" for i in (1, 2)]},
            {"type": "DestroyAfterTQ", "destroyAfter": 1}]})


def find(obj, name):
    if obj.get("name") == name:
        return obj
    for c in obj.get("children", []):
        found = find(c, name)
        if found:
            return found
    return None


def walkers():
    for path, (holder, walk, run, walk_time, run_time) in WALKERS.items():
        d = load(path)
        body = find(d, holder) if holder else d
        animation = next(c for c in body["components"] if c["type"] == "Animation")
        animation["id"] = "walkAnimation"
        # The steps are cast from just above the feet, clear of the ground they look for.
        feet = {"name": "Feet", "id": "feet", "position": [0, 0.3, 0], "components": [
            {"type": "StepAudio", "animation": "walkAnimation", "walkClips": walk, "runClips": run, "walkTime": walk_time,
             "runTime": run_time, "stepTemplates": [f"templates/steps/{s}" for s in SURFACES]}]}
        body["children"] = [c for c in body.get("children", []) if c.get("name") != "Feet"] + [feet]
        for c in d["components"]:
            # the own player's steps are the first-person footsteps
            if c["type"] == "PlayerNetworkController" and "feet" not in c["localObjectsToDeactivate"]:
                c["localObjectsToDeactivate"].append("feet")
        save(path, d)


def heavy_walkers():
    for path in HEAVY_WALKERS:
        d = load(path)
        animation = next(c for c in d["components"] if c["type"] == "Animation")
        animation["clips"] = [{"name": clip, "events": [{"time": round(length * phase, 4), "functionName": "step"}
                                                        for phase in (0.25, 0.75)]}
                              for clip, length in HEAVY_CLIPS.items()]
        d["components"] = [c for c in d["components"] if c["type"] != "DinoFootstep"] + \
            [{"type": "DinoFootstep", "stepAuds": HEAVY_STEPS, "distVolum": HEAVY_HEARD_UP_TO}]
        save(path, d)


CLICK = "sounds/ui/Click"
CANVAS = re.compile(r'"type": ?"Canvas"[^{}]*\}')


def clicks():
    """Every canvas of the shipped scenes and templates clicks when a button or toggle under it is
    clicked. A text edit, so the hand-written scenes keep their layout."""
    files = glob.glob(os.path.join(CONTENT, "scenes", "*.json")) + \
        glob.glob(os.path.join(CONTENT, "templates", "**", "*.json"), recursive=True)
    for path in sorted(files):
        with open(path) as f:
            text = f.read()
        dressed = CANVAS.sub(lambda m: m.group(0) if "clickSound" in m.group(0) else
                             m.group(0).replace('"Canvas"', f'"Canvas", "clickSound": "{CLICK}"', 1), text)
        if dressed != text:
            with open(path, "w") as f:
                f.write(dressed)
            print("wrote", os.path.relpath(path, CONTENT))


def main():
    impacts()
    steps()
    walkers()
    heavy_walkers()
    clicks()


main()

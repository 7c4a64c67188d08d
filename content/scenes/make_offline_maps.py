#!/usr/bin/env python3
"""Writes the offline maps "SpEmpire" and "SpDocks" from the offline test map
SpTestMap.json: the same ground, walls, stations, spawners, screens and hills,
with collectibles hidden at three places each, the map a win opens next, and
each map's own weather: SpEmpire's sky picked at random, SpDocks overcast and raining.
Run from anywhere after changing SpTestMap.json; the output is committed."""

import json
from pathlib import Path

HERE = Path(__file__).resolve().parent

CLOUDS = {"color": [0.24, 0.45, 0.82, 1], "mainTexture": "textures/sky/Clouds"}
EVENING = {"color": [0.3, 0.36, 0.62, 1], "mainTexture": "textures/sky/Clouds"}
OVERCAST = {"color": [0.42, 0.46, 0.52, 1], "mainTexture": "textures/sky/Overcast"}

# Rain over the whole play area: streaks falling from 16 m, which the rain switch of the options can hide.
RAIN = {
    "name": "Rain Manager", "tag": "RainManager",
    "components": [{"type": "EnableRandomObjRain", "rainOnOff": "rain"}],
    "children": [{
        "name": "Rain", "id": "rain", "position": [0, 16, 0], "rotation": [90, 0, 0],
        "components": [{"type": "ParticleSystem", "rateOverTime": 1500, "maxParticles": 2500, "startLifetime": [1.1, 1.2],
                        "startSpeed": [14, 16], "startSize": [0.02, 0.02], "shape": "Box", "shapeBox": [64, 64, 0.5],
                        "simulationSpace": "World", "color": [0.75, 0.8, 0.9, 0.45], "renderMode": "Stretched",
                        "lengthScale": 0.03}],
    }],
}

# Scenery dressed at random as a map loads: two of five crate places, a row of props along a wall and one
# corner prop, all drawn from the "Scenery" resource folder.
def scenery_spawners(crates, row, corner):
    spawner = lambda name, at, kind="Spawner": {"name": name, "position": at, "components": [{"type": kind, "m_folder": "Scenery"}]}
    return {"name": "Scenery Spawners", "children": [
        {"name": "Random Crates", "components": [{"type": "SpawnManager", "m_numberToSpawn": 2}],
         "children": [spawner(f"Crate Place {i + 1}", at) for i, at in enumerate(crates)]},
        {"name": "Wall Props", "components": [{"type": "SpawnerObject", "m_folder": "Scenery"}],
         "children": [{"name": f"Wall Prop {i + 1}", "position": at} for i, at in enumerate(row)]},
        spawner("Corner Prop", corner, "SpawnerDirectObject")]}


MAPS = {
    "SpEmpire": {"next": "SpDocks", "points": [[-22, 1, -22], [22, 1, -22], [0, 1, 18]],
                 # a day sky or an evening one, picked as the map starts
                 "objects": [{"name": "Sky", "components": [{"type": "RandomSkyboxSDK", "skyBox": [CLOUDS, EVENING]}]},
                             scenery_spawners([[-6, 0.5, -20], [6, 0.5, -20], [-22, 0.5, 6], [22, 0.5, 6], [12, 0.5, 18]],
                                              [[-5, 0.6, 11], [0, 0.6, 11], [5, 0.6, 11]], [-17, 0.6, -12])]},
    "SpDocks": {"next": "", "points": [[-24, 1, 0], [24, 1, 12], [-6, 1, -24]], "sky": OVERCAST,
                "objects": [RAIN, scenery_spawners([[-4, 0.5, -22], [8, 0.5, -22], [-24, 0.5, 10], [24, 0.5, -4], [-10, 0.5, 20]],
                                                   [[-5, 0.6, 9], [0, 0.6, 9], [5, 0.6, 9]], [18, 0.6, -16])]},
}


def main():
    base = json.loads((HERE / "SpTestMap.json").read_text())
    for name, layout in MAPS.items():
        scene = json.loads(json.dumps(base))
        ids = [f"collectible{i}" for i in range(len(layout["points"]))]
        scene["objects"].append({
            "name": "Collectible Points",
            "children": [{"name": f"Collectible Point {i + 1}", "id": ids[i], "position": p}
                         for i, p in enumerate(layout["points"])],
        })
        scene["objects"] += layout["objects"]
        if "sky" in layout:
            scene["renderSettings"] = {"skybox": layout["sky"]}
        for obj in scene["objects"]:
            for component in obj.get("components", []):
                if component["type"] == "SinglePlayerGameManager":
                    component["nextMap"] = layout["next"]
                    component["collectibleObjects"] = ["templates/offline/Collectible"]
                    component["collectibleObjectsSpawnPoints"] = ids
        (HERE / f"{name}.json").write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()

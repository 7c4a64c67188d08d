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

MAPS = {
    "SpEmpire": {"next": "SpDocks", "points": [[-22, 1, -22], [22, 1, -22], [0, 1, 18]],
                 # a day sky or an evening one, picked as the map starts
                 "objects": [{"name": "Sky", "components": [{"type": "RandomSkyboxSDK", "skyBox": [CLOUDS, EVENING]}]}]},
    "SpDocks": {"next": "", "points": [[-24, 1, 0], [24, 1, 12], [-6, 1, -24]], "sky": OVERCAST, "objects": [RAIN]},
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

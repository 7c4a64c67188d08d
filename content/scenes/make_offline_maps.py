#!/usr/bin/env python3
"""Writes the offline maps "SpEmpire" and "SpDocks" from the offline test map
SpTestMap.json: the same ground, walls, stations, spawners and screens, with
collectibles hidden at three places each and the map a win opens next.
Run from anywhere after changing SpTestMap.json; the output is committed."""

import json
from pathlib import Path

HERE = Path(__file__).resolve().parent

MAPS = {
    "SpEmpire": {"next": "SpDocks", "points": [[-22, 1, -22], [22, 1, -22], [0, 1, 18]]},
    "SpDocks": {"next": "", "points": [[-24, 1, 0], [24, 1, 12], [-6, 1, -24]]},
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
        for obj in scene["objects"]:
            for component in obj.get("components", []):
                if component["type"] == "SinglePlayerGameManager":
                    component["nextMap"] = layout["next"]
                    component["collectibleObjects"] = ["templates/offline/Collectible"]
                    component["collectibleObjectsSpawnPoints"] = ids
        (HERE / f"{name}.json").write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()

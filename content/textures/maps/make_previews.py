#!/usr/bin/env python3
"""Renders the map previews of the lobby (Outpost.png, Foundry.png, Crossroads.png here)
and of the offline set-up menu (SpEmpire.png, SpDocks.png, SpQuarry.png, SpFarm.png)
with the game itself: each map without its screens, its player and its match, seen
from high over one corner, drawn in a window under xvfb. Run from the repository
after building, with the names of the maps to render (all of them without); needs
xvfb-run. The output is committed."""

import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
CONTENT = HERE.parent.parent
REPO = CONTENT.parent
GAME = REPO / "build" / "brackenfall"

# Where each preview looks from: camera position and rotation (pitch, yaw).
VIEWS = {
    "Outpost": ([-22, 17, -27], [33, 38, 0]),
    "Foundry": ([-25, 20, -29], [35, 40, 0]),
    "Crossroads": ([-36, 26, -42], [32, 40, 0]),
    "SpEmpire": ([0, 30, -44], [42, 0, 0]),
    "SpDocks": ([0, 24, 30], [44, 180, 0]),
    "SpQuarry": ([0, 28, -44], [38, 0, 0]),
    "SpFarm": ([30, 24, -38], [36, -38, 0]),
}
# Nothing of a match in the picture: no player, no enemies, no pick-ups.
MATCH_TYPES = {"SingleplayerPlayerSpawner", "SinglePlayerGameManager", "AiSpawner"}
SIZE = "480x270"


def hide_screens(obj):
    """The map as the world sees it: screens, touch controls, the map's own cameras and an offline map's match
    switched off."""
    if any(c["type"] in ("Canvas", "Camera", *MATCH_TYPES) for c in obj.get("components", [])) or "TouchControls" in obj.get("template", ""):
        obj["active"] = False
    for child in obj.get("children", []):
        hide_screens(child)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        content = Path(tmp) / "content"
        content.mkdir()
        for entry in CONTENT.iterdir():
            if entry.name != "scenes":
                (content / entry.name).symlink_to(entry)
        (content / "scenes").mkdir()
        for name in sys.argv[1:] or VIEWS:
            position, rotation = VIEWS[name]
            scene = json.loads((CONTENT / "scenes" / f"{name}.json").read_text())
            for obj in scene["objects"]:
                hide_screens(obj)
            scene["objects"].append({"name": "Preview Camera", "tag": "MainCamera", "position": position, "rotation": rotation,
                                     "components": [{"type": "Camera"}]})
            (content / "scenes" / "Preview.json").write_text(json.dumps(scene))
            out = HERE / f"{name}.png"
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", str(GAME), "--content-dir", str(content),
                            "--scene", "Preview", "--window", SIZE, "--frames", "30", "--screenshot", str(out)],
                           check=True)
            print("wrote", out)


if __name__ == "__main__":
    sys.exit(main())

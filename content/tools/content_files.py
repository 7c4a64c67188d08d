"""Reads and writes the game's JSON content files, by their path under content/."""

import json
import os

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def load(path):
    with open(os.path.join(CONTENT, path)) as f:
        return json.load(f)


def save(path, data):
    with open(os.path.join(CONTENT, path), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")
    print("wrote", path)

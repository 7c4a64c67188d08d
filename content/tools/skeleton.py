"""The one humanoid skeleton every character shares, and the poses its clips are keyed from.

Plain Python (no Blender), so the template writer reads the same numbers. Axes are Blender's:
+Z up, the character faces -Y, its left hand is +X. Every bone rests unrotated (a short stub
pointing +Y), so in the game each bone's axes are the character's own: clips, ragdoll limits and
a head that looks at a point all work in the body's frame.
"""

# name, parent, head position in the rest pose (arms hanging, feet on the ground).
BONES = [
    ("Hips", None, (0, 0, 0.95)),
    ("Spine", "Hips", (0, 0, 1.08)),
    ("Chest", "Spine", (0, 0, 1.28)),
    ("Neck", "Chest", (0, 0, 1.5)),
    ("Head", "Neck", (0, 0, 1.6)),
    ("Shoulder.L", "Chest", (0.2, 0, 1.45)),
    ("Forearm.L", "Shoulder.L", (0.215, 0, 1.18)),
    ("Hand.L", "Forearm.L", (0.225, 0, 0.94)),
    ("Shoulder.R", "Chest", (-0.2, 0, 1.45)),
    ("Forearm.R", "Shoulder.R", (-0.215, 0, 1.18)),
    ("Hand.R", "Forearm.R", (-0.225, 0, 0.94)),
    ("Thigh.L", "Hips", (0.1, 0, 0.92)),
    ("Shin.L", "Thigh.L", (0.1, 0, 0.5)),
    ("Foot.L", "Shin.L", (0.1, 0, 0.09)),
    ("Thigh.R", "Hips", (-0.1, 0, 0.92)),
    ("Shin.R", "Thigh.R", (-0.1, 0, 0.5)),
    ("Foot.R", "Shin.R", (-0.1, 0, 0.09)),
]
PARENT = {name: parent for name, parent, _ in BONES}
HEAD = {name: head for name, _, head in BONES}


def local_offset(name):
    """A bone's rest position relative to its parent (Blender axes)."""
    x, y, z = HEAD[name]
    parent = PARENT[name]
    if parent is None:
        return (x, y, z)
    px, py, pz = HEAD[parent]
    return (x - px, y - py, z - pz)


def to_game(v):
    """Blender axes to the game's: the exporter's +Y up, +Z front, and the game's mirrored X."""
    x, y, z = v
    return [round(-x, 4), round(z, 4), round(-y, 4)]

#!/usr/bin/env python3
"""Writes the small glTF models the engine's tests and the ragdolls use.

    python3 scripts/make-models.py

The build never runs this; its output is committed:
  content/resources/Models/Humanoid.glb   a skinned, textured humanoid (13 bones; clips idle, run, crouch, wave)
  content/tests/models/Broken.glb         a file that starts like a .glb and is cut short
  content/tests/models/BadJoint.glb       the humanoid with a vertex bound to a joint its skin lacks
  content/tests/models/ShortBuffer.glb    the humanoid with positions that reach past the buffer
"""

import json
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "content"

# Bone name, parent, position in the bind pose (glTF axes: +Y up, the model faces +Z, its left is +X).
BONES = [
    ("Hips", None, (0, 0.95, 0)),
    ("Spine", "Hips", (0, 1.1, 0)),
    ("Chest", "Spine", (0, 1.3, 0)),
    ("Neck", "Chest", (0, 1.5, 0)),
    ("Head", "Neck", (0, 1.58, 0)),
    ("Shoulder.L", "Chest", (0.2, 1.45, 0)),
    ("Forearm.L", "Shoulder.L", (0.46, 1.45, 0)),
    ("Shoulder.R", "Chest", (-0.2, 1.45, 0)),
    ("Forearm.R", "Shoulder.R", (-0.46, 1.45, 0)),
    ("Thigh.L", "Hips", (0.1, 0.92, 0)),
    ("Shin.L", "Thigh.L", (0.1, 0.5, 0)),
    ("Thigh.R", "Hips", (-0.1, 0.92, 0)),
    ("Shin.R", "Thigh.R", (-0.1, 0.5, 0)),
]
INDEX = {name: i for i, (name, _, _) in enumerate(BONES)}

# The texture's cells: skin, shirt, trousers, boots.
CELLS = [(230, 190, 160), (60, 110, 60), (70, 70, 120), (40, 30, 25)]
SKIN, SHIRT, TROUSERS, BOOTS = range(4)

# Boxes of the body, each moving rigidly with one bone: (bone, min, max, cell).
BOXES = [
    ("Hips", (-0.17, 0.85, -0.11), (0.17, 1.1, 0.11), TROUSERS),
    ("Spine", (-0.16, 1.1, -0.1), (0.16, 1.3, 0.1), SHIRT),
    ("Chest", (-0.2, 1.3, -0.12), (0.2, 1.5, 0.12), SHIRT),
    ("Neck", (-0.05, 1.5, -0.05), (0.05, 1.58, 0.05), SKIN),
    ("Head", (-0.11, 1.58, -0.11), (0.11, 1.85, 0.13), SKIN),
    ("Shoulder.L", (0.2, 1.4, -0.05), (0.46, 1.5, 0.05), SHIRT),
    ("Forearm.L", (0.46, 1.41, -0.045), (0.72, 1.49, 0.045), SKIN),
    ("Shoulder.R", (-0.46, 1.4, -0.05), (-0.2, 1.5, 0.05), SHIRT),
    ("Forearm.R", (-0.72, 1.41, -0.045), (-0.46, 1.49, 0.045), SKIN),
    ("Thigh.L", (0.02, 0.5, -0.08), (0.18, 0.92, 0.08), TROUSERS),
    ("Shin.L", (0.03, 0.0, -0.07), (0.17, 0.5, 0.12), BOOTS),
    ("Thigh.R", (-0.18, 0.5, -0.08), (-0.02, 0.92, 0.08), TROUSERS),
    ("Shin.R", (-0.17, 0.0, -0.07), (-0.03, 0.5, 0.12), BOOTS),
]


def quat(axis, degrees):
    """A rotation as glTF stores it: x, y, z, w."""
    half = math.radians(degrees) / 2
    s = math.sin(half)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half))


def mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


X, Y, Z = (1, 0, 0), (0, 1, 0), (0, 0, 1)

# Clips: name -> list of (bone, path, times, values). Sampled linearly.
ARMS_DOWN_L = quat(Z, -70)
ARMS_DOWN_R = quat(Z, 70)
CLIPS = {
    "idle": [
        ("Shoulder.L", "rotation", [0, 2], [ARMS_DOWN_L, ARMS_DOWN_L]),
        ("Shoulder.R", "rotation", [0, 2], [ARMS_DOWN_R, ARMS_DOWN_R]),
        ("Chest", "rotation", [0, 1, 2], [quat(X, 0), quat(X, 4), quat(X, 0)]),
    ],
    "run": [
        ("Hips", "translation", [0, 0.2, 0.4, 0.6, 0.8],
         [(0, 0.95, 0), (0, 0.99, 0), (0, 0.95, 0), (0, 0.99, 0), (0, 0.95, 0)]),
        ("Spine", "rotation", [0, 0.8], [quat(X, 10), quat(X, 10)]),
        ("Thigh.L", "rotation", [0, 0.2, 0.4, 0.6, 0.8], [quat(X, a) for a in (0, -40, 0, 40, 0)]),
        ("Thigh.R", "rotation", [0, 0.2, 0.4, 0.6, 0.8], [quat(X, a) for a in (0, 40, 0, -40, 0)]),
        ("Shin.L", "rotation", [0, 0.2, 0.4, 0.6, 0.8], [quat(X, a) for a in (20, 10, 60, 30, 20)]),
        ("Shin.R", "rotation", [0, 0.2, 0.4, 0.6, 0.8], [quat(X, a) for a in (60, 30, 20, 10, 60)]),
        ("Shoulder.L", "rotation", [0, 0.4, 0.8],
         [mul(ARMS_DOWN_L, quat(Y, a)) for a in (30, -30, 30)]),
        ("Shoulder.R", "rotation", [0, 0.4, 0.8],
         [mul(ARMS_DOWN_R, quat(Y, a)) for a in (30, -30, 30)]),
    ],
    # Lowers the body by 0.4 m and leans it forward, moving the head well away from where it stood.
    "crouch": [
        ("Hips", "translation", [0, 1], [(0, 0.95, 0), (0, 0.55, 0)]),
        ("Spine", "rotation", [0, 1], [quat(X, 0), quat(X, 30)]),
        ("Thigh.L", "rotation", [0, 1], [quat(X, 0), quat(X, -80)]),
        ("Thigh.R", "rotation", [0, 1], [quat(X, 0), quat(X, -80)]),
        ("Shin.L", "rotation", [0, 1], [quat(X, 0), quat(X, 100)]),
        ("Shin.R", "rotation", [0, 1], [quat(X, 0), quat(X, 100)]),
    ],
    # Raises the right arm and turns the spine: mixed onto the right shoulder only the arm moves.
    "wave": [
        ("Spine", "rotation", [0, 1], [quat(Y, 0), quat(Y, 30)]),
        ("Shoulder.R", "rotation", [0, 1], [quat(Z, 0), quat(Z, -80)]),
        ("Forearm.R", "rotation", [0, 0.5, 1], [quat(Z, 0), quat(Z, -40), quat(Z, 0)]),
    ],
}


def png(cells):
    """A 4x1 RGBA PNG, one pixel per cell."""
    raw = b"\x00" + b"".join(bytes((r, g, b, 255)) for r, g, b in cells)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(cells), 1, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


class Glb:
    def __init__(self):
        self.blob = bytearray()
        self.views = []
        self.accessors = []

    def view(self, data):
        while len(self.blob) % 4:
            self.blob.append(0)
        self.views.append({"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(data)})
        self.blob += data
        return len(self.views) - 1

    def accessor(self, kind, component, fmt, rows, bounds=False):
        flat = [v for row in rows for v in (row if isinstance(row, (tuple, list)) else (row,))]
        a = {"bufferView": self.view(struct.pack("<%d%s" % (len(flat), fmt), *flat)), "componentType": component,
             "count": len(rows), "type": kind}
        if bounds:
            width = len(rows[0]) if isinstance(rows[0], (tuple, list)) else 1
            columns = [[(r if width > 1 else (r,))[i] for r in rows] for i in range(width)]
            a["min"] = [min(c) for c in columns]
            a["max"] = [max(c) for c in columns]
        self.accessors.append(a)
        return len(self.accessors) - 1

    def write(self, path, doc):
        doc["buffers"] = [{"byteLength": len(self.blob)}]
        doc["bufferViews"] = self.views
        doc["accessors"] = self.accessors
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        blob = bytes(self.blob) + b"\x00" * (-len(self.blob) % 4)
        out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(blob))
        out += struct.pack("<II", len(text), 0x4E4F534A) + text
        out += struct.pack("<II", len(blob), 0x004E4942) + blob
        path.write_bytes(out)


def box_faces(lo, hi):
    """The six faces of a box as (normal, four corners counter-clockwise seen from outside)."""
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    return [
        ((1, 0, 0), [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)]),
        ((-1, 0, 0), [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)]),
        ((0, 1, 0), [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)]),
        ((0, -1, 0), [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]),
        ((0, 0, 1), [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]),
        ((0, 0, -1), [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)]),
    ]


def humanoid(out="resources/Models/Humanoid.glb", spoil=None):
    g = Glb()
    positions, normals, uvs, joints, weights, indices = [], [], [], [], [], []
    for bone, lo, hi, cell in BOXES:
        for normal, corners in box_faces(lo, hi):
            base = len(positions)
            for c in corners:
                positions.append(c)
                normals.append(normal)
                uvs.append(((cell + 0.5) / len(CELLS), 0.5))
                spoilt = spoil == "joint" and len(positions) == 1  # the first vertex only
                joints.append((40 if spoilt else INDEX[bone], 0, 0, 0))
                weights.append((1.0, 0.0, 0.0, 0.0))
            indices += [base, base + 1, base + 2, base, base + 2, base + 3]

    attributes = {
        "POSITION": g.accessor("VEC3", 5126, "f", positions, bounds=True),
        "NORMAL": g.accessor("VEC3", 5126, "f", normals),
        "TEXCOORD_0": g.accessor("VEC2", 5126, "f", uvs),
        "JOINTS_0": g.accessor("VEC4", 5121, "B", joints),
        "WEIGHTS_0": g.accessor("VEC4", 5126, "f", weights),
    }
    index_accessor = g.accessor("SCALAR", 5123, "H", indices)
    image_view = g.view(png(CELLS))

    nodes = [{"name": "Body", "mesh": 0, "skin": 0}]
    for name, parent, pos in BONES:
        origin = BONES[INDEX[parent]][2] if parent else (0, 0, 0)
        nodes.append({"name": name, "translation": [p - o for p, o in zip(pos, origin)]})
    for i, (name, parent, _) in enumerate(BONES):
        if parent:
            nodes[1 + INDEX[parent]].setdefault("children", []).append(1 + i)

    inverse_binds = []
    for _, _, (x, y, z) in BONES:  # column-major translations by minus the bone's position
        inverse_binds.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))

    animations = []
    for clip, channels in CLIPS.items():
        samplers, targets = [], []
        for bone, path, times, values in channels:
            kind = "VEC4" if path == "rotation" else "VEC3"
            samplers.append({"input": g.accessor("SCALAR", 5126, "f", times, bounds=True),
                             "output": g.accessor(kind, 5126, "f", values), "interpolation": "LINEAR"})
            targets.append({"sampler": len(samplers) - 1, "target": {"node": 1 + INDEX[bone], "path": path}})
        animations.append({"name": clip, "samplers": samplers, "channels": targets})

    doc = {
        "asset": {"version": "2.0", "generator": "scripts/make-models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, 1]}],
        "nodes": nodes,
        "meshes": [{"name": "Body", "primitives": [{"attributes": attributes, "indices": index_accessor,
                                                     "material": 0}]}],
        "materials": [{"name": "Soldier", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                                                  "baseColorTexture": {"index": 0}}}],
        "textures": [{"source": 0, "sampler": 0}],
        "samplers": [{"magFilter": 9728, "minFilter": 9728}],
        "images": [{"bufferView": image_view, "mimeType": "image/png"}],
        "skins": [{"joints": list(range(1, 1 + len(BONES))),
                   "inverseBindMatrices": g.accessor("MAT4", 5126, "f", inverse_binds)}],
        "animations": animations,
    }
    if spoil == "buffer":
        g.accessors[attributes["POSITION"]]["count"] *= 1000
    g.write(ROOT / out, doc)


def broken():
    # A valid header that promises more than the file holds.
    (ROOT / "tests/models/Broken.glb").write_bytes(struct.pack("<III", 0x46546C67, 2, 4096) + b"\x10\x00\x00\x00JSON{")


if __name__ == "__main__":
    humanoid()
    humanoid("tests/models/BadJoint.glb", "joint")
    humanoid("tests/models/ShortBuffer.glb", "buffer")
    broken()

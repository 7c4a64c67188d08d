"""Renders the weapon icons for the loadout and the HUD from the weapons' world models: each gun
seen from its side on a clear background.

    blender -b --python content/tools/weapon_icons.py

Writes content/resources/GunImage/<Name>.png (64 x 64).
"""

import os
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still names numpy's old alias, which Debian's numpy no longer has.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402
from weapon_shapes import WEAPONS  # noqa: E402

SIZE = 64


def render(name):
    lowpoly.clean_scene()
    scene = bpy.context.scene
    bpy.ops.import_scene.gltf(filepath=os.path.join(lowpoly.CONTENT, "resources", "Models", "Weapons", "World" + name + ".glb"))
    meshes = [o for o in scene.objects if o.type == "MESH"]
    lo = Vector((min(min((o.matrix_world @ Vector(c)).x for c in o.bound_box) for o in meshes),
                 min(min((o.matrix_world @ Vector(c)).y for c in o.bound_box) for o in meshes),
                 min(min((o.matrix_world @ Vector(c)).z for c in o.bound_box) for o in meshes)))
    hi = Vector((max(max((o.matrix_world @ Vector(c)).x for c in o.bound_box) for o in meshes),
                 max(max((o.matrix_world @ Vector(c)).y for c in o.bound_box) for o in meshes),
                 max(max((o.matrix_world @ Vector(c)).z for c in o.bound_box) for o in meshes)))
    centre = (lo + hi) / 2
    span = max((hi - lo).y, (hi - lo).z, (hi - lo).x) * 1.1
    cam_data = bpy.data.cameras.new("Cam")
    cam_data.type = "ORTHO"
    cam_data.ortho_scale = span
    cam = bpy.data.objects.new("Cam", cam_data)
    scene.collection.objects.link(cam)
    # From the gun's right side, the barrel pointing to the picture's right.
    cam.location = centre + Vector((-3, 0, 0))
    cam.rotation_euler = (1.5708, 0, -1.5708)
    scene.camera = cam
    lowpoly.render_still(os.path.join(lowpoly.CONTENT, "resources", "GunImage", name + ".png"), SIZE,
                         7, (0.6, -0.8, 0.3), 8)
    print("wrote resources/GunImage/" + name + ".png")


for weapon in WEAPONS:
    render(weapon)

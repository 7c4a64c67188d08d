"""Renders the character slots' portraits from the soldier model: head and shoulders seen from the
front, a little from the side, in each team's skin, lit and drawn as the weapon icons are, on a clear
background.

    blender -b --python content/tools/portraits.py

Writes content/textures/portraits/<Skin>Portrait.png (128 x 128).
"""

import os
import subprocess
import sys
import tempfile

import bpy
import numpy

# Blender 3.4's glTF importer still names numpy's old alias, which Debian's numpy no longer has.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402

SIZE = 128
SKINS = ["SoldierWood", "SoldierDesert"]


def render(skin):
    lowpoly.clean_scene()
    scene = bpy.context.scene
    bpy.ops.import_scene.gltf(filepath=os.path.join(lowpoly.CONTENT, "resources", "Models", "Characters", "Soldier.glb"))
    # The skin is a whole texture worn in place of the model's own, as the game puts it on; the game
    # reads pictures from the top row down, Blender from the bottom up.
    flipped = os.path.join(tempfile.mkdtemp(), skin + ".png")
    subprocess.run(["convert", os.path.join(lowpoly.CONTENT, "textures", "characters", skin + ".png"), "-flip", flipped],
                   check=True)
    picture = bpy.data.images.load(flipped)
    for material in bpy.data.materials:
        if material.use_nodes:
            for node in material.node_tree.nodes:
                if node.type == "TEX_IMAGE":
                    node.image = picture
                    node.interpolation = "Closest"
    # The rest pose stands straight; the camera looks at the head from the front (-Y in Blender), a
    # quarter turn to the right so the face reads.
    cam_data = bpy.data.cameras.new("Cam")
    cam_data.type = "ORTHO"
    cam_data.ortho_scale = 0.8
    cam = bpy.data.objects.new("Cam", cam_data)
    scene.collection.objects.link(cam)
    cam.location = (0.9, -2.6, 1.56)
    cam.rotation_euler = (1.5708, 0, 0.33)
    scene.camera = cam
    lowpoly.render_still(os.path.join(lowpoly.CONTENT, "textures", "portraits", skin + "Portrait.png"), SIZE,
                         6, (0.9, 0.2, 0.5), 16)
    print("wrote textures/portraits/" + skin + "Portrait.png")


for s in SKINS:
    render(s)

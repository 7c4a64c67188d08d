"""Shared helpers of the Blender scripts: a clean scene, low-poly parts, atlas textures and the
glTF export every model goes through.

Blender's axes: +Z up, the model faces -Y, its left hand is +X. The exporter turns these into
glTF's +Y up, +Z front.
"""

import math
import os
import random

import bpy
import bmesh
from mathutils import Quaternion, Vector

FPS = 30
# Rigged models are written in Blender's axes and turned into glTF's before export, which then needs
# no turning of its own: every bone rests unrotated in the file, its axes the model's own.
TO_GLTF_Q = Quaternion((1, 0, 0), math.radians(-90))
TO_GLTF = TO_GLTF_Q.to_matrix()

CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def clean_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.images, bpy.data.armatures, bpy.data.actions):
        for item in list(block):
            block.remove(item)


# ---- textures

class Atlas:
    """A square texture of size x size pixels cut into cells x cells squares; each part's faces are
    mapped into one square, so a model needs one material and skins are whole-texture swaps."""

    def __init__(self, cells=4, size=256):
        self.cells = cells
        self.size = size
        self.pixels = [0.0] * (size * size * 4)

    def cell_rect(self, cell):
        step = self.size // self.cells
        cx, cy = cell % self.cells, cell // self.cells
        return cx * step, cy * step, step

    def paint(self, cell, shade):
        """shade(u, v) -> (r, g, b) in 0..1 for u, v in 0..1 across the cell."""
        x0, y0, step = self.cell_rect(cell)
        for y in range(step):
            for x in range(step):
                r, g, b = shade(x / step, y / step)
                i = ((y0 + y) * self.size + x0 + x) * 4
                self.pixels[i:i + 4] = (r, g, b, 1.0)

    def flat(self, cell, rgb):
        c = tuple(v / 255 for v in rgb)
        self.paint(cell, lambda u, v: c)

    def uv(self, cell, u, v):
        """A point of a cell in the texture's 0..1 space, kept off the cell's edges."""
        x0, y0, step = self.cell_rect(cell)
        margin = 2 / step
        u = margin + min(max(u, 0), 1) * (1 - 2 * margin)
        v = margin + min(max(v, 0), 1) * (1 - 2 * margin)
        return ((x0 + u * step) / self.size, (y0 + v * step) / self.size)

    def image(self, name):
        img = bpy.data.images.new(name, self.size, self.size, alpha=False)
        img.pixels[:] = self.pixels
        return img

    def save_png(self, path):
        """A skin to wear in place of the model's own: the game reads image files top row first,
        Blender's pixels start at the bottom."""
        flipped = Atlas(self.cells, self.size)
        row = self.size * 4
        for y in range(self.size):
            flipped.pixels[y * row:(y + 1) * row] = self.pixels[(self.size - 1 - y) * row:(self.size - y) * row]
        img = flipped.image(os.path.basename(path))
        img.filepath_raw = path
        img.file_format = "PNG"
        img.save()
        bpy.data.images.remove(img)


def camo(colours, seed, blob=0.22):
    """A camouflage shade: soft blobs of the colours over the first one."""
    rng = random.Random(seed)
    blobs = [(rng.random(), rng.random(), rng.choice(colours[1:]), blob * (0.5 + rng.random())) for _ in range(14)]
    base = tuple(c / 255 for c in colours[0])

    def shade(u, v):
        best = base
        for bu, bv, col, r in blobs:
            du = min(abs(u - bu), 1 - abs(u - bu))
            dv = min(abs(v - bv), 1 - abs(v - bv))
            if du * du + dv * dv * 1.6 < r * r:
                best = tuple(c / 255 for c in col)
        return best
    return shade


def noisy(rgb, amount, seed):
    """A flat colour with a little grain, so large faces do not look plastic."""
    rng = random.Random(seed)
    grain = [[rng.uniform(-amount, amount) for _ in range(16)] for _ in range(16)]
    base = tuple(c / 255 for c in rgb)

    def shade(u, v):
        g = grain[int(v * 15.99)][int(u * 15.99)]
        return tuple(min(max(c + g, 0), 1) for c in base)
    return shade


def material(name, image):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    bsdf = nodes.get("Principled BSDF")
    bsdf.inputs["Roughness"].default_value = 0.9
    bsdf.inputs["Specular"].default_value = 0.1
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = image
    tex.interpolation = "Closest"
    mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return mat


def flat_material(name, rgb):
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = (*(c / 255 for c in rgb), 1)
    bsdf.inputs["Roughness"].default_value = 0.85
    bsdf.inputs["Specular"].default_value = 0.1
    return mat


# ---- parts

class Builder:
    """Collects low-poly parts into one mesh: each part is mapped into an atlas cell and, for
    skinned models, bound wholly to one bone."""

    def __init__(self, atlas=None):
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.deform = self.bm.verts.layers.deform.verify()
        self.atlas = atlas
        self.groups = []
        self.material_slots = []

    def _finish(self, verts, faces, cell, group, mat=0):
        gi = None
        if group is not None:
            if group not in self.groups:
                self.groups.append(group)
            gi = self.groups.index(group)
        for v in verts:
            if gi is not None:
                v[self.deform][gi] = 1.0
        lo = Vector((min(v.co.x for v in verts), min(v.co.y for v in verts), min(v.co.z for v in verts)))
        hi = Vector((max(v.co.x for v in verts), max(v.co.y for v in verts), max(v.co.z for v in verts)))
        span = max((hi - lo).length, 1e-4)
        for f in faces:
            f.material_index = mat
            n = f.normal
            ax = max(range(3), key=lambda k: abs(n[k]))
            a, b = [(1, 2), (0, 2), (0, 1)][ax]
            for loop in f.loops:
                p = loop.vert.co
                if self.atlas:
                    loop[self.uv].uv = self.atlas.uv(cell, (p[a] - lo[a]) / span, (p[b] - lo[b]) / span)
                else:
                    loop[self.uv].uv = (0.5, 0.5)

    def box(self, lo, hi, cell=0, group=None, taper=1.0, mat=0, matrix=None):
        """An axis box from lo to hi; `taper` narrows its top (z) in x and y."""
        (x0, y0, z0), (x1, y1, z1) = lo, hi
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        tx, ty = (x1 - x0) / 2 * taper, (y1 - y0) / 2 * taper
        corners = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0),
                   (cx - tx, cy - ty, z1), (cx + tx, cy - ty, z1), (cx + tx, cy + ty, z1), (cx - tx, cy + ty, z1)]
        verts = [self.bm.verts.new(matrix @ Vector(c) if matrix else c) for c in corners]
        idx = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
        faces = [self.bm.faces.new([verts[i] for i in q]) for q in idx]
        self.bm.normal_update()
        self._finish(verts, faces, cell, group, mat)

    def cylinder(self, a, b, r0, r1=None, sides=6, cell=0, group=None, mat=0, cap=True):
        """A tube with `sides` sides from point a (radius r0) to point b (radius r1)."""
        r1 = r0 if r1 is None else r1
        a, b = Vector(a), Vector(b)
        axis = (b - a).normalized()
        side = axis.orthogonal().normalized()
        other = axis.cross(side)
        ring_a, ring_b = [], []
        for i in range(sides):
            t = 2 * math.pi * (i + 0.5) / sides
            d = side * math.cos(t) + other * math.sin(t)
            ring_a.append(self.bm.verts.new(a + d * r0))
            ring_b.append(self.bm.verts.new(b + d * r1))
        faces = []
        for i in range(sides):
            j = (i + 1) % sides
            faces.append(self.bm.faces.new([ring_a[i], ring_a[j], ring_b[j], ring_b[i]]))
        if cap:
            faces.append(self.bm.faces.new(list(reversed(ring_a))))
            faces.append(self.bm.faces.new(ring_b))
        self.bm.normal_update()
        # Sides face outwards whichever way the rings were laid.
        centre = (a + b) / 2
        for f in faces[:sides]:
            if f.normal.dot(f.calc_center_median() - centre) < 0:
                f.normal_flip()
        if cap and faces[-1].normal.dot(axis) < 0:
            faces[-1].normal_flip()
            faces[-2].normal_flip()
        self._finish(ring_a + ring_b, faces, cell, group, mat)

    def dome(self, centre, radius, height, rings=3, sides=8, cell=0, group=None, mat=0, scale_y=1.0):
        """A low-poly half sphere (a helmet, a cap's crown) standing on z = centre.z."""
        cx, cy, cz = centre
        verts_rings = []
        for r in range(rings):
            ang = (math.pi / 2) * r / rings
            rr, zz = radius * math.cos(ang), height * math.sin(ang)
            verts_rings.append([self.bm.verts.new((cx + rr * math.cos(2 * math.pi * i / sides),
                                                   cy + rr * scale_y * math.sin(2 * math.pi * i / sides), cz + zz))
                                for i in range(sides)])
        top = self.bm.verts.new((cx, cy, cz + height))
        faces = []
        for r in range(rings - 1):
            for i in range(sides):
                j = (i + 1) % sides
                faces.append(self.bm.faces.new([verts_rings[r][i], verts_rings[r][j], verts_rings[r + 1][j], verts_rings[r + 1][i]]))
        for i in range(sides):
            faces.append(self.bm.faces.new([verts_rings[-1][i], verts_rings[-1][(i + 1) % sides], top]))
        faces.append(self.bm.faces.new(list(reversed(verts_rings[0]))))
        self.bm.normal_update()
        for f in faces[:-1]:
            if f.normal.dot(f.calc_center_median() - Vector((cx, cy, cz))) < 0:
                f.normal_flip()
        self._finish([v for ring in verts_rings for v in ring] + [top], faces, cell, group, mat)

    def object(self, name, materials):
        mesh = bpy.data.meshes.new(name)
        self.bm.to_mesh(mesh)
        self.bm.free()
        for m in materials:
            mesh.materials.append(m)
        for poly in mesh.polygons:
            poly.use_smooth = False
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        for g in self.groups:
            obj.vertex_groups.new(name=g)
        return obj


# ---- rigs

def armature(bones):
    """An armature of (name, parent, head) bones, each a short unrotated stub."""
    data = bpy.data.armatures.new("Skeleton")
    rig = bpy.data.objects.new("Skeleton", data)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    for name, parent, head in bones:
        bone = data.edit_bones.new(name)
        bone.head = TO_GLTF @ Vector(head)
        bone.tail = bone.head + Vector((0, 0.06, 0))
        bone.roll = 0
        if parent:
            bone.parent = data.edit_bones[parent]
            bone.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    bpy.context.scene.render.fps = FPS
    return rig


def bind(mesh, rig):
    """Skins a mesh built in Blender's axes to the rig, each vertex wholly on its part's bone."""
    mesh.data.transform(TO_GLTF.to_4x4())
    mesh.parent = rig
    mod = mesh.modifiers.new("Skin", "ARMATURE")
    mod.object = rig


def key_clip(rig, name, keys):
    """A clip from keys (seconds, {bone: (offset or None, rotation)}) in Blender's axes, local to the
    bone's rest; bones a key leaves out rest. Linear between keys."""
    action = bpy.data.actions.new(name)
    rig.animation_data_create()
    rig.animation_data.action = action
    moved = {bone for _, pose in keys for bone, (offset, _) in pose.items() if offset is not None}
    for t, pose in keys:
        frame = round(t * FPS)
        for pb in rig.pose.bones:
            offset, rot = pose.get(pb.name, (None, Quaternion()))
            pb.rotation_mode = "QUATERNION"
            pb.rotation_quaternion = TO_GLTF_Q @ rot @ TO_GLTF_Q.inverted()
            pb.keyframe_insert("rotation_quaternion", frame=frame)
            if pb.name in moved:
                pb.location = TO_GLTF @ Vector(offset) if offset is not None else Vector()
                pb.keyframe_insert("location", frame=frame)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"

    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, action)
    rig.animation_data.action = None


def export_glb(path, animations=True, yup=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_animations=animations,
                              export_force_sampling=True, export_frame_step=1, export_nla_strips=True,
                              export_apply=True, export_yup=yup, export_texcoords=True, export_normals=True,
                              export_materials="EXPORT", export_colors=False, export_cameras=False,
                              export_lights=False, export_skins=True, export_all_influences=False,
                              export_def_bones=False, export_optimize_animation_size=True)
    print("wrote", os.path.relpath(path, CONTENT))



def write_static(folder, name, parts, atlas):
    """One static model into resources/Models/<folder>: `parts(b)` adds its shapes in the showing object's
    frame (+Y up, +Z ahead there; here Blender's +Z up, -Y ahead), coloured from `atlas`."""
    clean_scene()
    img = atlas.image(name)
    img.pack()
    b = Builder(atlas)
    parts(b)
    mesh = b.object(name, [material(name, img)])
    mesh.data.transform(TO_GLTF.to_4x4())
    export_glb(os.path.join(CONTENT, "resources", "Models", folder, name + ".glb"), animations=False, yup=False)

def render_still(path, size, sun_energy, sun_rotation, samples):
    """Renders the scene's camera to a square PNG with a transparent background, lit by one sun over a
    pale sky, the way the icons and portraits are drawn."""
    scene = bpy.context.scene
    sun_data = bpy.data.lights.new("Sun", "SUN")
    sun_data.energy = sun_energy
    sun = bpy.data.objects.new("Sun", sun_data)
    sun.rotation_euler = sun_rotation
    scene.collection.objects.link(sun)
    world = bpy.data.worlds.new("World")
    world.color = (0.9, 0.9, 0.9)
    scene.world = world
    scene.render.engine = "CYCLES"
    scene.cycles.samples = samples
    scene.cycles.device = "CPU"
    scene.cycles.use_denoising = False
    scene.render.film_transparent = True
    scene.render.resolution_x = size
    scene.render.resolution_y = size
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)

"""Building blocks of the map generators (make_online_maps.py, make_offline_maps.py):
solid shapes, props made from templates, team spawn rooms, and the split of a
source map into what every map shares and what is the source map's own layout.

The split, per top-level object of the source map:
- named in `layout`: the source map's own geometry and points, never copied;
- with a "position": placed, copied whole and put where each map's `place`
  table says, as many times as it says (an empty list leaves it out);
- anything else: shared, copied as it stands."""

import copy
import json
import math
import random
from pathlib import Path

HERE = Path(__file__).resolve().parent

CONCRETE = [0.55, 0.55, 0.55, 1]
DARK_CONCRETE = [0.42, 0.43, 0.45, 1]
BRICK = [0.55, 0.33, 0.26, 1]
METAL = [0.4, 0.45, 0.5, 1]
RUST = [0.5, 0.3, 0.18, 1]
WOOD = [0.6, 0.45, 0.25, 1]
ASPHALT = [0.22, 0.22, 0.24, 1]
SAND = [0.62, 0.56, 0.42, 1]
DIRT = [0.42, 0.4, 0.33, 1]
GRASS = [0.33, 0.44, 0.28, 1]
STRIPE = [0.85, 0.7, 0.1, 1]

# The surface a shape of a colour is made of: the tag by which bullets pick their impact and feet
# their steps. Any other colour is concrete.
SURFACES = {tuple(METAL): "Metal", tuple(RUST): "Metal", tuple(WOOD): "Wood", tuple(DIRT): "Dirt",
            tuple(GRASS): "Grass"}


def surface_of(color):
    return SURFACES.get(tuple(color), "Concrete")


# The detail texture and its size in metres that each colour's shapes wear (textures/surfaces/).
TEXTURES = {
    tuple(CONCRETE): ("Concrete", 2), tuple(DARK_CONCRETE): ("Concrete", 2), tuple(BRICK): ("Brick", 2),
    tuple(METAL): ("Metal", 2), tuple(RUST): ("Metal", 2), tuple(WOOD): ("Wood", 1.5),
    tuple(ASPHALT): ("Asphalt", 3), tuple(SAND): ("Ground", 3), tuple(DIRT): ("Ground", 3),
    tuple(GRASS): ("Ground", 3),
}


def material(color):
    """A shape's material: its colour over the detail texture of its surface (stone for colours of their
    own); painted stripes and see-through shapes stay plain."""
    if list(color) == STRIPE or color[3] < 1:
        return {"color": list(color)}
    texture, tile = TEXTURES.get(tuple(color), ("Concrete", 2))
    return {"mainTexture": f"textures/surfaces/{texture}", "tileSize": tile, "color": list(color)}


# Kept where the source map has it, for objects every map puts in the same place.
KEEP = "keep"


def box(name, position, size, color=CONCRETE, tag=None, rotation=None, solid=True):
    obj = {"name": name, "tag": tag or surface_of(color), "position": list(position), "scale": list(size),
           "components": ([{"type": "BoxCollider"}] if solid else []) +
                         [{"type": "MeshRenderer", "mesh": "Box", "material": material(color)}]}
    if rotation:
        obj["rotation"] = list(rotation)
    return obj


def wall(name, a, b, height=3, thickness=0.5, color=CONCRETE, tag=None):
    """A straight wall on the ground from corner a to corner b (x, z), along x or along z."""
    (ax, az), (bx, bz) = a, b
    cx, cz = (ax + bx) / 2, (az + bz) / 2
    if az == bz:
        size = [abs(bx - ax) + thickness, height, thickness]
    else:
        size = [thickness, height, abs(bz - az) + thickness]
    return box(name, [cx, height / 2, cz], size, color, tag)


def wall_with_doors(name, a, b, doors, height=3, door_width=2.4, **kw):
    """A wall from a to b (along x or z) with door gaps centred at the given distances from a."""
    (ax, az), (bx, bz) = a, b
    length = abs(bx - ax) + abs(bz - az)
    ux, uz = (bx - ax) / length, (bz - az) / length
    cuts, start = [], 0.0
    for d in sorted(doors):
        cuts.append((start, d - door_width / 2))
        start = d + door_width / 2
    cuts.append((start, length))
    parts = []
    for i, (s, e) in enumerate(cuts):
        if e - s > 0.1:
            parts.append(wall(f"{name} {i + 1}", (ax + ux * s, az + uz * s), (ax + ux * e, az + uz * e), height, **kw))
    return parts


def building(name, centre, size, doors, height=3.2, color=BRICK, roof=True):
    """Four walls round a room, with door gaps: doors maps a side ("north" +z, "south", "east" +x, "west")
    to the distances of its doors from the side's west or south end; a flat roof on top."""
    (cx, cz), (w, d) = centre, size
    x0, x1, z0, z1 = cx - w / 2, cx + w / 2, cz - d / 2, cz + d / 2
    sides = {"south": ((x0, z0), (x1, z0)), "north": ((x0, z1), (x1, z1)),
             "west": ((x0, z0), (x0, z1)), "east": ((x1, z0), (x1, z1))}
    children = []
    for side, (a, b) in sides.items():
        children += wall_with_doors(f"{name} {side.title()} Wall", a, b, doors.get(side, []), height, color=color)
    if roof:
        children.append(box(f"{name} Roof", [cx, height + 0.15, cz], [w + 0.6, 0.3, d + 0.6], DARK_CONCRETE))
    return {"name": name, "children": children}


def prop(kind, position, scale=None, rotation=None, name=None):
    """A prop from templates/props, so its model can be swapped in one template."""
    obj = {"template": f"templates/props/{kind}", "position": list(position)}
    if name:
        obj["name"] = name
    if scale:
        obj["scale"] = list(scale)
    if rotation:
        obj["rotation"] = list(rotation)
    return obj


def ladder(name, lid, foot, yaw, height):
    """A ladder a player climbs, against a face: foot (x, z) on the ground at the face, yaw the way the
    face looks out (0 = +z). The climbing volume stands just out from the face, from the ground to a
    little over the top; the ladder's model stands in it against the face. Placed outside the level's
    navigation surface, which its volume must not block."""
    out_x, out_z = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    x, z = foot
    return {"name": name, "id": lid, "tag": "Metal",
            "position": [round(x + out_x * 0.175, 3), height / 2, round(z + out_z * 0.175, 3)], "rotation": [0, yaw, 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.2, height + 0.2, 0.35]},
                           {"type": "Ladder", "ladderBottom": lid + "Bottom", "ladderTop": lid + "Top"}],
            "children": [{"name": "Ladder Bottom", "id": lid + "Bottom", "position": [0, -height / 2, 0]},
                         {"name": "Ladder Top", "id": lid + "Top", "position": [0, height / 2, 0]},
                         {"template": "resources/Props/Ladder", "position": [0, -height / 2, -0.125],
                          "scale": [1, round(height / 4, 3), 1]}]}


def explosive_barrel(position, yaw=0):
    """A fuel drum that blows when shot: its tag names the blast a bullet makes on it. A loose body,
    placed outside the level's navigation surface, so the blast throws it."""
    return {"template": "resources/Props/ExplosiveBarrel", "position": [position[0], 0, position[1]], "rotation": [0, yaw, 0]}


def scenery(kind, x, z, yaw=0, y=0):
    """A prop of resources/Props standing on the ground: a static solid, so it is also an obstacle of the
    navigation wherever it stands on the level's floor."""
    obj = {"template": f"resources/Props/{kind}", "position": [x, y, z]}
    if yaw:
        obj["rotation"] = [0, yaw, 0]
    return obj


def looks(name, model, position, yaw=0, scale=None, tag=None):
    """A model with nothing to collide with, drawn over a shape that keeps its collision."""
    obj = {"name": name, "position": list(position), "components": [{"type": "MeshRenderer", "model": model}]}
    if tag:
        obj["tag"] = tag
    if yaw:
        obj["rotation"] = [0, yaw, 0]
    if scale:
        obj["scale"] = list(scale)
    return obj


def unseen(shape):
    """A shape that keeps its collider and draws nothing, for a model drawn over it."""
    shape["components"] = [c for c in shape["components"] if c["type"] != "MeshRenderer"]
    return shape


def fence(name, a, b, doors, height=1.1, door_width=2.5, thickness=0.2):
    """A wooden fence from a to b with gaps: the wall pieces of wall_with_doors keep their collision (and
    the navigation round them), and fence sections are drawn along each piece, stretched to fill it."""
    parts = []
    for piece in wall_with_doors(name, a, b, doors, height, door_width, color=WOOD, tag="Wood", thickness=thickness):
        x, _, z = piece["position"]
        along_x = piece["scale"][0] > piece["scale"][2]
        length = piece["scale"][0 if along_x else 2]
        count = max(1, round(length / 2))
        width = length / count
        parts.append(unseen(piece))
        for i in range(count):
            off = -length / 2 + width * (i + 0.5)
            at = [x + off, 0, z] if along_x else [x, 0, z + off]
            parts.append(looks(f"{piece['name']} Section {i + 1}", "resources/Models/Props/Fence", at, 0 if along_x else 90,
                               [width / 2.1, height / 1.2, 1], "Wood"))
    return parts


def tree_ring(w, d, seed, gap=7.0, depth=(3.0, 10.0), rocks=0.2):
    """Trees, with a rock here and there, round the outside of a w x d boundary centred on the origin:
    scenery past the walls, off the level's floor."""
    rng = random.Random(seed)
    out = []
    for side in range(4):
        length = w if side < 2 else d
        for i in range(int(length // gap) + 1):
            t = -length / 2 + i * gap + rng.uniform(-1.5, 1.5)
            off = rng.uniform(*depth)
            if side == 0:
                x, z = t, d / 2 + off
            elif side == 1:
                x, z = t, -d / 2 - off
            elif side == 2:
                x, z = w / 2 + off, t
            else:
                x, z = -w / 2 - off, t
            kind = "Rock" if rng.random() < rocks else "Tree"
            out.append(scenery(kind, round(x, 2), round(z, 2), rng.randrange(0, 360, 15), -0.15))
    return {"name": "Scenery Beyond The Walls", "children": out}


def crate(position, size=1.5, **kw):
    return prop("Crate", [position[0], size / 2, position[1]], [size, size, size], **kw)


def ramp(name, foot, top, width, height, color=DARK_CONCRETE):
    """A walkable slab from foot (x, z) on the ground up to top (x, z) at height; along x or z."""
    (fx, fz), (tx, tz) = foot, top
    run = abs(tx - fx) + abs(tz - fz)
    slope = math.degrees(math.atan2(height, run))
    length = math.hypot(run, height)
    centre = [(fx + tx) / 2, height / 2, (fz + tz) / 2]
    if fz == tz:
        # climbing along +x or -x: turn about z
        rot = [0, 0, slope if tx > fx else -slope]
        size = [length, 0.3, width]
    else:
        rot = [-slope if tz > fz else slope, 0, 0]
        size = [width, 0.3, length]
    return box(name, centre, size, color, rotation=rot)


def spawn_room(team, barrier_x, centre_z, facing, width=14, depth=8, color=DARK_CONCRETE):
    """A team's spawn room: a back wall, two side walls with a door each, and wing walls that carry
    the front line past the doors, so someone at the barrier cannot see a player leaving by a side door.
    facing is +1 when the map's middle lies towards +x. Returns (objects, spawn points, barrier placement)."""
    back = barrier_x - facing * depth
    z0, z1 = centre_z - width / 2, centre_z + width / 2
    mid = depth / 2
    objs = [wall(f"{team} Room Back", (back, z0), (back, z1), 3.2, color=color)]
    for side, z in (("South", z0), ("North", z1)):
        objs += wall_with_doors(f"{team} Room {side}", (back, z), (barrier_x, z), [mid], 3.2, color=color)
    wing = 4.0
    for side, z, out in (("South", z0, -1), ("North", z1, 1)):
        objs.append(wall(f"{team} Wing {side}", (barrier_x, z + out * 0.5), (barrier_x, z + out * wing), 2.4, color=color))
        # a low crate outside the wing's end covers the last step into the open
        objs.append(crate((barrier_x + facing * 2.5, z + out * (wing + 1.5)), 1.2, name=f"{team} Exit Crate {side}"))
    # A painted line marks where the barrier stands; the barrier itself carries its frame and field.
    objs.append(box(f"{team} Barrier Line", [barrier_x + facing * 0.6, 0.02, centre_z], [0.4, 0.04, width], STRIPE, "Metal", solid=False))
    inside = barrier_x - facing * (depth - 2.5)
    near = barrier_x - facing * 3.0
    yaw = 90 if facing > 0 else -90
    points = [([inside, 0.1, centre_z - 3], yaw), ([inside, 0.1, centre_z + 3], yaw),
              ([near, 0.1, centre_z - 4.5], yaw), ([near, 0.1, centre_z + 4.5], yaw)]
    barrier = {"position": [barrier_x, 1.5, centre_z], "scale": [0.5, 3, width]}
    return objs, points, barrier


def points_object(groups):
    """The map's named points: groups maps an id prefix to a list of positions or (position, yaw)."""
    children, ids = [], {}
    for prefix, items in groups.items():
        ids[prefix] = []
        for i, item in enumerate(items):
            pos, yaw = (item if isinstance(item, tuple) else (item, None))
            pid = f"{prefix}{i + 1}"
            point = {"name": f"{prefix.title()} {i + 1}", "id": pid, "position": list(pos)}
            if yaw is not None:
                point["rotation"] = [0, yaw, 0]
            children.append(point)
            ids[prefix].append(pid)
    return {"name": "Spawn Points", "children": children}, ids


def surface(name, children):
    """Level geometry under a navigation surface."""
    return {"name": name, "components": [{"type": "NavMeshSurface"}], "children": children}


def split(source, layout, place, map_name, layout_names):
    """The source map's objects for one map: shared ones as they stand, placed ones where `place` says,
    then the map's own layout objects."""
    out = []
    for obj in source["objects"]:
        name = obj.get("name") or obj.get("template", "")
        if name in layout_names:
            continue
        if "position" not in obj:
            out.append(copy.deepcopy(obj))
            continue
        spots = place.get(name)
        if spots is None:
            print(f"{map_name}: '{name}' stands where the source map has it; give it a place in the map's table")
            spots = [KEEP]
        has_view = any(c.get("type") == "NetworkView" for c in obj.get("components", []))
        if has_view and len(spots) > 1:
            raise SystemExit(f"{map_name}: '{name}' has a network view and can be placed only once")
        for i, spot in enumerate(spots):
            placed = copy.deepcopy(obj)
            if spot != KEEP:
                placed.update(spot)
            if i > 0:
                placed.pop("id", None)
                placed["name"] = f"{name} {i + 1}"
            out.append(placed)
    return out + layout


def component(objects, type_name):
    for obj in objects:
        for c in obj.get("components", []):
            if c["type"] == type_name:
                return c
    raise SystemExit(f"no {type_name} in the source map")


def write(path, scene):
    path.write_text(json.dumps(scene, indent=1) + "\n")

#!/usr/bin/env python3
"""Writes the four offline maps from the offline test map SpTestMap.json:
"SpEmpire" (two streets crossing at a square between four blocks), "SpDocks" (a quay of container
rows and warehouses in the rain), "SpQuarry" (rock outcrops below a terrace) and
"SpFarm" (a barn, a farmhouse and fenced fields at dusk).

SpTestMap is the source of everything a match needs besides its layout: the
match manager, the spawner, the HUD, the screens, the stations. Its objects
"Level" and "Spawn Points" are its own layout and are left out; every other
object with a position is put where the map's `place` table says (see
map_parts.split); the rest is copied as it stands. Each map adds its ground,
buildings and cover under a navigation surface, the points its enemies come
from, the places its collectibles hide, the map a win opens next and its
weather. Run from anywhere after changing SpTestMap.json; the output is committed."""

import json

from map_parts import (ASPHALT, BRICK, CONCRETE, DARK_CONCRETE, DIRT, GRASS, HERE, KEEP, METAL, RUST, SAND, STRIPE,
                       WOOD, box, building, component, crate, explosive_barrel, fence, ladder, looks, prop, ramp, scenery,
                       split, surface, tree_ring, unseen, wall, wall_with_doors, write)

SOURCE_LAYOUT = {"Level", "Spawn Points"}
ROCK = [0.5, 0.47, 0.43, 1]
WATER = [0.12, 0.22, 0.3, 1]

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

# Scenery dressed at random as a map loads: two of five crate places, a row of props along a wall and one
# corner prop, all drawn from the "Scenery" resource folder.
def scenery_spawners(crates, row, corner):
    spawner = lambda name, at, kind="Spawner": {"name": name, "position": at, "components": [{"type": kind, "m_folder": "Scenery"}]}
    return {"name": "Scenery Spawners", "children": [
        {"name": "Random Crates", "components": [{"type": "SpawnManager", "m_numberToSpawn": 2}],
         "children": [spawner(f"Crate Place {i + 1}", at) for i, at in enumerate(crates)]},
        {"name": "Wall Props", "components": [{"type": "SpawnerObject", "m_folder": "Scenery"}],
         "children": [{"name": f"Wall Prop {i + 1}", "position": at} for i, at in enumerate(row)]},
        spawner("Corner Prop", corner, "SpawnerDirectObject")]}


def edge(height=3, color=CONCRETE):
    """Walls round the 60 m square, so nobody walks off the map."""
    return [wall("Edge South", (-30, -30), (30, -30), height, 0.8, color), wall("Edge North", (-30, 30), (30, 30), height, 0.8, color),
            wall("Edge West", (-30, -30), (-30, 30), height, 0.8, color), wall("Edge East", (30, -30), (30, 30), height, 0.8, color)]


def rock(name, x, z, w, h, d, yaw):
    """An outcrop: its box keeps the collision, the crag model drawn over it, stretched to the box (it
    bulges a little past it all round, so the box never shows)."""
    return [unseen(box(name, [x, h / 2, z], [w, h, d], ROCK, "Concrete", rotation=[0, yaw, 0])),
            looks(f"{name} Stone", "resources/Models/Props/Crag", [x, 0, z], yaw, [w, h, d], "Concrete")]


def wreck(name, x, z, yaw=0, color=RUST):
    return box(name, [x, 0.7, z], [4.2, 1.4, 2], color, "Metal", rotation=[0, yaw, 0])


def machine(name, model, x, z, yaw=0):
    """A parked machine (the farm's tractor, the quarry's digger): the wreck's box keeps its collision, the
    machine's model, made to fill it, drawn over it."""
    return [unseen(wreck(name, x, z, yaw)), looks(f"{name} Body", f"resources/Models/Props/{model}", [x, 0.7, z], yaw, tag="Metal")]


def car_wreck(name, x, z, yaw=0):
    """A burnt-out car: the wreck's box keeps its collision, the vehicles' wreck model drawn over it, stretched
    to the box (the model lies along its z, 2.1 x 0.95 x 4)."""
    return [unseen(wreck(name, x, z, yaw)),
            looks(f"{name} Hulk", "resources/Models/Vehicles/Wreck", [x, 0.5 * 1.4 / 0.95, z], yaw + 90, [2 / 2.1, 1.4 / 0.95, 4.2 / 4], "Metal")]


def empire():
    level = [box("Ground", [0, -0.5, 0], [60, 1, 60], ASPHALT)] + edge(4, BRICK)
    # Four closed blocks in the corners leave two broad streets crossing at the square.
    level += [box("Town Hall", [-22, 2.5, 22], [16, 5, 16], BRICK), box("Hotel", [22, 3, 22], [16, 6, 16], CONCRETE),
              box("Bank", [-22, 2, -22], [16, 4, 16], CONCRETE), box("Shops", [22, 2, -22], [16, 4, 16], BRICK)]
    # Ruins round the square: broken walls waist to head high, burnt-out cars in the streets.
    level += [box("Square Wall North", [0, 1.5, 10], [6, 3, 0.5], BRICK), box("Ruin South", [-2, 0.6, -12], [5, 1.2, 0.5], BRICK),
              box("Ruin West", [-16, 0.8, -6], [0.5, 1.6, 5], BRICK), box("Ruin East", [12, 0.7, -3], [0.5, 1.4, 5], BRICK),
              *car_wreck("Wreck 1", -6, 22, 80), *car_wreck("Wreck 2", 7, -24, 10), *car_wreck("Wreck 3", -24, 3, 5),
              *car_wreck("Wreck 4", 25, -4, 95),
              # the square itself stays open; the loose cover stands out in the streets
              crate((10, -16), 1.2), crate((-12, 15), 1.2), crate((-20, 10), 1.0), prop("Barrel", [20, 0.6, 10]), prop("Barrel", [-20, 0.6, -10])]
    return {
        "level": level, "next": "SpDocks",
        "enemies": [[-27, 0, 8], [26, 0, 6], [0, 0, 27], [0, 0, -27], [-5, 0, 27], [27, 0, -10]],
        "hide": [[-10, 0.25, 20], [9.5, 0.25, 24], [-24, 0.25, -9], [25, 0.25, -8], [-8.5, 0.25, 23], [-14.5, 0.25, -4],
                 [3, 0.25, 17], [14, 0.25, -1]],
        "place": {"Health Station": [{"position": [-5, 1, -9]}], "Gun Station": [{"position": [5, 1, -9]}]},
        "objects": [scenery_spawners([[-6, 0.5, -20], [6, 0.5, -20], [-22, 0.5, 6], [22, 0.5, 6], [12, 0.5, 18]],
                                     [[-5, 0.6, 11], [0, 0.6, 11], [5, 0.6, 11]], [-11, 0.6, -10.5]), tree_ring(61.6, 61.6, 1, gap=8),
                    {"name": "Sky", "components": [{"type": "RandomSkyboxSDK", "skyBox": [CLOUDS, EVENING]}]}],
    }


def docks():
    # The quay ends at a low wall over the water to the north.
    level = [box("Quay", [0, -0.5, -8], [60, 1, 44], CONCRETE), box("Water", [0, -1.4, 22], [70, 1, 16], WATER, solid=False),
             wall("Quay Wall", (-30, 14), (30, 14), 1.0, 0.6, DARK_CONCRETE)] + edge(3, DARK_CONCRETE)[0:1] + \
            [wall("Fence West", (-30, -30), (-30, 14), 3, 0.8, DARK_CONCRETE), wall("Fence East", (30, -30), (30, 14), 3, 0.8, DARK_CONCRETE)]
    level += [building("West Warehouse", (-18, -20), (16, 12), {"north": [4, 12], "east": [6]}, 5, METAL),
              building("East Warehouse", (19, -21), (14, 10), {"north": [7], "west": [5]}, 5, RUST)]
    # Container rows with aisles between them, one stacked two high.
    rows = [(-20, 2, 0), (-13, 2, 0), (13, 3, 0), (20, 3, 0), (-8, -8, 90), (8, -8, 90), (-22, 9, 0), (22, 9, 0)]
    level += [prop("Container", [x, 1.3, z], rotation=[0, yaw, 0]) for x, z, yaw in rows]
    level += [prop("Container", [20, 3.9, 3])]
    # A crane over the quay: four legs to walk between and a beam overhead.
    for n, x, z in (("South West", -5, 6), ("South East", 5, 6), ("North West", -5, 11), ("North East", 5, 11)):
        level.append(box(f"Crane Leg {n}", [x, 6, z], [0.8, 12, 0.8], STRIPE, "Metal"))
    level.append(box("Crane Beam", [0, 12.3, 8.5], [11, 0.8, 6], STRIPE, "Metal", solid=False))
    level += [crate((-3, 9), 1.2), crate((3, 9.5), 1.5), crate((-26, -4), 1.2), crate((26, -2), 1.2), prop("Barrel", [-10, 0.6, 8]),
              prop("Barrel", [11, 0.6, -3]), prop("Barrel", [-1, 0.6, -14])]
    return {
        "level": level, "next": "SpQuarry",
        "enemies": [[-26, 0, 11], [26, 0, 11], [-27, 0, -27], [27, 0, -27], [0, 0, -27], [-26, 0, -8]],
        "hide": [[-22, 0.25, -16], [21, 0.25, -19], [-25, 0.25, 5], [25, 0.25, 6.5], [0, 0.25, 12.5], [-27, 0.25, 12.5],
                 [25, 0.25, -10], [-4, 0.25, -13]],
        "place": {"Health Station": [{"position": [-4, 1, -6]}], "Gun Station": [{"position": [4, 1, -6]}]},
        "sky": OVERCAST, "objects": [scenery_spawners([[-4, 0.5, -22], [8, 0.5, -22], [-27, 0.5, 6], [24, 0.5, -4], [-10, 0.5, 11]],
                                     [[-14, 0.6, 13], [-10, 0.6, 13], [-6, 0.6, 13]], [27, 0.6, -14]), RAIN,
                                     explosive_barrel((-26, 0)), explosive_barrel((26, 1.5), 30)],
    }


def quarry_rocks():
    """Rock fallen from the pit's walls, lying against their foot where no path runs."""
    spots = [(2, -28.6, 0), (8, -28.6, 20), (-28.7, 14, 90), (-28.7, -16, 75), (28.7, -18, 100), (28.7, 8, 90)]
    return {"name": "Fallen Rock", "children": [scenery("Rock", x, z, yaw) for x, z, yaw in spots]}


def quarry():
    level = [box("Quarry Floor", [0, -0.5, 0], [60, 1, 60], SAND, "Dirt")] + edge(6, ROCK)
    # A terrace along the north face, reached by two ramps.
    level += [box("Terrace", [0, 1.25, 25], [60, 2.5, 10], ROCK), ramp("West Ramp", (-18, 12.5), (-18, 19.8), 3, 2.5),
              ramp("East Ramp", (18, 12.5), (18, 19.8), 3, 2.5)]
    level += [*rock("Outcrop 1", -12, 6, 5, 3.5, 4, 20), *rock("Outcrop 2", 11, 8, 6, 4, 3, -15),
              *rock("Outcrop 3", -20, -10, 4, 2.2, 6, 40), *rock("Outcrop 4", 21, -8, 5, 5, 5, 10), *rock("Outcrop 5", 0, -18, 8, 2.5, 3, 0),
              *rock("Outcrop 6", -8, -23, 3, 1.5, 3, 30), *rock("Boulder 1", 6, -6, 2, 1.6, 2, 45),
              *rock("Boulder 2", -6, 10, 1.8, 1.2, 1.8, 15)]
    level += [building("Crusher House", (-19, -21), (12, 10), {"north": [6], "east": [4]}, 4.5, METAL),
              building("Site Office", (25, 14), (6, 4), {"south": [3]}, 3, WOOD)]
    level += [prop("Container", [16, 1.3, -22], rotation=[0, 90, 0]), *machine("Digger", "Digger", 6, 14, 30), crate((25, 5), 1.2),
              crate((-26, 2), 1.2), prop("Barrel", [-13, 0.6, -15]), prop("Barrel", [10, 0.6, -15])]
    return {
        "level": level, "next": "SpFarm",
        "enemies": [[-26, 2.5, 26], [26, 2.5, 26], [-27, 0, -27], [27, 0, -27], [27, 0, 0], [-27, 0, -5]],
        "hide": [[-10, 0.25, 16], [14, 0.25, 17], [-20, 0.25, -18], [-16.5, 0.25, 8], [25, 0.25, -1], [0, 0.25, -21.5],
                 [19, 0.25, -22], [-26, 0.25, 10]],
        "place": {"Health Station": [{"position": [-6, 1, -8]}], "Gun Station": [{"position": [6, 1, -10]}]},
        "objects": [scenery_spawners([[-3, 0.5, -12], [9, 0.5, -4], [-24, 0.5, 16], [24, 0.5, -14], [-4, 0.5, 4]],
                                     [[-8, 0.6, 19], [-4, 0.6, 19], [0, 0.6, 19]], [26, 0.6, -26]),
                    # a ladder up the middle of the terrace, drums by the crusher house and the container
                    ladder("Terrace Ladder", "terraceLadder", (10, 20), 180, 2.5), explosive_barrel((-10, -18)),
                    explosive_barrel((12, -18), 60), quarry_rocks()],
    }


def farm():
    level = [box("Fields", [0, -0.5, 0], [60, 1, 60], GRASS, "Grass")] + edge(2.2, WOOD)
    level += [box("Track", [0, 0.01, 0], [4, 0.02, 60], DIRT, solid=False), box("Yard", [-14, 0.01, 14], [18, 0.02, 14], DIRT, solid=False)]
    level += [building("Barn", (-16, 18), (14, 10), {"south": [3, 10], "east": [5]}, 5.5, [0.55, 0.2, 0.16, 1]),
              building("Farmhouse", (17, 19), (10, 8), {"south": [5], "west": [4]}, 3.2, [0.85, 0.82, 0.72, 1]),
              building("Tool Shed", (20, -18), (6, 6), {"north": [3]}, 2.8, WOOD)]
    level += [box("Silo", [-26, 4, 0], [3.4, 8, 3.4], METAL, "Metal"), *machine("Tractor", "Tractor", -6, -6, 70)]
    # Fences part the fields, with gaps to run through.
    level += fence("Fence West Field", (-28, -8), (-4, -8), [8, 18])
    level += fence("Fence East Field", (4, 6), (28, 6), [6, 16])
    level += fence("Fence South", (6, -10), (6, -28), [7])
    hay = [(-12, -14), (-10.5, -14), (-20, -20), (10, -2), (12, 12), (24, 0), (-24, -26), (14, -24)]
    level += [crate(p, 1.4) for p in hay]
    level += [prop("Barrel", [-8, 0.6, 10]), prop("Barrel", [23, 0.6, 13])]
    return {
        "level": level, "next": "",
        "enemies": [[-27, 0, 27], [27, 0, 27], [-27, 0, -27], [27, 0, -27], [0, 0, 27], [27, 0, -6]],
        "hide": [[-19, 0.25, 20], [17, 0.25, 21], [20, 0.25, -13], [-23.5, 0.25, 0], [-11, 0.25, -16], [24, 0.25, -2.5],
                 [-20, 0.25, -24], [-6, 0.25, -9.5]],
        "place": {"Health Station": [{"position": [-3, 1, -12]}], "Gun Station": [{"position": [3, 1, -12]}]},
        "sky": EVENING, "objects": [scenery_spawners([[-14, 0.5, -20], [10, 0.5, -14], [-20, 0.5, 8], [14, 0.5, 10], [0, 0.5, -22]],
                                     [[-2, 0.6, 28.5], [2, 0.6, 28.5], [6, 0.6, 28.5]], [26, 0.6, -26]),
                    # an orchard row in the east field and woods round the farm
                    {"name": "Orchard", "children": [scenery("Tree", x, z, yaw) for x, z, yaw in ((8, 10, 0), (18, 9.5, 120), (25.5, 10.5, 240))]},
                    tree_ring(61.6, 61.6, 3, gap=6)],
    }


MAPS = {"SpEmpire": empire, "SpDocks": docks, "SpQuarry": quarry, "SpFarm": farm}


def main():
    source = json.loads((HERE / "SpTestMap.json").read_text())
    for name, make in MAPS.items():
        m = make()
        enemy_ids = [f"enemySpawn{i + 1}" for i in range(len(m["enemies"]))]
        hide_ids = [f"collectible{i}" for i in range(len(m["hide"]))]
        points = {"name": "Spawn Points", "children": [{"name": f"Enemy Spawn {i + 1}", "id": pid, "position": p}
                                                     for i, (pid, p) in enumerate(zip(enemy_ids, m["enemies"]))]}
        hides = {"name": "Collectible Points", "children": [{"name": f"Collectible Point {i + 1}", "id": pid, "position": p}
                                                          for i, (pid, p) in enumerate(zip(hide_ids, m["hide"]))]}
        place = {"Room Camera": [KEEP], "Kill Floor": [KEEP], "Player Spawn": [KEEP], **m["place"]}
        objects = split(source, [surface("Level", m["level"]), points, hides] + m["objects"], place, name, SOURCE_LAYOUT)
        manager = component(objects, "SinglePlayerGameManager")
        manager["nextMap"] = m["next"]
        manager["collectibleObjects"] = ["templates/offline/Collectible"]
        manager["collectibleObjectsSpawnPoints"] = hide_ids
        component(objects, "AiSpawner")["waveSpawnPoints"] = enemy_ids
        scene = {k: v for k, v in source.items() if k != "objects"}
        if "sky" in m:
            scene["renderSettings"] = {"skybox": m["sky"]}
        scene["objects"] = objects
        write(HERE / f"{name}.json", scene)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the online maps "Foundry" (a walled yard round a hall, no vehicles) and
"Crossroads" (a village at a road crossing, with the vehicle spawners and shop) from Outpost.json.

Outpost is the source of everything a match needs besides its layout: the match
manager with its menus, the HUD, the players' table, the vehicles and stations.
Its objects "Ground", "Cover" and "Spawn Points" are Outpost's own layout and are
left out; every other object with a position is put where the map's `place`
table says (see map_parts.split); the rest is copied as it stands. The match
manager's point lists are rewritten to the map's points. Run from anywhere
after changing Outpost.json; the output is committed."""

from map_parts import (ASPHALT, BRICK, CONCRETE, DARK_CONCRETE, DIRT, GRASS, HERE, KEEP, METAL, SAND, STRIPE, WOOD,
                       box, building, component, crate, explosive_barrel, ladder, points_object, prop, ramp, scenery,
                       spawn_room, split, surface, tree_ring, wall, write)
import json

OUTPOST_LAYOUT = {"Ground", "Cover", "Spawn Points", "Spawn Rooms"}
# Outpost's spawn rooms round its own barriers, a template that Outpost.json places as "Spawn Rooms".
OUTPOST_SPAWN_ROOMS = HERE.parent / "templates" / "maps" / "OutpostSpawnRooms.json"


def boundary(w, d, height, color):
    x, z = w / 2, d / 2
    return [wall("Boundary South", (-x, -z), (x, -z), height, 0.8, color), wall("Boundary North", (-x, z), (x, z), height, 0.8, color),
            wall("Boundary West", (-x, -z), (-x, z), height, 0.8, color), wall("Boundary East", (x, -z), (x, z), height, 0.8, color)]


def station(x, z, yaw=0):
    return {"position": [x, 1, z], "rotation": [0, yaw, 0]}


def foundry():
    red, red_points, red_barrier = spawn_room("Red", -20, 0, +1)
    blue, blue_points, blue_barrier = spawn_room("Blue", 20, 0, -1)
    floor = [box("Ground", [0, -0.5, 0], [64, 1, 48], DIRT)]
    hall = building("Furnace Hall", (0, 0), (14, 10), {"north": [3.5, 10.5], "south": [3.5, 10.5], "east": [5], "west": [5]})
    sheds = [building("West Shed", (-8, 15), (8, 6), {"south": [2, 6], "east": [3]}, 3, METAL),
             building("East Shed", (8, -15), (8, 6), {"north": [2, 6], "west": [3]}, 3, METAL)]
    # A loading deck in the south-west corner, reached by a ramp, overlooks the yard.
    deck = [box("Loading Deck", [-24, 1, -19], [6, 2, 6], DARK_CONCRETE),
            ramp("Deck Ramp", (-15.5, -19), (-21, -19), 3, 2)]
    props = [prop("Container", [-11, 1.3, -13]), prop("Container", [11, 1.3, 13]),
             prop("Container", [0, 1.3, 18], rotation=[0, 90, 0]), prop("Container", [0, 1.3, -18], rotation=[0, 90, 0]),
             crate((-12, 4)), crate((12, -4)), crate((-6, -8)), crate((6, 8)), crate((-14, -6), 1.2), crate((14, 6), 1.2),
             crate((-4, 2.5), 1.0), crate((4, -2.5), 1.0), prop("Barrel", [-9.5, 0.6, -8]), prop("Barrel", [9.5, 0.6, 8]),
             prop("Barrel", [17, 0.6, 18]), prop("Barrel", [-17, 0.6, -18])]
    points, ids = points_object({
        "red": red_points, "blue": blue_points,
        "survival": [([-3, 0.1, 0], 90), ([3, 0.1, 0], -90), ([0, 0.1, -2.5], 0), ([0, 0.1, 2.5], 180)],
        "bot": [[0, 0.1, -22.5], [0, 0.1, 22.5], [-12, 0.1, -20], [12, 0.1, 20]],
        "find": [[-9.5, 0.25, 16.5], [-24, 2.25, -20.5], [13, 0.25, 15.5], [5.5, 0.25, -3.5], [9.5, 0.25, -16.5], [-16, 0.25, 21]],
        "wave": [[-30, 0.1, -22], [30, 0.1, -22], [-30, 0.1, 22], [30, 0.1, 22]],
    })
    # A ladder up the deck's north face and fuel drums by the sheds, loose so their blasts throw them.
    loose = [ladder("Deck Ladder", "deckLadder", (-24, -16), 0, 2), explosive_barrel((-16, 10)), explosive_barrel((16, -10), 40)]
    # Drums and stacked crates stored against the yard's long walls, clear of the corners the waves come from,
    # and woods beyond the walls.
    stores = [prop("Barrel", [x, 0.6, z]) for x, z in ((-22.6, 23.1), (-21.7, 23.2), (-22.2, 22.3), (21.7, -23.1), (22.6, -23.2), (22.2, -22.3))]
    stores += [crate((22, 22.9), 1.2), crate((23.3, 22.9), 1.2), prop("Crate", [22.6, 1.8, 22.9], [1.2, 1.2, 1.2], [0, 15, 0]),
               crate((-10, -22.9), 1.2), crate((-8.7, -22.9), 1.2)]
    loose += [{"name": "Stores", "children": stores}, tree_ring(64.8, 48.8, 4, gap=7)]
    layout = [surface("Yard", floor + boundary(64, 48, 4, CONCRETE) + [hall] + sheds + deck + red + blue + props), points] + loose
    place = {
        "Room Camera": [{"position": [0, 34, -40], "rotation": [42, 0, 0]}],
        "Kill Floor": [KEEP],
        "Ammo Station": [station(-27, -5.5), station(27, 5.5, 180), station(-5.5, 3.5)],
        "Gun Station": [station(-27, 5.5), station(27, -5.5, 180), station(5.5, 3.5)],
        "Shield": [{"position": [0, 1, -8]}],
        "Team 1 Base": [red_barrier], "Team 2 Base": [blue_barrier],
        # a yard for people on foot: no vehicles and no shop
        "Car Spawner": [], "Tank Spawner": [], "Helicopter Spawner": [], "Vehicle Shop": [],
        "PERIMETER": [KEEP],
    }
    return layout, place, ids


def crossroads():
    red, red_points, red_barrier = spawn_room("Red", -36, -22, +1)
    blue, blue_points, blue_barrier = spawn_room("Blue", 36, 22, -1)
    floor = [box("Ground", [0, -0.5, 0], [90, 1, 80], GRASS, "Grass")]
    # Roads are painted on the grass: flat, so wheels and feet meet no step.
    roads = [box("Road East West", [0, 0.01, 0], [90, 0.02, 8], ASPHALT, solid=False),
             box("Road North South", [0, 0.015, 0], [8, 0.02, 80], ASPHALT, solid=False)]
    for i, x in enumerate(range(-40, 41, 8)):
        if abs(x) > 5:
            roads.append(box(f"Road Marking {i + 1}", [x, 0.03, 0], [3, 0.02, 0.25], STRIPE, solid=False))
    houses = [building("North West House", (-18, 15), (12, 9), {"south": [3, 9], "east": [4.5], "north": [6]}),
              building("North East House", (18, 17), (10, 10), {"south": [5], "west": [3, 7]}, 3.2, SAND),
              building("South East House", (18, -15), (12, 9), {"north": [3, 9], "west": [4.5], "south": [6]}),
              building("South West House", (-18, -17), (10, 10), {"north": [5], "east": [3, 7]}, 3.2, SAND),
              building("Barn", (-30, 28), (10, 8), {"south": [5], "east": [4]}, 4, WOOD),
              building("Garage", (30, -28), (10, 8), {"north": [5], "west": [4]}, 4, METAL)]
    # A watch tower by the crossing, reached by a ramp.
    tower = [box("Tower", [10, 1.5, 10], [5, 3, 5], DARK_CONCRETE), ramp("Tower Ramp", (10, 20), (10, 12.5), 3, 3)]
    centre = [box("Monument", [0, 0.8, 0], [2.5, 1.6, 2.5], CONCRETE),
              prop("Sandbags", [-7, 0.55, 5]), prop("Sandbags", [7, 0.55, -5]), prop("Sandbags", [5, 0.55, 7], rotation=[0, 90, 0]),
              prop("Sandbags", [-5, 0.55, -7], rotation=[0, 90, 0]), prop("Sandbags", [-24, 0.55, 5]), prop("Sandbags", [24, 0.55, -5]),
              prop("Container", [-8, 1.3, 30], rotation=[0, 90, 0]), prop("Container", [8, 1.3, -30], rotation=[0, 90, 0]),
              prop("Container", [-30, 1.3, 6]), prop("Container", [30, 1.3, -6]),
              crate((-12, -6)), crate((12, 6)), crate((-26, -8), 1.2), crate((26, 8), 1.2), crate((4, 26)), crate((-4, -26)),
              prop("Barrel", [-10, 0.6, 8]), prop("Barrel", [10, 0.6, -8]), prop("Barrel", [-35, 0.6, 12]), prop("Barrel", [35, 0.6, -12])]
    points, ids = points_object({
        "red": red_points, "blue": blue_points,
        "survival": [([-4, 0.1, 4], 135), ([4, 0.1, -4], -45), ([-4, 0.1, -4], 45), ([4, 0.1, 4], -135)],
        "bot": [[0, 0.1, -36], [0, 0.1, 36], [-40, 0.1, 36], [40, 0.1, -36]],
        "find": [[-22, 0.25, 17], [21, 0.25, 20], [10, 3.25, 9], [-30, 0.25, 29.5], [32, 0.25, -29.5], [-14, 0.25, -19], [16, 0.25, -12]],
        "wave": [[-43, 0.1, -38], [43, 0.1, 38], [-43, 0.1, 38], [43, 0.1, -38], [0, 0.1, 38], [0, 0.1, -38]],
    })
    loose = [ladder("Tower Ladder", "towerLadder", (10, 7.5), 180, 3), explosive_barrel((23, -25)), explosive_barrel((-23, 26), 70)]
    # Trees along the village's walls, clear of the spawn rooms, the stations and the corners the waves come
    # from, and woods beyond the walls.
    trees = [(-20, 37.6), (-13, 37.8), (14, 37.6), (21, 37.8), (27, 37.6), (-27, -37.6), (-20, -37.8), (-13, -37.6),
             (13, -37.8), (20, -37.6), (-43.4, 10), (-43.6, 20), (-43.4, 30), (43.4, -10), (43.6, -20), (43.4, -30)]
    loose += [{"name": "Village Trees", "children": [scenery("Tree", x, z, (i * 75) % 360) for i, (x, z) in enumerate(trees)]},
              tree_ring(90.8, 80.8, 5, gap=7)]
    layout = [surface("Village", floor + boundary(90, 80, 2.5, DARK_CONCRETE) + roads + houses + tower + centre + red + blue), points] + \
        loose
    place = {
        "Room Camera": [{"position": [0, 48, -62], "rotation": [40, 0, 0]}],
        "Kill Floor": [KEEP],
        "Ammo Station": [station(-43, -27.5), station(43, 27.5, 180), station(-2.5, 7)],
        "Gun Station": [station(-43, -16.5), station(43, 16.5, 180), station(2.5, -7)],
        "Shield": [{"position": [0, 1, 9], "rotation": [0, 0, 0]}],
        "Team 1 Base": [red_barrier], "Team 2 Base": [blue_barrier],
        # each team's vehicle waits on the road outside its spawn room, the helicopter on the south road
        "Car Spawner": [{"position": [-28, 0.3, -4], "rotation": [0, 90, 0]}],
        "Tank Spawner": [{"position": [28, 0.3, 4], "rotation": [0, -90, 0]}],
        "Helicopter Spawner": [{"position": [0, 0.2, -18], "rotation": [0, -90, 0]}],
        "Vehicle Shop": [{"position": [-20, 1, 6.5]}],
        # the battle area takes in the whole village
        "PERIMETER": [{"position": [0, 20, 0], "scale": [1.1, 1, 1.15]}],
    }
    return layout, place, ids


def outpost_spawn_rooms():
    red = spawn_room("Red", -20, 0, +1, width=12)[0]
    blue = spawn_room("Blue", 20, 0, -1, width=12)[0]
    return {"name": "Spawn Rooms", "children": red + blue}


MAPS = {"Foundry": foundry, "Crossroads": crossroads}


def main():
    OUTPOST_SPAWN_ROOMS.parent.mkdir(exist_ok=True)
    write(OUTPOST_SPAWN_ROOMS, outpost_spawn_rooms())
    source = json.loads((HERE / "Outpost.json").read_text())
    for name, make in MAPS.items():
        layout, place, ids = make()
        objects = split(source, layout, place, name, OUTPOST_LAYOUT)
        match = component(objects, "RoomMultiplayerMenu")
        match["team_1"]["spawnPoints"] = ids["red"]
        match["team_2"]["spawnPoints"] = ids["blue"]
        match["WaveSoldierSpawn"] = ids["survival"]
        match["aiSpawnPoints"] = ids["bot"]
        match["collectibleObjectsSpawnPoints"] = ids["find"]
        component(objects, "MultiplayerWaveManager")["waveSpawnPoints"] = ids["wave"]
        scene = {k: v for k, v in source.items() if k != "objects"}
        scene["objects"] = objects
        write(HERE / f"{name}.json", scene)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes content/scenes/House.json, the player's home and its garden.

The house stands on a lawn between a back garden and a street: a hall through the middle with
the front door to the south (+Z), the play room (the colouring table and the story corner) and
the bedroom (the wardrobe) to the west, the kitchen with the dining room to the east. Every
room has windows and a lamp; the doors stand open. The house has no ceiling, so that the
camera behind the player looks into the rooms from above.

Run it after changing the layout; the JSON is its output and both are committed:
    scripts/scenes/house.py
"""

import pathlib

from scenekit import action_zone, navigation_settings, scene_start_fade, write_scene

OUT = pathlib.Path(__file__).resolve().parents[2] / "content" / "scenes" / "House.json"

WALL_HEIGHT = 2.8
WALL = 0.2
SILL = 0.9
WINDOW_TOP = 2.1
DOOR_TOP = 2.1

PLASTER = [0.94, 0.9, 0.82, 1]
OUTER = [0.86, 0.78, 0.66, 1]
TRIM = [0.97, 0.97, 0.95, 1]
DOOR_WOOD = [0.62, 0.41, 0.27, 1]
GLASS = [0.7, 0.85, 0.95, 0.28]
WOOD = [0.6, 0.42, 0.26, 1]
DARK_WOOD = [0.42, 0.28, 0.18, 1]


# The rooms from wall middle to wall middle: (name, (west, east, north, south)) in metres.
ROOMS = [
    ("Hall", (-2, 2, -5, 5)),
    ("Play Room", (-7, -2, 0, 5)),
    ("Bedroom", (-7, -2, -5, 0)),
    ("Dining Room", (2, 7, -5, 5)),
]


def r(v):
    return round(v, 4)


def box(name, pos, size, color, texture=None, texture_size=None, collider=True, rot=None,
        shadows=True, mesh="Box", transparent=False, center=None):
    renderer = {"type": "MeshRenderer", "mesh": mesh, "size": [r(s) for s in size]}
    if center is not None:
        renderer["center"] = [r(c) for c in center]
    renderer["color"] = color
    if texture:
        renderer["texture"] = texture
        if texture_size:
            renderer["textureSize"] = texture_size
    if not shadows:
        renderer["castShadows"] = False
    if transparent:
        renderer["transparent"] = True
    components = []
    if collider:
        c = {"type": "BoxCollider", "size": [r(s) for s in size]}
        if center is not None:
            c["center"] = [r(x) for x in center]
        components.append(c)
    components.append(renderer)
    o = {"name": name, "position": [r(p) for p in pos]}
    if rot:
        o["rotation"] = rot
    o["components"] = components
    return o


def group(name, children, pos=None, rot=None):
    o = {"name": name}
    if pos is not None:
        o["position"] = [r(p) for p in pos]
    if rot is not None:
        o["rotation"] = rot
    o["children"] = children
    return o


def lamp(name, pos, color=(1.0, 0.82, 0.6), intensity=2.4, light_range=9.0):
    """A standing lamp: a pole, a glowing shade and the light at the shade."""
    x, z = pos
    return group(name, [
        box("Foot", [0, 0.02, 0], [0.3, 0.04, 0.3], DARK_WOOD, collider=False, mesh="Cylinder"),
        box("Pole", [0, 0.8, 0], [0.04, 1.6, 0.04], [0.3, 0.3, 0.32, 1], collider=False,
            mesh="Cylinder"),
        box("Shade", [0, 1.65, 0], [0.42, 0.32, 0.42], [1.0, 0.93, 0.78, 1], collider=False,
            mesh="Cylinder", shadows=False),
        {"name": "Light", "position": [0, 1.75, 0], "components": [
            {"type": "PointLight", "color": [color[0], color[1], color[2], 1],
             "intensity": intensity, "range": light_range}]},
    ], pos=[x, 0, z])


def wall_x(name, z, x0, x1, openings, color=PLASTER, outer=None):
    """A wall along X at `z` from x0 to x1; openings are (a, b, bottom, top, kind) with kind
    "door" or "window". Windows get a pane of glass."""
    return wall(name, openings, x0, x1, lambda a, b: ((a + b) / 2, z), lambda w, h: [w, h, WALL],
                color, outer, along_x=True)


def wall_z(name, x, z0, z1, openings, color=PLASTER, outer=None):
    """A wall along Z at `x` from z0 to z1, openings as for wall_x."""
    return wall(name, openings, z0, z1, lambda a, b: (x, (a + b) / 2), lambda w, h: [WALL, h, w],
                color, outer, along_x=False)


def wall(name, openings, start, end, at, size, color, outer, along_x):
    parts = []
    cursor = start
    k = 0

    def piece(label, a, b, bottom, top, col=color):
        nonlocal k
        px, pz = at(a, b)
        parts.append(box(f"{label} {k}", [px, (bottom + top) / 2, pz],
                         size(b - a, top - bottom), col))
        k += 1

    for (a, b, bottom, top, kind) in sorted(openings):
        if a > cursor:
            piece("Wall", cursor, a, 0, WALL_HEIGHT)
        if bottom > 0:
            piece("Below", a, b, 0, bottom)
        piece("Above", a, b, top, WALL_HEIGHT)
        px, pz = at(a, b)
        if kind == "window":
            pane = size(b - a, top - bottom)
            if along_x:
                pane[2] = 0.04
            else:
                pane[0] = 0.04
            parts.append(box(f"Glass {k}", [px, (bottom + top) / 2, pz], pane, GLASS,
                             transparent=True, shadows=False))
            sill = size(b - a + 0.1, 0.05)
            if along_x:
                sill[2] = WALL + 0.12
            else:
                sill[0] = WALL + 0.12
            parts.append(box(f"Sill {k}", [px, bottom - 0.025, pz], sill, TRIM, collider=False))
            k += 1
        cursor = b
    if cursor < end:
        piece("Wall", cursor, end, 0, WALL_HEIGHT)
    return group(name, parts)


def door(name, hinge, leaf_width, swing, along_x_wall):
    """A door leaf standing open: hinged at `hinge` (x, z) and turned into the room, lying flat
    against the direction `swing` (+1 or -1 on the axis across the wall)."""
    hx, hz = hinge
    if along_x_wall:
        # Wall along X: the open leaf reaches across it, along Z.
        centre = [hx + 0.03, 1.02, hz + swing * leaf_width / 2]
        size = [0.05, 2.04, leaf_width]
        handle = [hx + 0.09, 1.0, hz + swing * (leaf_width - 0.1)]
        handle_size = [0.06, 0.03, 0.12]
    else:
        centre = [hx + swing * leaf_width / 2, 1.02, hz + 0.03]
        size = [leaf_width, 2.04, 0.05]
        handle = [hx + swing * (leaf_width - 0.1), 1.0, hz + 0.09]
        handle_size = [0.12, 0.03, 0.06]
    return group(name, [
        box("Leaf", centre, size, DOOR_WOOD, texture="Wood", texture_size=1.5),
        box("Handle", handle, handle_size, [0.85, 0.75, 0.35, 1], collider=False),
    ])


def frame_x(name, z, a, b):
    """The trim round a doorway in a wall along X."""
    return group(name, [
        box("Left Jamb", [a - 0.04, DOOR_TOP / 2, z], [0.08, DOOR_TOP, WALL + 0.06], TRIM,
            collider=False),
        box("Right Jamb", [b + 0.04, DOOR_TOP / 2, z], [0.08, DOOR_TOP, WALL + 0.06], TRIM,
            collider=False),
        box("Head", [(a + b) / 2, DOOR_TOP + 0.04, z], [b - a + 0.16, 0.08, WALL + 0.06], TRIM,
            collider=False),
    ])


def frame_z(name, x, a, b):
    """The trim round a doorway in a wall along Z."""
    return group(name, [
        box("Left Jamb", [x, DOOR_TOP / 2, a - 0.04], [WALL + 0.06, DOOR_TOP, 0.08], TRIM,
            collider=False),
        box("Right Jamb", [x, DOOR_TOP / 2, b + 0.04], [WALL + 0.06, DOOR_TOP, 0.08], TRIM,
            collider=False),
        box("Head", [x, DOOR_TOP + 0.04, (a + b) / 2], [WALL + 0.06, 0.08, b - a + 0.16], TRIM,
            collider=False),
    ])


def table(name, pos, size, color=WOOD, rot=None, children=()):
    """A table: a top with its collider down to the floor (nobody walks under it) and four legs."""
    w, h, d = size
    legs = []
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        legs.append(box(f"Leg {i}", [sx * (w / 2 - 0.06), (h - 0.04) / 2, sz * (d / 2 - 0.06)],
                        [0.06, h - 0.04, 0.06], DARK_WOOD, collider=False))
    o = {"name": name, "position": [r(p) for p in pos]}
    if rot:
        o["rotation"] = rot
    o["components"] = [
        {"type": "BoxCollider", "center": [0, r(h / 2), 0], "size": [r(w), r(h), r(d)]},
        {"type": "MeshRenderer", "mesh": "Box", "size": [r(w), 0.04, r(d)],
         "center": [0, r(h - 0.02), 0], "color": color, "texture": "Wood", "textureSize": 1},
    ]
    o["children"] = legs + list(children)
    return o


def chair(name, pos, facing, color=WOOD):
    """A chair without a collider (its sitter is placed on it): seat with a thick cushion (its
    top at 0.82, as high as the sofa's), back and legs."""
    return group(name, [
        box("Seat", [0, 0.44, 0], [0.44, 0.05, 0.44], color, texture="Wood", texture_size=1,
            collider=False),
        box("Cushion", [0, 0.64, 0], [0.42, 0.36, 0.42], [0.85, 0.35, 0.3, 1],
            texture="Fabric", texture_size=0.4, collider=False),
        box("Back", [0, 0.93, -0.2], [0.44, 0.94, 0.04], color, texture="Wood", texture_size=1,
            collider=False),
    ] + [box(f"Leg {i}", [sx * 0.18, 0.21, sz * 0.18], [0.04, 0.42, 0.04], DARK_WOOD,
             collider=False) for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])],
        pos=[pos[0], 0, pos[1]], rot=[0, facing, 0])


def tree(name, pos, height=4.0, crown=2.6, color=(0.32, 0.55, 0.27)):
    x, z = pos
    return group(name, [
        box("Trunk", [0, height * 0.35, 0], [0.3, height * 0.7, 0.3], [0.45, 0.32, 0.2, 1],
            mesh="Cylinder", collider=True),
        box("Crown", [0, height * 0.75, 0], [crown, crown * 0.9, crown],
            [color[0], color[1], color[2], 1], mesh="Sphere", collider=False),
    ], pos=[x, 0, z])


def neighbour_house(name, x, z, width, depth, wall_color, roof_color):
    """A house across the street: walls, a pitched roof (a box turned on its edge), a door and
    windows on the face towards the street (-Z)."""
    h = 3.0
    roof = depth * 0.75
    front = -depth / 2 - 0.03
    parts = [
        box("Walls", [0, h / 2, 0], [width, h, depth], wall_color),
        box("Roof", [0, h, 0], [width + 0.4, roof, roof], roof_color, rot=[45, 0, 0],
            collider=False, texture="Tiles", texture_size=0.6),
        box("Door", [0, 1.0, front], [0.9, 2.0, 0.06], DOOR_WOOD, collider=False),
    ]
    for i, wx in enumerate([-width / 2 + 1.0, width / 2 - 1.0]):
        parts.append(box(f"Window {i}", [wx, 1.6, front], [0.9, 0.8, 0.06],
                         [0.55, 0.7, 0.85, 1], collider=False))
    return group(name, parts, pos=[x, 0, z])


def build():
    objects = []
    objects.append({"name": "Sun", "rotation": [58, 150, 0],
                    "components": [{"type": "DirectionalLight", "intensity": 1.0}]})
    objects.append(box("Ground", [0, -0.5, 0], [70, 1, 70], [0.47, 0.616, 0.37, 1],
                       texture="Grass", texture_size=6, shadows=False))

    # ---- The house ----
    w = "window"
    d = "door"
    house = []
    # The floor of each room apart, so that each piece takes the light of its own room's lamps
    # (see ROOMS); the boards run on across the joins. Each ends in the middle of the outer
    # walls, inside its room, so that it stays out of the sun.
    for room, (x0, x1, z0, z1) in ROOMS:
        house.append(box(f"{room} Floor", [(x0 + x1) / 2, -0.015, (z0 + z1) / 2],
                         [x1 - x0, 0.04, z1 - z0], [0.87, 0.78, 0.64, 1], texture="Wood",
                         texture_size=2, shadows=False))
    house.append(box("Kitchen Tiles", [4.5, 0.007, -3.0], [4.8, 0.004, 3.8],
                     [0.9, 0.9, 0.88, 1], texture="Tiles", texture_size=0.6, collider=False,
                     shadows=False))
    house.append(wall_x("Front Wall", 5, -7.1, 7.1, [
        (-5.5, -3.5, SILL, WINDOW_TOP, w), (-0.6, 0.6, 0, DOOR_TOP, d),
        (3.4, 5.6, SILL, WINDOW_TOP, w)], color=OUTER))
    house.append(wall_x("Back Wall", -5, -7.1, 7.1, [
        (-5.5, -3.5, SILL, WINDOW_TOP, w), (-0.7, 0.7, SILL, WINDOW_TOP, w),
        (3.5, 5.5, 1.2, WINDOW_TOP, w)], color=OUTER))
    house.append(wall_z("West Wall", -7, -4.9, 4.9, [
        (-3.5, -1.5, SILL, WINDOW_TOP, w), (1.5, 3.5, SILL, WINDOW_TOP, w)], color=OUTER))
    house.append(wall_z("East Wall", 7, -4.9, 4.9, [
        (-3.5, -1.5, 1.2, WINDOW_TOP, w), (0.5, 3.0, SILL, WINDOW_TOP, w)], color=OUTER))
    house.append(wall_z("Hall West Wall", -2, -4.9, 4.9, [
        (-3.0, -2.0, 0, DOOR_TOP, d), (2.0, 3.0, 0, DOOR_TOP, d)]))
    house.append(wall_z("Hall East Wall", 2, -4.9, 4.9, [(1.0, 2.2, 0, DOOR_TOP, d)]))
    house.append(wall_x("Bedroom Wall", 0, -6.9, -2.1, []))
    house.append(frame_x("Front Door Frame", 5, -0.6, 0.6))
    house.append(frame_z("Play Room Door Frame", -2, 2.0, 3.0))
    house.append(frame_z("Bedroom Door Frame", -2, -3.0, -2.0))
    house.append(frame_z("Dining Room Door Frame", 2, 1.0, 2.2))
    house.append(door("Front Door", (-0.6, 4.9), 1.15, -1, True))
    house.append(door("Play Room Door", (-2.1, 3.0), 0.95, -1, False))
    house.append(door("Bedroom Door", (-2.1, -3.0), 0.95, -1, False))
    house.append(door("Dining Room Door", (2.1, 2.2), 1.15, 1, False))
    # From the middle of the front wall, where the hall's floor ends, out into the garden.
    house.append(box("Doorstep", [0, 0.01, 5.525], [1.6, 0.02, 1.05], [0.6, 0.58, 0.55, 1],
                     collider=False, shadows=False))
    objects.append(group("House", house))
    # The rooms that keep their lamps' light in, drawn to the middle of their walls; under the
    # roof that is left off to look in, the sun does not reach them.
    objects.append(group("Lamp Rooms", [
        {"name": room, "components": [
            {"type": "LampRoom", "center": [r((x0 + x1) / 2), 1.45, r((z0 + z1) / 2)],
             "size": [r(x1 - x0), 3.1, r(z1 - z0)], "indoors": True}]}
        for room, (x0, x1, z0, z1) in ROOMS]))

    # ---- Hall ----
    hall = [
        box("Runner", [0, 0.008, 0.5], [1.4, 0.004, 6.5], [0.66, 0.22, 0.2, 1],
            texture="Fabric", texture_size=0.5, collider=False, shadows=False),
        box("Shoe Cabinet", [1.6, 0, 3.8], [0.5, 0.6, 1.2], WOOD, center=[0, 0.3, 0],
            texture="Wood", texture_size=1),
        box("Coat Rack", [-1.75, 1.6, 3.6], [0.12, 0.08, 1.2], DARK_WOOD, collider=False),
        box("Coat", [-1.7, 1.25, 3.4], [0.2, 0.7, 0.4], [0.3, 0.45, 0.7, 1], collider=False),
        box("Hat", [-1.7, 1.7, 3.9], [0.3, 0.15, 0.3], [0.85, 0.7, 0.2, 1], collider=False,
            mesh="Cylinder"),
        box("Console", [1.75, 0, -2.5], [0.4, 0.8, 1.4], WOOD, center=[0, 0.4, 0],
            texture="Wood", texture_size=1),
        box("Plant Pot", [1.75, 0.95, -2.9], [0.28, 0.3, 0.28], [0.75, 0.4, 0.25, 1],
            mesh="Cylinder", collider=False),
        box("Plant", [1.75, 1.3, -2.9], [0.5, 0.5, 0.5], [0.25, 0.55, 0.25, 1], mesh="Sphere",
            collider=False),
        box("Picture", [-1.88, 1.6, -1.0], [0.04, 0.6, 0.9], [0.35, 0.6, 0.85, 1],
            collider=False),
        box("Mirror", [1.88, 1.5, 0.3], [0.04, 1.0, 0.5], [0.8, 0.88, 0.92, 1], collider=False),
        lamp("Hall Lamp", (-1.6, 0.8)),
    ]
    objects.append(group("Hall", hall))

    # ---- Play room: the colouring table and the story corner ----
    play = [
        box("Rug", [-4.5, 0.008, 2.6], [3.2, 0.004, 2.4], [0.4, 0.6, 0.85, 1],
            texture="Stripes", texture_size=0.8, collider=False, shadows=False),
        table("Colouring Table", [-4.6, 0, 3.6], [1.2, 0.6, 0.8], children=[
            box("Paper", [-0.15, 0.6, 0], [0.42, 0.005, 0.3], [0.98, 0.97, 0.93, 1],
                collider=False, center=[0, 0.0025, 0]),
            box("Red Crayon", [0.3, 0.6, -0.1], [0.12, 0.02, 0.02], [0.9, 0.15, 0.15, 1],
                collider=False, center=[0, 0.01, 0]),
            box("Yellow Crayon", [0.3, 0.6, 0.0], [0.12, 0.02, 0.02], [0.98, 0.85, 0.15, 1],
                collider=False, center=[0, 0.01, 0]),
            box("Blue Crayon", [0.32, 0.6, 0.1], [0.12, 0.02, 0.02], [0.2, 0.4, 0.95, 1],
                collider=False, center=[0, 0.01, 0]),
        ]),
        box("Stool", [-5.5, 0.17, 3.6], [0.34, 0.34, 0.34], [0.95, 0.55, 0.2, 1],
            mesh="Cylinder", collider=False),
        # The seat has no collider, so that a sitter can be placed on it; the back keeps one. The
        # sitting pose keeps the hips at standing height, so seats stand as high as the benches.
        box("Sofa", [-4.4, 0, 0.55], [2.2, 0.86, 0.8], [0.35, 0.55, 0.45, 1], center=[0, 0.43, 0],
            texture="Fabric", texture_size=0.5, collider=False),
        box("Sofa Back", [-4.4, 0.7, 0.2], [2.2, 1.4, 0.2], [0.32, 0.5, 0.42, 1],
            center=[0, 0.0, 0], texture="Fabric", texture_size=0.5),
        box("Cushion", [-5.1, 0.95, 0.5], [0.4, 0.3, 0.15], [0.95, 0.8, 0.3, 1],
            collider=False, rot=[0, 15, 0]),
        box("Side Table", [-2.75, 0, 0.55], [0.5, 0.8, 0.5], WOOD, center=[0, 0.4, 0],
            texture="Wood", texture_size=1),
        box("Toy Shelf", [-6.7, 0, 0.8], [0.4, 1.2, 1.2], WOOD, center=[0, 0.6, 0],
            texture="Wood", texture_size=1),
        box("Ball", [-6.2, 0.15, 1.8], [0.3, 0.3, 0.3], [0.9, 0.2, 0.25, 1], mesh="Sphere",
            collider=False),
        box("Toy Blocks", [-6.7, 1.28, 0.8], [0.3, 0.16, 0.3], [0.3, 0.5, 0.95, 1],
            collider=False),
        lamp("Play Room Lamp", (-6.5, 4.5)),
    ]
    objects.append(group("Play Room", play))
    # The book only: the level that reads it brings the zone that opens the story.
    objects.append(group("Story Book", [
        box("Back Cover", [0, 0.806, 0], [0.36, 0.012, 0.26], [0.62, 0.2, 0.18, 1],
            collider=False),
        box("Pages", [0.005, 0.827, 0], [0.34, 0.03, 0.245], [0.97, 0.95, 0.88, 1],
            collider=False),
        box("Front Cover", [0, 0.848, 0], [0.36, 0.012, 0.26], [0.62, 0.2, 0.18, 1],
            collider=False),
    ], pos=[-2.75, 0, 0.55], rot=[0, 180, 0]))

    # ---- Bedroom: the bed and the wardrobe ----
    bedroom = [
        box("Bed Frame", [-5.8, 0, -3.4], [1.5, 0.35, 2.1], DARK_WOOD, center=[0, 0.175, 0],
            texture="Wood", texture_size=1),
        box("Mattress", [-5.8, 0.45, -3.4], [1.4, 0.2, 2.0], [0.96, 0.96, 0.95, 1],
            collider=False),
        box("Blanket", [-5.8, 0.56, -3.0], [1.44, 0.06, 1.3], [0.55, 0.35, 0.75, 1],
            texture="Fabric", texture_size=0.5, collider=False),
        box("Pillow", [-5.8, 0.62, -4.1], [0.9, 0.14, 0.4], [1, 1, 1, 1], collider=False),
        box("Headboard", [-5.8, 0.65, -4.5], [1.5, 1.3, 0.08], DARK_WOOD, collider=False),
        box("Bedside Table", [-4.6, 0, -4.4], [0.5, 0.5, 0.45], WOOD, center=[0, 0.25, 0],
            texture="Wood", texture_size=1),
        box("Alarm Clock", [-4.6, 0.56, -4.4], [0.14, 0.12, 0.08], [0.9, 0.3, 0.3, 1],
            collider=False),
        box("Bedroom Rug", [-4.2, 0.008, -2.4], [1.6, 0.004, 2.0], [0.95, 0.75, 0.55, 1],
            texture="Fabric", texture_size=0.4, collider=False, shadows=False),
        box("Desk", [-2.55, 0, -4.3], [0.7, 0.72, 1.0], WOOD, center=[0, 0.36, 0],
            texture="Wood", texture_size=1, rot=[0, 90, 0]),
        lamp("Bedroom Lamp", (-6.5, -0.6)),
    ]
    objects.append(group("Bedroom", bedroom))
    objects.append({"name": "Wardrobe", "position": [-4.2, 0, -0.42], "rotation": [0, 180, 0],
                    "components": [
        {"type": "Manager_Refrences"},
        {"type": "BoxCollider", "center": [0, 1, 0], "size": [1.4, 2, 0.6]},
        {"type": "MeshRenderer", "mesh": "Box", "size": [1.4, 2, 0.6], "center": [0, 1, 0],
         "color": [0.55, 0.36, 0.22, 1], "texture": "Wood", "textureSize": 1}],
        "children": [
        box("Doors", [0, 1, 0.31], [1.3, 1.9, 0.02], [0.7, 0.5, 0.32, 1], texture="Wood",
            texture_size=1, collider=False),
        box("Knob Left", [-0.08, 1.0, 0.33], [0.04, 0.04, 0.03], [0.85, 0.75, 0.35, 1],
            collider=False),
        box("Knob Right", [0.08, 1.0, 0.33], [0.04, 0.04, 0.03], [0.85, 0.75, 0.35, 1],
            collider=False),
        {"name": "Wardrobe Zone", "position": [0, 0, 1.1], "components": action_zone(
            "Wardrobe/Wardrobe Zone", [0, 1, 0], [1.6, 2, 1.2],
            [{"target": "Wardrobe", "component": "Manager_Refrences",
              "method": "GirlDress_Panel", "argument": True}])},
    ]})

    # ---- Kitchen and dining room ----
    dining = [
        table("Dining Table", [4.5, 0, 2.0], [1.1, 1.02, 2.0], children=[
            box("Cloth", [0, 1.025, 0], [0.7, 0.006, 1.7], [0.97, 0.97, 0.95, 1],
                collider=False, shadows=False),
            box("Fruit Bowl", [0, 1.06, 0.6], [0.3, 0.08, 0.3], [0.8, 0.8, 0.85, 1],
                mesh="Cylinder", collider=False),
            box("Orange", [0.05, 1.12, 0.63], [0.09, 0.09, 0.09], [0.98, 0.6, 0.1, 1],
                mesh="Sphere", collider=False),
            box("Apple", [-0.06, 1.12, 0.58], [0.09, 0.09, 0.09], [0.85, 0.15, 0.15, 1],
                mesh="Sphere", collider=False),
        ]),
        chair("Chair West Front", (3.6, 1.5), 90),
        chair("Chair West Back", (3.6, 2.5), 90),
        chair("Chair East Front", (5.4, 1.5), -90),
        chair("Chair East Back", (5.4, 2.5), -90),
        box("Counter", [4.95, 0, -4.55], [3.9, 0.9, 0.6], [0.95, 0.95, 0.93, 1],
            center=[0, 0.45, 0]),
        box("Worktop", [4.95, 0.92, -4.55], [4.0, 0.04, 0.65], [0.35, 0.35, 0.38, 1],
            collider=False),
        box("Sink", [4.5, 0.93, -4.55], [0.6, 0.03, 0.4], [0.75, 0.78, 0.8, 1], collider=False),
        box("Hob", [3.2, 0.95, -4.55], [0.6, 0.02, 0.5], [0.15, 0.15, 0.15, 1], collider=False),
        box("Fridge", [2.5, 0, -4.5], [0.7, 1.9, 0.7], [0.9, 0.92, 0.95, 1],
            center=[0, 0.95, 0]),
        box("Kitchen Shelf", [2.3, 1.6, -2.6], [0.3, 0.05, 1.4], WOOD, collider=False),
        box("Jar", [2.3, 1.72, -2.9], [0.16, 0.2, 0.16], [0.85, 0.5, 0.3, 1], mesh="Cylinder",
            collider=False),
        box("Dresser", [6.7, 0, 3.9], [0.45, 0.9, 1.4], WOOD, center=[0, 0.45, 0],
            texture="Wood", texture_size=1),
        lamp("Dining Lamp", (6.5, 0.2)),
        lamp("Kitchen Lamp", (6.5, -4.4), intensity=2.0),
    ]
    objects.append(group("Dining Room", dining))

    # ---- Garden ----
    garden = [
        box("Path", [0, 0.005, 9.0], [1.6, 0.01, 7.0], [0.72, 0.66, 0.58, 1], texture="Gravel",
            texture_size=1, collider=False, shadows=False),
        box("Terrace", [4.5, 0.005, 7.5], [5.0, 0.01, 3.5], [0.75, 0.7, 0.64, 1],
            texture="Tiles", texture_size=0.8, collider=False, shadows=False),
        box("Fence Front West", [-6.5, 0.5, 12.5], [11.0, 1.0, 0.1], [0.95, 0.95, 0.95, 1]),
        box("Fence Front East", [6.5, 0.5, 12.5], [11.0, 1.0, 0.1], [0.95, 0.95, 0.95, 1]),
        box("Gate Post West", [-1.05, 0.6, 12.5], [0.14, 1.2, 0.14], TRIM),
        box("Gate Post East", [1.05, 0.6, 12.5], [0.14, 1.2, 0.14], TRIM),
        box("Hedge West", [-12.0, 0.7, -0.75], [1.0, 1.4, 26.5], [0.25, 0.48, 0.24, 1],
            texture="Grass", texture_size=2),
        box("Hedge East", [12.0, 0.7, -0.75], [1.0, 1.4, 26.5], [0.25, 0.48, 0.24, 1],
            texture="Grass", texture_size=2),
        box("Fence Back", [0, 0.6, -14.0], [23.0, 1.2, 0.1], [0.62, 0.45, 0.3, 1],
            texture="Wood", texture_size=1),
        box("Flower Bed West", [-4.5, 0.1, 6.0], [4.0, 0.2, 0.8], [0.45, 0.32, 0.22, 1]),
        box("Flowers West", [-4.5, 0.3, 6.0], [3.8, 0.25, 0.6], [0.95, 0.45, 0.6, 1],
            collider=False, mesh="Sphere"),
        box("Garden Table", [6.5, 0, 9.5], [1.2, 0.72, 1.2], [0.95, 0.95, 0.95, 1],
            center=[0, 0.36, 0], mesh="Cylinder"),
        box("Parasol Pole", [6.5, 1.3, 9.5], [0.06, 2.6, 0.06], TRIM, collider=False,
            mesh="Cylinder"),
        box("Parasol", [6.5, 2.5, 9.5], [2.4, 0.3, 2.4], [0.95, 0.35, 0.3, 1],
            collider=False, mesh="Sphere"),
        box("Shed", [8.5, 0, -10.5], [3.0, 2.4, 2.5], [0.55, 0.4, 0.28, 1],
            center=[0, 1.2, 0], texture="Wood", texture_size=1.5),
        box("Shed Roof", [8.5, 2.45, -10.5], [3.3, 0.1, 2.8], [0.3, 0.3, 0.32, 1],
            collider=False),
        box("Sandpit", [-6.0, 0.1, -9.5], [3.0, 0.2, 3.0], [0.9, 0.82, 0.6, 1],
            texture="Gravel", texture_size=1),
        box("Washing Line", [0, 1.8, -9.0], [6.0, 0.02, 0.02], [0.9, 0.9, 0.9, 1],
            collider=False),
        box("Line Post West", [-3.0, 0.9, -9.0], [0.08, 1.8, 0.08], TRIM),
        box("Line Post East", [3.0, 0.9, -9.0], [0.08, 1.8, 0.08], TRIM),
        tree("Apple Tree", (-8.5, 9.0)),
        tree("Front Tree", (9.5, 10.5), height=4.5),
        tree("Back Tree West", (-9.0, -8.0), height=5.0, crown=3.2),
        tree("Back Tree East", (4.0, -11.5), height=4.2, color=(0.38, 0.58, 0.3)),
        lamp("Garden Lamp", (-1.6, 11.8), intensity=0.7, light_range=5.0),
    ]
    objects.append(group("Garden", garden))

    # ---- Street and the neighbours ----
    street = [
        box("Pavement Near", [0, 0.06, 14.0], [70, 0.12, 2.6], [0.72, 0.72, 0.7, 1],
            texture="Tiles", texture_size=1, shadows=False),
        box("Asphalt", [0, 0.005, 18.5], [70, 0.01, 6.4], [0.3, 0.3, 0.32, 1],
            collider=False, shadows=False),
        box("Pavement Far", [0, 0.06, 23.0], [70, 0.12, 2.6], [0.72, 0.72, 0.7, 1],
            texture="Tiles", texture_size=1, shadows=False),
        box("Crossing", [0, 0.012, 18.5], [3.0, 0.004, 6.0], [0.95, 0.95, 0.95, 1],
            texture="Stripes", texture_size=0.5, collider=False, shadows=False),
    ]
    for i, x in enumerate(range(-30, 31, 6)):
        if abs(x) >= 3:
            street.append(box(f"Dash {i}", [x, 0.012, 18.5], [2.5, 0.004, 0.15],
                              [0.95, 0.95, 0.9, 1], collider=False, shadows=False))
    for i, x in enumerate([-24, -12, 12, 24]):
        street.append(group(f"Street Lamp {i}", [
            box("Post", [0, 2.0, 0], [0.12, 4.0, 0.12], [0.25, 0.27, 0.3, 1], mesh="Cylinder"),
            box("Head", [0, 4.05, 0.35], [0.3, 0.15, 0.8], [0.25, 0.27, 0.3, 1], collider=False),
            box("Bulb", [0, 3.95, 0.55], [0.22, 0.06, 0.3], [1, 0.95, 0.75, 1], collider=False,
                shadows=False),
        ], pos=[x, 0, 15.2]))
    street.append(neighbour_house("Blue House", -14, 28.5, 8, 6, [0.62, 0.75, 0.88, 1],
                                  [0.55, 0.25, 0.2, 1]))
    street.append(neighbour_house("Yellow House", 0, 29, 9, 6, [0.95, 0.86, 0.55, 1],
                                  [0.35, 0.35, 0.42, 1]))
    street.append(neighbour_house("Pink House", 14, 28.5, 8, 6, [0.93, 0.7, 0.72, 1],
                                  [0.5, 0.3, 0.22, 1]))
    street.append(neighbour_house("Green House West", -22, 0, 7, 8, [0.7, 0.85, 0.65, 1],
                                  [0.45, 0.25, 0.2, 1]))
    street.append(neighbour_house("White House East", 22, 0, 7, 8, [0.95, 0.95, 0.92, 1],
                                  [0.3, 0.32, 0.4, 1]))
    for i, (x, z) in enumerate([(-20, 12), (-6, 25.5), (7, 25.5), (20, 12), (-20, -14),
                                (18, -15), (0, -22), (-28, 26), (28, 26)]):
        street.append(tree(f"Tree {i}", (x, z), height=4.5 + (i % 3) * 0.6))
    objects.append(group("Street", street))

    # Low hills round the edge of the ground, so that no view ends in a void.
    hills = []
    for i, (x, z, s) in enumerate([(-45, -30, 30), (0, -48, 40), (42, -30, 32), (50, 10, 30),
                                   (40, 48, 36), (0, 52, 34), (-42, 45, 32), (-52, 5, 30)]):
        hills.append(box(f"Hill {i}", [x, -2, z], [s, s * 0.35, s],
                         [0.42 + 0.02 * (i % 3), 0.58, 0.4, 1], mesh="Sphere", collider=False,
                         shadows=False))
    objects.append(group("Hills", hills))

    objects.append({"name": "Navigation", "components": [navigation_settings()]})
    objects.append(scene_start_fade())
    return {"objects": objects}


def main():
    write_scene(OUT, build())


if __name__ == "__main__":
    main()

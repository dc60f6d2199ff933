#!/usr/bin/env python3
"""Writes content/scenes/Town.json, the town the outdoor missions are played in.

The scene file is this script's output: change the town here and run it again
(`python3 scripts/scenes/town.py`). X runs east, Z north, Y up; one unit is a metre.

The places the missions lead to keep the spots that the mission objects in "Game Play" stand
on: the bench at (6, 0, 4), the shop's counter at (-9.7, 0, 12) with Mira beside the shop, the
car bay on the west road at (-22, 0, 9), and the yard and the neighbour's house at (22, 0, -8)
that the bicycle ride goes round.
"""

import math
import pathlib

from scenekit import action_zone, navigation_settings, scene_start_fade, write_scene

OUT = pathlib.Path(__file__).resolve().parents[2] / "content" / "scenes" / "Town.json"

# ---- Colours ----
GRASS = [0.47, 0.616, 0.37, 1]
FIELD = [0.52, 0.64, 0.38, 1]
ASPHALT = [0.22, 0.23, 0.25, 1]
KERB = [0.75, 0.75, 0.72, 1]
PAVEMENT = [0.68, 0.66, 0.62, 1]
PAINT = [0.95, 0.92, 0.8, 1]
WOOD = [0.616, 0.426, 0.246, 1]
GLASS = [0.55, 0.75, 0.9, 1]
TRUNK = [0.42, 0.3, 0.2, 1]
LEAVES = [[0.28, 0.52, 0.25, 1], [0.35, 0.58, 0.27, 1], [0.24, 0.45, 0.3, 1]]
PINE = [0.18, 0.4, 0.26, 1]
METAL = [0.25, 0.27, 0.3, 1]
LAMP = [1.0, 0.93, 0.7, 1]
WHITE = [0.95, 0.95, 0.93, 1]


# ---- Building blocks ----
def obj(name, position=None, rotation=None, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def renderer(size, color, mesh="Box", center=None, texture=None, texture_size=None,
             shadows=True, **extra):
    c = {"type": "MeshRenderer", "mesh": mesh, "size": [round(v, 3) for v in size], "color": color}
    if center is not None:
        c["center"] = [round(v, 3) for v in center]
    if texture:
        c["texture"] = texture
        c["textureSize"] = texture_size or 1
    if not shadows:
        c["castShadows"] = False
    c.update(extra)
    return c


def box_collider(size, center=None):
    c = {"type": "BoxCollider", "size": [round(v, 3) for v in size]}
    if center is not None:
        c["center"] = [round(v, 3) for v in center]
    return c


def solid(name, position, size, color, texture=None, texture_size=None, rotation=None,
          shadows=True):
    """A box that is seen and stood on or walked round."""
    return obj(name, position, rotation,
               [box_collider(size), renderer(size, color, texture=texture,
                                             texture_size=texture_size, shadows=shadows)])


def flat(name, position, size, color, texture=None, texture_size=None, rotation=None):
    """A thin box lying on the ground that is only seen: road paint, paths, pavements."""
    return obj(name, position, rotation,
               [renderer(size, color, texture=texture, texture_size=texture_size,
                         shadows=False)])


def tree(name, x, z, kind=0, height=5.0, collide=True):
    """A round tree (kind 0-2, the shade of its crown) or a pine (kind 3). Trees that nobody
    walks up to (`collide` off, the woods round the town) cast no shadow either."""
    trunk_height = height * 0.45
    components = []
    if collide:
        components.append({"type": "CapsuleCollider", "center": [0, trunk_height / 2, 0],
                           "radius": 0.25, "height": trunk_height, "direction": 1})
    components.append(renderer([0.35, trunk_height, 0.35], TRUNK, mesh="Cylinder",
                               center=[0, trunk_height / 2, 0], texture="Wood",
                               shadows=collide))
    if kind == 3:
        crown = renderer([height * 0.55, height * 0.8, height * 0.55], PINE, mesh="Cone",
                         center=[0, trunk_height * 0.6 + height * 0.4, 0], shadows=collide)
    else:
        crown = renderer([height * 0.6, height * 0.55, height * 0.6], LEAVES[kind],
                         mesh="Sphere", center=[0, trunk_height + height * 0.22, 0],
                         texture="Grass", texture_size=2, shadows=collide)
    return obj(name, [x, 0, z], None, components, [obj("Crown", None, None, [crown])])


def lamp_post(name, x, z, facing):
    """A street lamp 4 m high whose arm reaches over the road (`facing` in degrees)."""
    return obj(name, [x, 0, z], [0, facing, 0],
               [{"type": "CapsuleCollider", "center": [0, 2, 0], "radius": 0.1, "height": 4,
                 "direction": 1},
                renderer([0.14, 4.0, 0.14], METAL, mesh="Cylinder", center=[0, 2, 0])],
               [obj("Arm", None, None, [renderer([0.08, 0.08, 0.9], METAL, center=[0, 3.95, 0.4],
                                                  shadows=False)]),
                obj("Lamp", None, None, [renderer([0.34, 0.22, 0.34], LAMP, mesh="Sphere",
                                                  center=[0, 3.85, 0.8], shadows=False)])])


def bench(name, x, z, facing):
    """A park bench: a slatted seat and back on a collider the walkers go round."""
    return obj(name, [x, 0, z], [0, facing, 0],
               [box_collider([1.6, 0.9, 0.55], [0, 0.45, 0]),
                renderer([1.6, 0.08, 0.45], WOOD, center=[0, 0.45, 0], texture="Wood")],
               [obj("Back", None, None, [renderer([1.6, 0.4, 0.06], WOOD, center=[0, 0.75, -0.22],
                                                  texture="Wood")]),
                obj("Legs", None, None, [renderer([1.4, 0.42, 0.35], METAL, center=[0, 0.21, 0])])])


def fence(name, start, end, color=WHITE, height=0.9):
    """A picket fence from `start` to `end` (x, z): one rail-and-post panel, posts every 3 m."""
    dx, dz = end[0] - start[0], end[1] - start[1]
    length = math.hypot(dx, dz)
    angle = math.degrees(math.atan2(dx, dz))
    mid = [(start[0] + end[0]) / 2, 0, (start[1] + end[1]) / 2]
    posts = max(2, int(length / 3) + 1)
    children = [obj("Rails", None, None, [renderer([0.05, 0.5, length], color,
                                                   center=[0, height * 0.55, 0], shadows=False)])]
    for i in range(posts):
        t = -length / 2 + length * i / (posts - 1)
        children.append(obj(f"Post {i + 1}", [0, 0, t], None,
                            [renderer([0.1, height, 0.1], color, center=[0, height / 2, 0],
                                      shadows=False)]))
    return obj(name, mid, [0, round(angle, 2), 0],
               [box_collider([0.1, height, length], [0, height / 2, 0])], children)


def house(name, x, z, facing, width, depth, height, wall, roof, door_color, storeys=2):
    """A house with its door on its local +Z side (turned by `facing` degrees), windows on every
    side, a gable roof with a chimney, a step and a path down to the street."""
    hw, hd = width / 2, depth / 2
    children = [
        obj("Roof", None, None, [renderer([width + 0.7, 2.2, depth + 0.7], roof, mesh="Roof",
                                          center=[0, height + 1.1, 0], texture="Tiles",
                                          texture_size=1)]),
        obj("Chimney", [hw * 0.5, 0, -hd * 0.3], None,
            [renderer([0.6, 1.6, 0.6], [0.6, 0.35, 0.3, 1], center=[0, height + 1.5, 0],
                      texture="Bricks")]),
        obj("Door", [-hw * 0.35, 0, hd + 0.03], None,
            [renderer([1.0, 2.1, 0.06], door_color, center=[0, 1.05, 0], texture="Wood",
                      shadows=False)]),
        obj("Step", [-hw * 0.35, 0, hd + 0.4], None, [renderer([1.6, 0.12, 0.8], PAVEMENT,
                                                              center=[0, 0.06, 0],
                                                              shadows=False)]),
        obj("Path", [-hw * 0.35, 0, hd + 1.25], None,
            [renderer([1.2, 0.02, 2.5], PAVEMENT, center=[0, 0.01, 0], texture="Gravel",
                      shadows=False)]),
    ]
    rows = [1.5] if storeys == 1 else [1.5, height - 1.3]
    # Front windows: beside the door downstairs, across the front upstairs.
    fronts = [(hw * 0.35, rows[0])] + [(xx, y) for y in rows[1:] for xx in (-hw * 0.45, hw * 0.45)]
    for i, (wx, wy) in enumerate(fronts):
        children.append(obj(f"Window Front {i + 1}", [wx, wy, hd + 0.03], None,
                            [renderer([1.1, 1.0, 0.06], GLASS, shadows=False)]))
    for i, y in enumerate(rows):
        children.append(obj(f"Window Back {i + 1}", [0, y, -hd - 0.03], None,
                            [renderer([1.6, 1.0, 0.06], GLASS, shadows=False)]))
    for i, y in enumerate(rows[:1]):
        for side in (-1, 1):
            children.append(obj(f"Window Side {i + 1}{'L' if side < 0 else 'R'}",
                                [side * (hw + 0.03), y, 0], None,
                                [renderer([0.06, 1.0, 1.1], GLASS, shadows=False)]))
    return obj(name, [x, 0, z], [0, facing, 0],
               [box_collider([width, height, depth], [0, height / 2, 0]),
                renderer([width, height, depth], wall, center=[0, height / 2, 0],
                         texture="Bricks", texture_size=3)],
               children)


def humanoid(name, position, facing, character, appearance, color, extra=None, children=None):
    """A character with the humanoid animator; `appearance` sets how its figure looks."""
    model = {"type": "ProceduralHumanoid"}
    model.update(appearance)
    components = [{"type": "Animator", "controller": "Humanoid"},
                  {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3,
                   "height": 1.7, "direction": 1}]
    components += extra or []
    if character:
        components.append(character)
    return obj(name, position, [0, facing, 0], components,
               [obj("Model", None, None, [{"type": "Animator"}, model,
                                          {"type": "MeshRenderer", "color": color}])]
               + (children or []), layer=8)


def dog(name, position, coat, patch, follow, facing=0):
    """A small dog made of rounded pieces, walking on the navigation mesh after `follow`."""
    pieces = [
        obj("Body", [0, 0.36, 0], [90, 0, 0], [renderer([0.32, 0.62, 0.3], coat, mesh="Capsule")]),
        obj("Head", [0, 0.55, 0.36], None, [renderer([0.26, 0.24, 0.28], coat, mesh="Sphere")]),
        obj("Snout", [0, 0.51, 0.5], None, [renderer([0.12, 0.1, 0.14], patch, mesh="Sphere")]),
        obj("Nose", [0, 0.53, 0.57], None, [renderer([0.05, 0.04, 0.04], [0.08, 0.06, 0.05, 1],
                                                     mesh="Sphere", shadows=False)]),
        obj("Ear Left", [-0.12, 0.58, 0.33], [0, 0, -40],
            [renderer([0.06, 0.16, 0.1], patch, mesh="Sphere")]),
        obj("Ear Right", [0.12, 0.58, 0.33], [0, 0, 40],
            [renderer([0.06, 0.16, 0.1], patch, mesh="Sphere")]),
        obj("Tail", [0, 0.47, -0.33], [-50, 0, 0],
            [renderer([0.06, 0.24, 0.06], coat, mesh="Capsule")]),
    ]
    for i, (lx, lz) in enumerate([(-0.1, 0.18), (0.1, 0.18), (-0.1, -0.18), (0.1, -0.18)]):
        pieces.append(obj(f"Leg {i + 1}", [lx, 0.12, lz], None,
                          [renderer([0.08, 0.24, 0.08], coat if i % 2 else patch,
                                    mesh="Cylinder")]))
    return obj(name, position, [0, facing, 0],
               [{"type": "NavMeshAgent", "speed": 2, "radius": 0.25, "height": 0.6},
                {"type": "Animator"},
                {"type": "FollowAi", "Target": follow},
                {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                {"type": "SphereCollider", "isTrigger": True, "radius": 1.2,
                 "center": [0, 0.3, 0]}],
               pieces)


# ---- The ground and what lies beyond the town ----
def ground():
    # The walkable ground covers the town and its gardens; the fields and hills beyond are only
    # seen, so the navigation mesh stays the size of the town.
    out = [
        obj("Sun", None, [50, -30, 0], [{"type": "DirectionalLight", "intensity": 1.0}]),
        obj("Ground", [8, -0.5, -4], None,
            [box_collider([96, 1, 92]),
             renderer([96, 1, 92], GRASS, texture="Grass", texture_size=6, shadows=False)]),
        obj("Fields", [8, -0.53, -4], None,
            [renderer([320, 1, 320], FIELD, texture="Grass", texture_size=12, shadows=False)]),
    ]
    hills = []
    for i in range(14):
        a = i / 14 * 2 * math.pi + 0.2
        r = 135 + 25 * math.sin(i * 2.3)
        size = 70 + 30 * math.cos(i * 1.7)
        hills.append(obj(f"Hill {i + 1}", [8 + math.cos(a) * r, 0, -4 + math.sin(a) * r], None,
                         [renderer([size, 26 + 12 * math.sin(i * 1.1), size * 0.8],
                                   [0.38 + 0.05 * math.sin(i), 0.55, 0.33, 1], mesh="Sphere",
                                   texture="Grass", texture_size=20, shadows=False)]))
    out.append(obj("Hills", None, None, None, hills))
    woods = []
    for i in range(36):
        a = i / 36 * 2 * math.pi
        r = 70 + 8 * math.sin(i * 3.1)
        woods.append(tree(f"Tree {i + 1}", 8 + math.cos(a) * r, -4 + math.sin(a) * r * 0.95,
                          kind=3 if i % 3 else i % 2, height=9 + 3 * math.sin(i * 1.9),
                          collide=False))
    out.append(obj("Woods", None, None, None, woods))
    return out


# ---- Streets ----
# The road loop: its centre lines, 6 m wide, round the town's middle.
WEST, EAST, NORTH, SOUTH = -22.0, 40.0, 24.0, -34.0
ROAD = 6.0
HALF = ROAD / 2


def streets():
    roads = []
    length_ns = NORTH - SOUTH + ROAD
    length_ew = EAST - WEST + ROAD
    mid_z = (NORTH + SOUTH) / 2
    mid_x = (EAST + WEST) / 2
    # The north and south roads sit a hair higher, so the corners do not flicker.
    for name, pos, size, y in [
        ("West Road", [WEST, 0, mid_z], [ROAD, 0.02, length_ns], 0.01),
        ("East Road", [EAST, 0, mid_z], [ROAD, 0.02, length_ns], 0.01),
        ("North Road", [mid_x, 0, NORTH], [length_ew, 0.024, ROAD], 0.012),
        ("South Road", [mid_x, 0, SOUTH], [length_ew, 0.024, ROAD], 0.012),
    ]:
        roads.append(obj(name, [pos[0], y, pos[2]], None,
                         [renderer(size, ASPHALT, texture="Gravel", texture_size=2,
                                   shadows=False)]))
    # Kerbs: the outer edge all round, the inner edge round the middle. Walkers step over them;
    # the car's wheels stay between them.
    inner = (WEST + HALF, EAST - HALF, SOUTH + HALF, NORTH - HALF)
    outer = (WEST - HALF, EAST + HALF, SOUTH - HALF, NORTH + HALF)
    kerbs = []
    for label, (x0, x1, z0, z1) in (("Inner", inner), ("Outer", outer)):
        w, d = x1 - x0, z1 - z0
        for side, pos, size in [
            ("West", [x0, 0.06, (z0 + z1) / 2], [0.25, 0.12, d]),
            ("East", [x1, 0.06, (z0 + z1) / 2], [0.25, 0.12, d]),
            ("South", [(x0 + x1) / 2, 0.06, z0], [w, 0.12, 0.25]),
            ("North", [(x0 + x1) / 2, 0.06, z1], [w, 0.12, 0.25]),
        ]:
            kerbs.append(solid(f"{label} Kerb {side}", pos, size, KERB))
    # Pavements, 2 m wide, on both sides of every road.
    pavements = []
    for label, (x0, x1, z0, z1), out in (("Inner", inner, -1), ("Outer", outer, 1)):
        off = 1.125 * out
        w, d = x1 - x0, z1 - z0
        for side, pos, size in [
            ("West", [x0 - off, 0.005, (z0 + z1) / 2], [2.0, 0.01, d + 2 * out * 2.25]),
            ("East", [x1 + off, 0.005, (z0 + z1) / 2], [2.0, 0.01, d + 2 * out * 2.25]),
            ("South", [(x0 + x1) / 2, 0.007, z0 - off], [w + 2 * out * 2.25, 0.014, 2.0]),
            ("North", [(x0 + x1) / 2, 0.007, z1 + off], [w + 2 * out * 2.25, 0.014, 2.0]),
        ]:
            pavements.append(flat(f"{label} Pavement {side}", pos, size, PAVEMENT,
                                  texture="Tiles", texture_size=1))
    # Road paint: the middle line in dashes, two zebra crossings, and the shop's parking bay on
    # the west road.
    paint = []
    n = 0
    for z in range(int(SOUTH) + 6, int(NORTH) - 3, 5):
        if 5 <= z <= 13 or -2 <= z <= 6:
            continue  # the bay and the crossing
        n += 1
        paint.append(flat(f"Dash {n}", [WEST, 0.022, z], [0.15, 0.004, 2.2], PAINT))
        paint.append(flat(f"Dash {n}E", [EAST, 0.022, z], [0.15, 0.004, 2.2], PAINT))
    for x in range(int(WEST) + 6, int(EAST) - 3, 5):
        if 1 <= x <= 7:
            continue
        n += 1
        paint.append(flat(f"Dash {n}", [x, 0.026, NORTH], [2.2, 0.004, 0.15], PAINT))
        paint.append(flat(f"Dash {n}S", [x, 0.026, SOUTH], [2.2, 0.004, 0.15], PAINT))
    crossings = []
    for i in range(6):
        crossings.append(flat(f"West Crossing {i + 1}", [WEST - 2.5 + i, 0.022, 2],
                              [0.5, 0.004, 3.0], WHITE))
        crossings.append(flat(f"North Crossing {i + 1}", [4, 0.026, NORTH - 2.5 + i],
                              [3.0, 0.004, 0.5], WHITE))
    bay = [
        flat("Bay Line 1", [WEST - 1.2, 0.022, 9], [0.12, 0.004, 5], WHITE),
        flat("Bay Line 2", [WEST + 1.2, 0.022, 9], [0.12, 0.004, 5], WHITE),
        flat("Bay End", [WEST, 0.022, 11.5], [2.5, 0.004, 0.12], WHITE),
        flat("Bay Letter", [WEST, 0.022, 8], [0.9, 0.004, 1.2], [0.3, 0.45, 0.8, 1]),
        obj("Parking Sign", [WEST + 3.6, 0, 6.6], None,
            [renderer([0.08, 2.2, 0.08], METAL, mesh="Cylinder", center=[0, 1.1, 0])],
            [obj("Board", [0, 2.2, 0], [0, -90, 0],
                 [renderer([0.6, 0.6, 0.05], [0.2, 0.4, 0.85, 1])])]),
    ]
    lamps = []
    k = 0
    for z in range(int(SOUTH) + 8, int(NORTH) - 4, 13):
        k += 1
        lamps.append(lamp_post(f"Lamp {k}", WEST + HALF + 1.6, z, -90))
        k += 1
        lamps.append(lamp_post(f"Lamp {k}", EAST - HALF - 1.6, z + 6, 90))
    for x in range(int(WEST) + 10, int(EAST) - 4, 14):
        k += 1
        lamps.append(lamp_post(f"Lamp {k}", x, NORTH - HALF - 1.6, 0))
        k += 1
        lamps.append(lamp_post(f"Lamp {k}", x + 7, SOUTH + HALF + 1.6, 180))
    return [obj("Roads", None, None, None, roads), obj("Kerbs", None, None, None, kerbs),
            obj("Pavements", None, None, None, pavements),
            obj("Road Paint", None, None, None, paint + crossings + bay),
            obj("Street Lamps", None, None, None, lamps)]


# ---- Houses along the loop ----
WALLS = [[0.9, 0.82, 0.7, 1], [0.85, 0.6, 0.5, 1], [0.95, 0.9, 0.8, 1], [0.75, 0.78, 0.85, 1],
         [0.93, 0.8, 0.55, 1], [0.8, 0.88, 0.78, 1]]
ROOFS = [[0.55, 0.25, 0.2, 1], [0.35, 0.35, 0.4, 1], [0.6, 0.35, 0.2, 1], [0.3, 0.4, 0.32, 1]]
DOORS = [[0.2, 0.35, 0.6, 1], [0.6, 0.15, 0.15, 1], [0.2, 0.45, 0.3, 1], [0.45, 0.3, 0.2, 1]]


def houses():
    out = []
    spots = []
    # North side of the north road, doors to the south.
    for i, x in enumerate([-14, -2, 10, 22, 34]):
        spots.append((x, NORTH + HALF + 2.5 + 3.5, 180, 8, 7))
    # West side of the west road, doors to the east.
    for i, z in enumerate([-26, -12, 2, 16]):
        spots.append((WEST - HALF - 2.5 - 3.5, z, 90, 8, 7))
    # South side of the south road, doors to the north.
    for i, x in enumerate([-6, 8, 22]):
        spots.append((x, SOUTH - HALF - 2.5 - 3.5, 0, 9, 7))
    # East side of the east road, doors to the west.
    for i, z in enumerate([-22, -6, 10]):
        spots.append((EAST + HALF + 2.5 + 3.5, z, -90, 8, 7))
    for i, (x, z, facing, width, depth) in enumerate(spots):
        height = 5.4 if i % 3 else 3.2
        out.append(house(f"House {i + 1}", x, z, facing, width, depth, height,
                         WALLS[i % len(WALLS)], ROOFS[i % len(ROOFS)], DOORS[i % len(DOORS)],
                         storeys=2 if i % 3 else 1))
        # A front garden: a low fence along the pavement with a gap for the path.
        fx = -width * 0.35
        rad = math.radians(facing)

        def to_world(lx, lz):
            return (x + lx * math.cos(rad) + lz * math.sin(rad),
                    z - lx * math.sin(rad) + lz * math.cos(rad))

        front = depth / 2 + 1.4  # a small front garden, its fence just off the pavement
        out.append(fence(f"House {i + 1} Fence Left", to_world(-width / 2, front),
                         to_world(fx - 0.8, front)))
        out.append(fence(f"House {i + 1} Fence Right", to_world(fx + 0.8, front),
                         to_world(width / 2, front)))
        if i % 2 == 0:
            tx, tz = to_world(width / 2 + 1.2, depth / 2 - 1.0)
            out.append(tree(f"House {i + 1} Tree", tx, tz, kind=i % 3, height=4.5))
    return [obj("Houses", None, None, None, out)]


# ---- The shop ----
def shop():
    # The shop stands where Mira works and the missions send the player: its front (south) with
    # the sign faces the street corner, the counter is on its east side under an awning.
    sx, sz = -12.0, 12.0
    body = obj("Shop", [sx, 0, sz], None,
               [box_collider([4, 3, 3], [0, 1.5, 0]),
                renderer([4, 3, 3], [0.896, 0.874, 0.784, 1], center=[0, 1.5, 0],
                         texture="Bricks", texture_size=3)],
               [obj("Roof", None, None, [renderer([4.6, 1.2, 3.6], [0.55, 0.22, 0.22, 1],
                                                  mesh="Roof", center=[0, 3.6, 0],
                                                  texture="Tiles")]),
                obj("Door", [1.1, 0, -1.53], None, [renderer([0.9, 2.1, 0.06], [0.5, 0.3, 0.2, 1],
                                                             center=[0, 1.05, 0],
                                                             texture="Wood")]),
                obj("Shop Window", [-0.7, 1.3, -1.53], None,
                    [renderer([1.8, 1.2, 0.06], GLASS, shadows=False)]),
                obj("Window Display", [-0.7, 0.75, -1.75], None,
                    [renderer([1.8, 0.1, 0.4], WOOD, texture="Wood")]),
                obj("Awning", [0, 2.35, -1.9], [20, 0, 0],
                    [renderer([4.2, 0.06, 1.0], [0.85, 0.25, 0.25, 1], texture="Fabric")]),
                obj("Counter Awning", [2.55, 2.45, 0], [0, 0, -18],
                    [renderer([1.3, 0.06, 3.0], [0.95, 0.95, 0.9, 1], texture="Fabric")]),
                obj("Awning Post Front", [3.05, 0, -1.3], None,
                    [{"type": "CapsuleCollider", "center": [0, 1.15, 0], "radius": 0.05,
                      "height": 2.3, "direction": 1},
                     renderer([0.08, 2.3, 0.08], METAL, mesh="Cylinder", center=[0, 1.15, 0])]),
                obj("Awning Post Back", [3.05, 0, 1.3], None,
                    [{"type": "CapsuleCollider", "center": [0, 1.15, 0], "radius": 0.05,
                      "height": 2.3, "direction": 1},
                     renderer([0.08, 2.3, 0.08], METAL, mesh="Cylinder", center=[0, 1.15, 0])])])
    counter = obj("Shop Counter", [-9.7, 0, 12], None,
                  [box_collider([0.5, 0.9, 2.4], [0, 0.45, 0]),
                   renderer([0.5, 0.9, 2.4], WOOD, center=[0, 0.45, 0], texture="Wood")],
                  [obj("Apples", [0, 0.96, -0.85], None,
                       [renderer([0.4, 0.12, 0.5], [0.8, 0.15, 0.12, 1], mesh="Sphere")]),
                   obj("Pears", [0, 0.96, 0.85], None,
                       [renderer([0.4, 0.12, 0.5], [0.75, 0.8, 0.25, 1], mesh="Sphere")]),
                   obj("Bread", [-0.05, 0.97, -0.45], [0, 20, 0],
                       [renderer([0.2, 0.12, 0.32], [0.8, 0.58, 0.3, 1], mesh="Capsule")])])
    sign = obj("Shop Sign", [sx, 2.6, 10.45], None, None,
               [obj("Unlit", None, None, [renderer([1.6, 0.5, 0.1], [0.35, 0.3, 0.28, 1])]),
                obj("Lit", None, None, [renderer([1.6, 0.5, 0.1], [1, 0.8, 0.3, 1],
                                                 shadows=False)], active=False)])
    crates = [solid(f"Crate {i + 1}", [sx - 2.5 + i * 0.1, 0.3 + i * 0.6, sz - 2.1 - (i % 2) * 0.1],
                    [0.6, 0.6, 0.6], [0.7, 0.52, 0.32, 1], texture="Wood") for i in range(2)]
    return [body, counter, sign] + crates


# ---- The park ----
def park():
    out = []
    # Gravel paths: round the pond, past the bench and across to the streets, wide enough to
    # ride the bicycle on.
    paths = [
        ("Path East West", [-2, 0.006, -2], [30, 0.012, 2.2], 0),
        ("Path North South", [-1, 0.008, -12], [2.2, 0.016, 34], 0),
        ("Path To The Bench", [3.5, 0.007, 1.2], [2.0, 0.014, 7.5], -30),
        ("Path Round The Pond", [-6, 0.005, -11], [9.5, 0.01, 9.5], 0),
    ]
    for name, pos, size, angle in paths:
        out.append(flat(name, pos, size, [0.72, 0.64, 0.5, 1], texture="Gravel",
                        texture_size=2, rotation=[0, angle, 0] if angle else None))
    # The bench of the first mission, at the end of its path.
    out.append(obj("Bench", [6, 0, 4], [0, -30, 0],
                   [renderer([1.6, 0.08, 0.5], WOOD, center=[0, 0.45, 0], texture="Wood")],
                   [obj("Back", None, None, [renderer([1.6, 0.45, 0.06], WOOD,
                                                      center=[0, 0.72, -0.24], texture="Wood")]),
                    obj("Legs", None, None, [renderer([1.4, 0.41, 0.4], METAL,
                                                      center=[0, 0.205, 0])])]))
    out.append(bench_seat())
    for i, (x, z, facing) in enumerate([(-12, -1, 180), (0.8, -18, -90), (-10.5, -14.5, 90),
                                        (-3, -20.5, 0)]):
        out.append(bench(f"Park Bench {i + 1}", x, z, facing))
    trees = [(-14, -6), (-12, -20), (-4, -25), (3, -24), (5, -14), (-1.5, 5), (-9, 3),
             (2.5, -9), (-14, -27), (6.5, -28), (-16, 2), (4, 8.5)]
    for i, (x, z) in enumerate(trees):
        out.append(tree(f"Park Tree {i + 1}", x, z, kind=i % 4, height=4.5 + (i % 3)))
    for i, (x, z, w, d, c) in enumerate([(-13.2, -10, 1.0, 3, [0.9, 0.3, 0.4, 1]),
                                         (-6, -16.6, 3, 1.0, [0.95, 0.8, 0.2, 1]),
                                         (-1, 3.5, 1.2, 1.2, [0.6, 0.35, 0.8, 1])]):
        out.append(obj(f"Flower Bed {i + 1}", [x, 0, z], None,
                       [box_collider([w, 0.3, d], [0, 0.15, 0]),
                        renderer([w, 0.3, d], [0.4, 0.28, 0.18, 1], center=[0, 0.15, 0])],
                       [obj("Flowers", None, None,
                            [renderer([w * 0.9, 0.2, d * 0.8], c, mesh="Sphere",
                                      center=[0, 0.32, 0], shadows=False)])]))
    out.append(pond())
    return [obj("Park", None, None, None, out)]


def bench_seat():
    """Where the player sits on the bench: the action zone, the seat and the hands' places."""
    return obj("Bench Seat", [6, 0, 4], [0, -30, 0], None, [
        obj("Seat", [0, 0, -0.12]),
        obj("Seat Hands", None, None,
            [{"type": "StateIK", "IsPlayer": True, "LeftHand": "Park/Bench Seat/Seat Hands/Left Hand",
              "RightHand": "Park/Bench Seat/Seat Hands/Right Hand"}],
            [obj("Left Hand", [-0.27, 1.0, -0.12]), obj("Right Hand", [0.27, 1.0, -0.12])]),
        obj("Sit Zone", None, None,
            action_zone("Park/Bench Seat/Sit Zone", [0, 1, 0.7], [2.2, 2, 2.2],
                        [{"target": "Park/Bench Seat/Sit", "component": "ActionTrigger",
                          "method": "SetAction"}])),
        obj("Sit", None, None,
            [{"type": "ActionTrigger", "IsPlayer": True, "ActionToPerform": "Sit",
              "TeleportPosition": "Park/Bench Seat/Seat", "Lerp": True, "LerpSpeed": 6,
              "Ik": "Park/Bench Seat/Seat Hands",
              "OnActionStart": [{"target": "Park/Bench Seat/Stand Up",
                                 "component": "DelayTriggerEvent", "method": "TriggerEvent",
                                 "argument": 1.0}]}]),
        obj("Stand Up", None, None,
            [{"type": "DelayTriggerEvent", "Events": [
                {"target": "Park/Bench Seat/Stand Up", "component": "ButtonEventsAssign",
                 "method": "AssignEvents"}]},
             {"type": "ButtonEventsAssign", "OnButtonClick": [
                 {"target": "Park/Bench Seat/Sit", "component": "ActionTrigger",
                  "method": "StopAction"}]}]),
    ])


def pond():
    """A raised pond the player can wade in, up a wooden ramp on its south side."""
    rim = [0.7, 0.68, 0.64, 1]
    return obj("Pond", [-6, 0, -11], None, None, [
        obj("Pond Ramp", [0, 0.43, 4.611], [14.973, 0, 0],
            [box_collider([2.5, 0.3, 4.651]),
             renderer([2.5, 0.3, 4.651], [0.75, 0.6, 0.45, 1], texture="Wood")]),
        obj("Pond Basin", [0, 0.575, 0], None,
            [box_collider([5, 1.15, 5]),
             renderer([5, 1.15, 5], [0.55, 0.5, 0.42, 1], texture="Gravel")], layer=4),
        obj("Water", [0, 1.21, 0], None,
            [{"type": "BoxCollider", "isTrigger": True, "size": [4.4, 0.12, 4.4]},
             renderer([4.4, 0.12, 4.4], [0.25, 0.55, 0.8, 0.45], transparent=True,
                      shadows=False)], layer=4),
        solid("Rim Back", [0, 1.3, -2.35], [5, 0.3, 0.3], rim, texture="Bricks"),
        solid("Rim Left", [-2.35, 1.3, 0], [0.3, 0.3, 4.4], rim, texture="Bricks"),
        solid("Rim Right", [2.35, 1.3, 0], [0.3, 0.3, 4.4], rim, texture="Bricks"),
        solid("Rim Front Left", [-1.875, 1.3, 2.35], [1.25, 0.3, 0.3], rim, texture="Bricks"),
        solid("Rim Front Right", [1.875, 1.3, 2.35], [1.25, 0.3, 0.3], rim, texture="Bricks"),
        obj("Lily Pads", [0.8, 1.275, -0.6], None,
            [renderer([0.7, 0.01, 0.6], [0.3, 0.6, 0.3, 1], mesh="Cylinder", shadows=False)]),
    ])


# ---- The neighbour's house and its yard ----
def neighbours_house():
    hx, hz = 22.0, -8.0
    wall = [0.93, 0.88, 0.78, 1]
    parts = [
        obj("Floor", [0, -0.015, 0], None, [box_collider([10.0, 0.04, 8.0]),
                                            renderer([10.0, 0.04, 8.0], WOOD, texture="Wood",
                                                     texture_size=2, shadows=False)]),
        solid("Back Wall", [0, 1.5, -4.0], [10.0, 3.0, 0.2], wall, texture="Bricks", texture_size=3),
        solid("Left Wall", [-5.0, 1.5, 0], [0.2, 3.0, 8.0], wall, texture="Bricks", texture_size=3),
        solid("Right Wall", [5.0, 1.5, 0], [0.2, 3.0, 8.0], wall, texture="Bricks", texture_size=3),
        solid("Front Wall Left", [-4.05, 1.5, 4.0], [1.9, 3.0, 0.2], wall, texture="Bricks",
              texture_size=3),
        solid("Front Wall Right", [1.55, 1.5, 4.0], [6.9, 3.0, 0.2], wall, texture="Bricks",
              texture_size=3),
        solid("Lintel", [-2.5, 2.6, 4.0], [1.2, 0.8, 0.2], wall, texture="Bricks"),
        obj("Door", [-3.05, 1.05, 3.4], None, [renderer([0.06, 2.1, 1.2], [0.2, 0.45, 0.3, 1],
                                                        texture="Wood")]),
        solid("Inner Wall Back", [0, 1.5, -2.25], [0.2, 3.0, 3.5], wall),
        solid("Inner Wall Front", [0, 1.5, 2.25], [0.2, 3.0, 3.5], wall),
        solid("Inner Lintel", [0, 2.6, 0], [0.2, 0.8, 1.0], wall),
        solid("Table", [-3, 0.4, -1.5], [1.4, 0.8, 0.8], WOOD, texture="Wood"),
        solid("Bed", [3, 0.3, -2.5], [2.0, 0.6, 1.2], [0.55, 0.65, 0.85, 1], texture="Fabric"),
        obj("Ceiling", [0, 3.05, 0], None, [renderer([10.2, 0.1, 8.2], WHITE)]),
        obj("Roof", None, None, [renderer([10.8, 2.4, 8.8], [0.4, 0.3, 0.35, 1], mesh="Roof",
                                          center=[0, 4.3, 0], texture="Tiles")]),
        obj("Chimney", [3, 0, -2], None, [renderer([0.6, 1.6, 0.6], [0.6, 0.35, 0.3, 1],
                                                   center=[0, 4.8, 0], texture="Bricks")]),
    ]
    for i, wx in enumerate([0.6, 3.2]):
        parts.append(obj(f"Window Front {i + 1}", [wx, 1.6, 4.13], None,
                         [renderer([1.3, 1.1, 0.06], GLASS, shadows=False)]))
    for i, wx in enumerate([-2.5, 2.5]):
        parts.append(obj(f"Window Back {i + 1}", [wx, 1.6, -4.13], None,
                         [renderer([1.3, 1.1, 0.06], GLASS, shadows=False)]))
    for side in (-1, 1):
        parts.append(obj(f"Window Side {'L' if side < 0 else 'R'}", [side * 5.13, 1.6, 0], None,
                         [renderer([0.06, 1.1, 1.6], GLASS, shadows=False)]))
    house_obj = obj("Neighbour's House", [hx, 0, hz], None, None, parts)
    yard = obj("Yard", None, None, None, [
        fence("Fence Front Left", (15.0, 4.0), (18.5, 4.0)),
        fence("Fence Front Right", (20.5, 4.0), (29.0, 4.0)),
        fence("Fence Left", (15.0, -4.0), (15.0, 4.0)),
        fence("Fence Right", (29.0, -4.0), (29.0, 4.0)),
        obj("Gate", [20.5, 0, 4], [0, -90, 0],
            [box_collider([2, 1, 0.08], [-1, 0.5, 0]),
             renderer([2, 1, 0.08], WOOD, center=[-1, 0.5, 0], texture="Wood")]),
        obj("Flower Bed", [25, 0.15, 1.5], None,
            [box_collider([3, 0.3, 1.2]), renderer([3, 0.3, 1.2], [0.4, 0.28, 0.18, 1])],
            [obj("Flowers", None, None, [renderer([2.7, 0.2, 1.0], [0.95, 0.5, 0.6, 1],
                                                  mesh="Sphere", center=[0, 0.18, 0],
                                                  shadows=False)])]),
        obj("Letterbox", [17.8, 0, 4.4], None,
            [renderer([0.08, 1.1, 0.08], METAL, mesh="Cylinder", center=[0, 0.55, 0])],
            [obj("Box", None, None, [renderer([0.3, 0.25, 0.4], [0.8, 0.2, 0.2, 1],
                                              center=[0, 1.2, 0])])]),
        tree("Yard Tree", 17, -1, kind=1, height=5),
    ])
    return [house_obj, yard]


# ---- The town's characters ----
def walker(name, position, facing, appearance, color, mass, stopping, speed, extra):
    """A character that walks on its own legs after a target over the navigation mesh (the
    player's locomotion driven by an AIController), with the player's capsule, which stands
    clear of the ground so that the ground probe carries it over steps."""
    person = humanoid(
        name, position, facing, None, appearance, color,
        extra=[{"type": "Rigidbody", "mass": mass, "constraints": 56},
               {"type": "CharacterController", "m_Character": f"{name}/Model",
                "m_Grounder": "Player Grounder", "GroundMask": -257, "ForwardMask": -257,
                "ForwarCastHeight": 0.5, "ForwarCastDistance": 0.6},
               {"type": "AIController", "StoppingDistance": stopping}] + extra,
        children=[obj("Agent", None, None, [{"type": "NavMeshAgent", "speed": speed,
                                             "acceleration": 8, "radius": 0.3, "height": 1.8}])])
    person["components"][1] = {"type": "CapsuleCollider", "center": [0, 1.0, 0], "radius": 0.3,
                               "height": 1.6, "direction": 1}
    return person


def characters():
    companion = walker(
        "Companion", [0, 0, -5], 0,
        {"height": 1.45, "build": 0.9, "skinColor": [0.55, 0.38, 0.26, 1],
         "hairColor": [0.1, 0.07, 0.05, 1], "eyeColor": [0.3, 0.2, 0.1, 1],
         "hairStyle": "Curly", "topColor": [0.2, 0.45, 0.85, 1],
         "bottomColor": [0.25, 0.25, 0.3, 1], "shoeColor": [0.95, 0.95, 0.95, 1]},
        [0.2, 0.45, 0.85, 1], 60, 2, 2.5,
        [{"type": "TimelineHandler", "m_Character": "Companion/Model"}])
    keeper = humanoid(
        "Shopkeeper", [-14.6, 0, 11.5], -90,
        {"type": "HumanoidBehavior", "CharacterName": "Mira", "DefaultAction": "Shopkeeper/Rest"},
        {"height": 1.65, "build": 1.1, "skinColor": [0.96, 0.8, 0.69, 1],
         "hairColor": [0.55, 0.25, 0.12, 1], "eyeColor": [0.25, 0.5, 0.3, 1],
         "hairStyle": "Ponytail", "topColor": [0.85, 0.35, 0.45, 1],
         "bottomColor": [0.3, 0.2, 0.35, 1], "shoeColor": [0.35, 0.22, 0.12, 1]},
        [0.85, 0.35, 0.45, 1],
        children=[
            obj("Face", [0, 1.5, 0]),
            obj("Rest", None, None, [{"type": "ActionTrigger", "Behavior": "Shopkeeper",
                                      "ActionToPerform": "None"}]),
            obj("Wave", None, None, [{"type": "ActionTrigger", "Behavior": "Shopkeeper",
                                      "ActionToPerform": "Wave"}]),
            obj("Close-up", [0.35, 1.6, 1.7], None,
                [{"type": "VirtualCamera", "Priority": 0, "FieldOfView": 22,
                  "LookAt": "Shopkeeper/Face"}]),
            obj("Talk Zone", [0, 0, 1.0], None, action_zone(
                "Shopkeeper/Talk Zone", [0, 1, 0], [1.4, 2, 1.2],
                [{"target": "Shopkeeper/Talk Zone", "component": "DialogueTrigger",
                  "method": "TriggerDialogue"}]) + [
                {"type": "DialogueTrigger", "dialogues": {
                    "Human": "Shopkeeper", "Focus": "Shopkeeper/Close-up", "FiledOfview": 22,
                    "dialogue": [
                        {"sentences": "Hello! I'm Mira, and this little shop is mine.",
                         "Actions": "Shopkeeper/Wave"},
                        {"sentences": "We sell bread, fruit and parcels for the whole street.",
                         "TriggerEvents": [{"target": "Shopkeeper/Rest",
                                            "component": "ActionTrigger",
                                            "method": "SetAction"}]},
                        {"sentences": "There, I've switched the sign on for you. Come in any time!",
                         "TriggerEvents": [
                             {"target": "Shop Sign/Lit", "method": "SetActive", "argument": True},
                             {"target": "Shop Sign/Unlit", "method": "SetActive",
                              "argument": False}]}]}}])])
    pet = dog("Pet", [-1.5, 0, -6], [0.85, 0.7, 0.45, 1], [0.55, 0.4, 0.25, 1], "Companion")
    return [companion, pet, keeper] + stroller()


def stroller():
    """Mr Reed walks round the pond all day: a marker goes round the park's waypoints and he
    follows it on foot, as the companion follows the player."""
    corners = [(-12.5, -3.0), (0.5, -3.0), (0.5, -15.2), (-12.5, -15.2)]
    path = obj("Stroll Path", None, None, [{"type": "EditorPathScript"}],
               [obj(f"Waypoint {i + 1}", [x, 0, z]) for i, (x, z) in enumerate(corners)])
    marker = obj("Stroll Target", [corners[0][0], 0, corners[0][1]], None,
                 [{"type": "MoveOnPathScript", "PathToFollow": "Stroll Path", "speed": 1.1,
                   "reachDistance": 0.2, "rotationSpeed": 0, "Loop": True}])
    reed = walker(
        "Mr Reed", [corners[0][0] - 1.0, 0, corners[0][1]], 90,
        {"height": 1.75, "build": 1.15, "skinColor": [0.45, 0.3, 0.2, 1],
         "hairColor": [0.92, 0.92, 0.9, 1], "eyeColor": [0.25, 0.18, 0.1, 1],
         "hairStyle": "Short", "topColor": [0.45, 0.32, 0.2, 1],
         "bottomColor": [0.2, 0.22, 0.3, 1], "shoeColor": [0.1, 0.1, 0.1, 1]},
        [0.45, 0.32, 0.2, 1], 75, 0.3, 1.4,
        # Started after the controller's own start, which takes the player as target.
        [{"type": "EventTriggers", "OnStartEvent": [
            {"target": "Mr Reed", "component": "AIController", "method": "SetTarget",
             "argument": "Stroll Target"}]}])
    return [path, marker, reed]


def scene():
    objects = ground() + streets() + houses() + shop() + park() + neighbours_house()
    objects += characters()
    objects += [
        obj("Navigation", None, None, [navigation_settings()]),
        scene_start_fade(),
    ]
    return {"objects": objects}


if __name__ == "__main__":
    write_scene(OUT, scene())

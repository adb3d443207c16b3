"""Levels with things that move: traffic driving a loop of the aisle (the traffic_car prefab,
pathDriverBehaviour) and boom gates on a cycle (the boom_gate prefab, cycleGateBehaviour). Both
start with play and stop on a loss (make_levels.py's "movers"); the player waits for a gap or
for the arm to rise. Each level is a function returning its layout and plan in the form of
levels.py; make_levels.py builds and proves them."""
import math

import levels as lvl
import make_levels as mk
import room


def traffic(name, points, speed, start, sprite="car_yellow"):
    """A car driving the loop through `points` at `speed`, `start` metres along it at first."""
    return {"prefab": "traffic_car", "name": name,
            "overrides": {":pathDriverBehaviour.points": [[round(v, 3) for v in p] for p in points],
                          ":pathDriverBehaviour.speed": speed,
                          ":pathDriverBehaviour.startDistance": start,
                          ":SpriteRenderer.sprite": sprite}}


def gate(name, pivot, rot, length, closed, moving, opened, angle, phase=0.0):
    """A boom gate pivoting at `pivot`, its arm `length` m long pointing `rot` degrees while down."""
    return {"prefab": "boom_gate", "name": name,
            "transform": {"position": [round(v, 3) for v in pivot], "rotation": rot},
            "overrides": {":cycleGateBehaviour.closedSeconds": closed,
                          ":cycleGateBehaviour.movingSeconds": moving,
                          ":cycleGateBehaviour.openSeconds": opened,
                          ":cycleGateBehaviour.openAngle": angle,
                          ":cycleGateBehaviour.phase": phase,
                          "arm": {"transform": {"position": [round(length / 2, 3), 0]}},
                          "arm:SpriteRenderer.size": [length, 0.3],
                          "arm:BoxCollider2D.size": [length, 0.3]}}


def with_movers(lv, moving):
    """The level with its traffic and gates, each running from the start of play to a loss. A
    touch of a traffic car is a crash (the car's accidentEvent)."""
    lv["moving"] = moving
    lv["movers"] = [("/" + m["name"], "pathDriverBehaviour" if m["prefab"] == "traffic_car" else
                     "cycleGateBehaviour") for m in moving]
    car = mk.prefab_field_or("car", "movementBehaviour", "accidentEvent", None)
    if not car:
        lv.setdefault("car_overrides", {})[":movementBehaviour.accidentEvent"] = mk.prefab_field(
            "car", "movementBehaviour", "youLoseEvent")
    return lv


# The aisle's loop: east along its foot, west along its head, turning at both ends.
AISLE_LOOP = [(-16.8, 0.4), (16.8, 0.4), (16.8, 6.6), (-16.8, 6.6)]


def level_traffic():
    # A car drives round the aisle; the way down into the lower row crosses its lane. Wait for it
    # to pass, then turn in behind it.
    hints = [mk.ui_label("trafficText", (0, -150), "Wait for the yellow car to pass", 34, (640, 60),
                         anchor=(0.5, 1))]
    return with_movers(lvl.base(
        "traffic: wait for the gap", (-11.0, 3.5, 0),
        [("S", [("=", 150)], 0), ("D", [("C", 60), ("R", 50), ("C", 50)], 60)], {"stars": 3},
        hints=hints,
        tune=[(1, 0, 20, 320), (1, 1, 30, 160), (1, 2, 10, 200)], aim={"x": -1.5, "y": -7.5, "heading": -90},
        around=lambda pose: {"obstacles": lvl.neighbours(pose, 2.8, ("car_blue", "car_green"))}),
        [traffic("traffic", AISLE_LOOP, 3.5, -1.0)])


def split_walls(x, gap):
    """A wall across the whole lot at `x` (aisle, bay row and lower row), open over `gap` (y0, y1)
    of the aisle."""
    y0, y1 = room.STEM[1] - room.T, room.CAP[3] + room.T
    t = 0.5
    return [mk.block("dividerSouth", (x, (y0 + gap[0]) / 2), (t, gap[0] - y0)),
            mk.block("dividerNorth", (x, (gap[1] + y1) / 2), (t, y1 - gap[1]))]


def level_gate():
    # A wall splits the lot; its one way through is a boom gate that swings open and shut. Wait
    # for it to rise, drive through, then up into the top row beyond it.
    hints = [mk.ui_label("gateText", (0, -150), "Drive through while the gate is open", 34,
                         (700, 60), anchor=(0.5, 1))]
    gap = (1.0, 5.0)
    walls = [mk.block(n, c, s) for n, c, s in room.walls()] + split_walls(0.0, gap)
    return with_movers(lvl.base(
        "a boom gate on a cycle", (-12.0, 3.0, 0),
        [("D", [("C", 130)], 40), ("S", [("=", 100)], 0), ("D", [("C", 180), ("L", 50), ("C", 40)], 60)],
        {"stars": 3}, walls=walls, hints=hints,
        tune=[(2, 0, 120, 320), (2, 1, 30, 160), (2, 2, 10, 200)], aim={"x": 8.0, "y": 10.5, "heading": 90},
        around=lambda pose: {"obstacles": lvl.neighbours(pose, 2.8, ("car_white", "car_green"))}),
        [gate("gate", (0.0, gap[0] + 0.3), 90, gap[1] - gap[0] - 0.3, 4.0, 0.8, 4.0, -88)])


def dead_end_walls(x0, x1, y0, y1):
    """A walled lane from x0 to x1 between y0 and y1, closed at both ends."""
    t = room.T
    return [mk.block("laneNorth", ((x0 + x1) / 2, y1 + t / 2), (x1 - x0 + 2 * t, t)),
            mk.block("laneSouth", ((x0 + x1) / 2, y0 - t / 2), (x1 - x0 + 2 * t, t)),
            mk.block("laneWest", (x0 - t / 2, (y0 + y1) / 2), (t, y1 - y0)),
            mk.block("deadEnd", (x1 + t / 2, (y0 + y1) / 2), (t, y1 - y0))]


def level_turnaround():
    # Driven into a dead end, too narrow to turn round in one go: forward on full left lock, back
    # on full right, forward again, and out to park facing the way out.
    hints = [mk.ui_label("turnText", (0, -150), "Too narrow to turn at once: forward, back, forward",
                         32, (820, 60), anchor=(0.5, 1))]
    pillars = [lvl.pillar("pillarNorth%d" % i, x, 7.7) for i, x in enumerate((-8.0, -3.0))] + \
              [lvl.pillar("pillarSouth%d" % i, x, 0.7) for i, x in enumerate((-8.0, -3.0))]
    return lvl.base(
        "a dead end: turn round and park facing out", (1.0, 2.0, 0),
        [("D", [("L", 125)], 40), ("S", [(90, 90)], 0), ("R", [("=", 40)], 40),
         ("S", [(-90, 90)], 0), ("D", [("=", 90), ("C", 160)], 60)],
        {"stars": 3}, walls=dead_end_walls(-18.0, 8.0, 0.0, 8.4), hints=hints, obstacles=pillars,
        tune=[(0, 0, 100, 140), (2, 0, 25, 60), (4, 0, 70, 110), (4, 1, 60, 260)],
        aim={"x": -13.0, "heading": 180})

"""Levels with things that move: traffic driving a loop of the aisle (the traffic_car prefab,
pathDriverBehaviour) and boom gates on a cycle (the boom_gate prefab, cycleGateBehaviour). Both
start with play and stop on a loss (make_levels.py's "movers"); the player waits for a gap or
for the arm to rise. Each level is a function returning its layout and plan in the form of
levels.py; make_levels.py builds and proves them."""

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
    # The movers are what such a level is about: its solution passes close by them.
    lv["challenge"] = lv.get("challenge", []) + [m["name"] for m in moving]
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
        tune=[(1, 0, 20, 320), (1, 1, 30, 160), (1, 2, 10, 200)], aim={"x": -1.5, "y": -9.3, "heading": -90},
        around=lambda pose: {"obstacles": lvl.neighbours(pose, 2.8, ("car_blue", "car_green"))}),
        [traffic("traffic", AISLE_LOOP, 3.5, -1.0)])


def split_walls(x, gap):
    """A wall across the whole lot at `x` (aisle, bay row and lower row), open over `gap` (y0, y1)
    of the aisle."""
    # Down through the lower row and up through the bay row where they reach this far across.
    y0 = (room.STEM[1] if room.STEM[0] <= x <= room.STEM[2] else room.AISLE[1]) - room.T
    y1 = (room.CAP[3] if room.CAP[0] <= x <= room.CAP[2] else room.AISLE[3]) + room.T
    t = 0.5
    return [mk.block("dividerSouth", (x, (y0 + gap[0]) / 2), (t, gap[0] - y0)),
            mk.block("dividerNorth", (x, (gap[1] + y1) / 2), (t, y1 - gap[1]))]


def level_gate():
    # A wall splits the lot; its one way through is a boom gate that swings open and shut. Wait
    # for it to rise, drive through, then up into the top row beyond it.
    # Up on the west side: the bay is in the top row east of the gate.
    hints = [mk.ui_label("gateText", (-250, -150), "Drive through while the gate is open", 30,
                         (520, 60), anchor=(0.5, 1), left_handed=(-250, -150))]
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
    # Above the lane, clear of it and of the bay.
    hints = [mk.ui_label("turnText", (-60, -70), "Too narrow to turn at once: forward, back, forward",
                         30, (760, 60), anchor=(0.5, 1), left_handed=(-60, -70))]
    pillars = [lvl.pillar("pillarNorth%d" % i, x, 7.7) for i, x in enumerate((-8.0, -3.0))] + \
              [lvl.pillar("pillarSouth%d" % i, x, 0.7) for i, x in enumerate((-8.0, -3.0))]
    return lvl.base(
        "a dead end: turn round and park facing out", (1.0, 2.0, 0),
        [("D", [("L", 125)], 40), ("S", [(90, 90)], 0), ("R", [("=", 40)], 40),
         ("S", [(-90, 90)], 0), ("D", [("=", 90), ("C", 160)], 60)],
        {"stars": 3, "facing": "forward", "rot": 180.0}, walls=dead_end_walls(-18.0, 8.0, 0.0, 8.4), hints=hints, obstacles=pillars,
        challenge=["laneNorth", "laneSouth", "deadEnd"], tune=[(0, 0, 100, 140), (2, 0, 25, 60), (4, 0, 70, 110), (4, 1, 60, 260)],
        aim={"x": -13.0, "heading": 180})


def level_traffic_reverse():
    # Reversing up into the top row across the traffic's lane, against the clock: stop past the
    # bay, let the car coming along the top of the aisle go by, then back in.
    return with_movers(lvl.base(
        "reversing across the traffic, against the clock", (-11.0, 3.0, 0),
        [("D", [("C", 150)], 70), ("S", [("=", 128)], 0), ("R", [("L", 90), ("C", 60)], 60)],
        {"stars": 3, "reverse": True}, timed=True,
        tune=[(0, 0, 60, 360), (2, 0, 40, 160), (2, 1, 5, 160)],
        aim={"x": 3.0, "y": 10.3, "heading": -90},
        around=lambda pose: {"obstacles": lvl.neighbours(pose, 2.8, ("car_blue", "car_green"))}),
        [traffic("traffic", AISLE_LOOP, 3.5, 19.0, "car_white")])


# --- Large lots the camera follows -------------------------------------------------------------

def long_lot():
    import levels_large as large
    return large.Lot(100.0, (12.0, -14.0, 84.0, 14.0))


# The long lot's aisle loop: east along its foot, west along its head.
LONG_LOOP = [(16.0, -5.5), (80.0, -5.5), (80.0, 5.5), (16.0, 5.5)]


def bottom_row_bay(offset, sprites, clear):
    """What stands round a bay of the long lot's bottom row at the car's rest pose: its two
    neighbours `offset` m off, the bottom row with a gap `clear` m round the bay, the full top row."""
    import levels_large as large

    def around(pose):
        xs = [20.0 + 3.0 * i for i in range(21)]
        return {"obstacles": (large.in_bays(lvl.neighbours(pose, offset, sprites)) +
                              large.row("parkedBottom", xs, -10.5, -90, skip=(pose[0],), clear=clear) +
                              large.row("parkedTop", xs, 10.5, 90))}
    return around


def level_large_traffic():
    # The long lot with a car lapping its aisle, faster than ours: let it pass, then along the lot
    # and down into a tight bay of the bottom row behind it.
    import levels_large as large
    lot = long_lot()
    loop = LONG_LOOP
    around = bottom_row_bay(3.0, ("car_blue", "car_green"), 6.0)

    return with_movers(large.large(
        "traffic in a long lot", lot, (26.0, 0.0, 0),
        [("S", [("=", 154)], 0), ("D", [("C", 560), ("R", 70), ("C", 120)], 60)], {"stars": 3},
        around=around, tune=[(1, 0, 400, 900), (1, 1, 30, 120), (1, 2, 40, 300)],
        aim={"x": 56.0, "y": -10.5, "heading": -90}),
        [traffic("traffic", loop, 4.5, -8.0, "car_orange")])


def level_large_gate():
    # Against the clock: a wall across the long lot, its one way through a boom gate on a cycle;
    # beyond it, up into a tight bay of the top row.
    import levels_large as large
    lot = long_lot()
    gap = (-2.2, 2.2)
    wall_x = 48.0
    divider = [mk.block("dividerSouth", (wall_x, (-14.0 + gap[0]) / 2), (0.5, gap[0] + 14.0)),
               mk.block("dividerNorth", (wall_x, (gap[1] + 14.0) / 2), (0.5, 14.0 - gap[1]))]

    def around(pose):
        x = pose[0]
        xs = [20.0 + 3.0 * i for i in range(21)]
        return {"obstacles": (large.in_bays(lvl.neighbours(pose, 3.0, ("car_red", "car_blue"))) +
                              large.row("parkedTop", xs, 10.5, 90, skip=(x, wall_x), clear=6.0) +
                              large.row("parkedBottom", xs, -10.5, -90, skip=(wall_x,)))}

    lv = large.large(
        "against the clock: the gate across the lot", lot, (22.0, 0.0, 0),
        [("D", [("C", 380)], 40), ("S", [("=", 220)], 0), ("D", [("C", 300), ("L", 60), ("C", 80)], 60)],
        {"stars": 3}, obstacles=divider, around=around, timed=True,
        tune=[(2, 0, 150, 500), (2, 1, 30, 120), (2, 2, 20, 250)],
        aim={"x": 68.0, "y": 10.5, "heading": 90})
    return with_movers(lv, [gate("gate", (wall_x, gap[0] + 0.3), 90, gap[1] - gap[0] - 0.3,
                                 3.0, 0.8, 3.0, -88)])


def level_gate_reverse():
    # Against the clock: through the gate, past the bay, then back up into it.
    gap = (1.0, 5.0)
    walls = [mk.block(n, c, s) for n, c, s in room.walls()] + split_walls(0.0, gap)
    return with_movers(lvl.base(
        "through the gate, then backwards into the top row", (-12.0, 3.0, 0),
        [("D", [("C", 130)], 40), ("S", [("=", 70)], 0), ("D", [("C", 260)], 70),
         ("R", [("L", 90), ("C", 60)], 60)],
        {"stars": 3, "reverse": True}, walls=walls, timed=True,
        tune=[(2, 0, 150, 360), (3, 0, 40, 160), (3, 1, 5, 200)],
        aim={"x": 7.0, "y": 10.3, "heading": -90},
        around=lambda pose: {"obstacles": lvl.neighbours(pose, 2.8, ("car_blue", "car_white"))}),
        [gate("gate", (0.0, gap[0] + 0.3), 90, gap[1] - gap[0] - 0.3, 4.0, 0.8, 4.0, -88)])


def level_two_gates():
    # Two walls across the lot, each with a gate, out of step with each other: through the first
    # as it opens, wait between them, through the second, and up into the top row.
    gaps = (1.0, 5.0)
    walls = ([mk.block(n, c, s) for n, c, s in room.walls()] +
             [dict(w, name=w["name"] + "West") for w in split_walls(-9.0, gaps)] +
             [dict(w, name=w["name"] + "East") for w in split_walls(4.0, gaps)])
    length = gaps[1] - gaps[0] - 0.3
    return with_movers(lvl.base(
        "two gates out of step", (-15.5, 3.0, 0),
        [("D", [("C", 75)], 40), ("S", [("=", 85)], 0), ("D", [("C", 255)], 40),
         ("S", [("=", 95)], 0), ("D", [("C", 60), ("L", 60), ("C", 80)], 60)],
        {"stars": 3}, walls=walls, timed=True,
        tune=[(4, 0, 20, 200), (4, 1, 30, 160), (4, 2, 10, 250)],
        aim={"x": 9.0, "y": 10.3, "heading": 90}),
        [gate("gateWest", (-9.0, gaps[0] + 0.3), 90, length, 3.0, 0.8, 3.0, -88, phase=0.0),
         gate("gateEast", (4.0, gaps[0] + 0.3), 90, length, 3.0, 0.8, 3.0, -88, phase=1.5)])


def level_traffic_garage():
    # Against the clock: across the traffic's lane and down into a garage.
    return with_movers(lvl.base(
        "traffic, then the garage, against the clock", (-11.0, 3.5, 0),
        [("S", [("=", 150)], 0), ("D", [("C", 110), ("R", 82), ("C", 120)], 60)],
        {"stars": 3, "size": (5.4, 2.6)}, timed=True,
        tune=[(1, 0, 20, 320), (1, 1, 40, 160), (1, 2, 20, 200)],
        aim={"x": -1.5, "y": -8.4, "heading": -90},
        around=lambda pose: {"obstacles": lvl.garage(pose, 6.0, 3.1)}),
        [traffic("traffic", AISLE_LOOP, 3.5, -1.0, "car_white")])


def level_traffic_angled():
    # Against the clock: an angled bay of the lower row, across a shorter loop of traffic.
    loop = [(-11.0, 0.4), (16.8, 0.4), (16.8, 6.6), (-11.0, 6.6)]
    return with_movers(lvl.base(
        "an angled bay across the traffic, against the clock", (-17.0, 3.0, 0),
        [("S", [("=", 110)], 0), ("D", [("C", 150), (11, 40), ("=", 90), ("C", 150)], 60)],
        {"stars": 3}, timed=True,
        tune=[(1, 0, 20, 250), (1, 2, 5, 150), (1, 3, 10, 300)],
        aim={"x": 1.1, "y": -5.3, "heading": -52},
        around=lambda pose: {"obstacles": lvl.neighbours(pose, 3.0, ("car_green", "car_white"))}),
        [traffic("traffic", loop, 3.5, -10.4)])


def level_turnaround_timed():
    # The dead end again, against the clock, its bay beside a parked car.
    lv = level_turnaround()
    lv["title"] = "a dead end against the clock"
    lv["timed"] = True
    lv["hints"] = []
    lv["around"] = lambda pose: {"obstacles": [
        mk.parked_car("parkedSouth", (pose[0], pose[1] - 2.8), 180, "car_green")]}
    return lv


def level_large_trailer_traffic():
    # Against the clock with the trailer: let the car lapping the long lot pass, then along it
    # and down into a long bay for the car and its trailer.
    import levels_large as large
    lot = long_lot()
    loop = LONG_LOOP
    around = bottom_row_bay(3.4, ("car_red", "car_green"), 6.5)

    return with_movers(large.with_trailer(large.large(
        "against the clock: the trailer and the traffic", lot, (28.0, 1.0, 0),
        [("S", [("=", 157)], 0), ("D", [("C", 560), ("R", 70), ("C", 150)], 60)],
        large.rig_slot(3, 10.0, 3.4), around=around, timed=True,
        tune=[(1, 0, 400, 900), (1, 1, 30, 120), (1, 2, 60, 300)],
        aim={"x": 62.0, "y": -11.0, "heading": -90})),
        [traffic("traffic", loop, 4.5, -8.0, "car_orange")])


def level_large_finale():
    # Everything at once, against the clock: the gate across the long lot, a car lapping the
    # far half, and a tight bay of the top row beyond both.
    import levels_large as large
    lv = level_large_gate()
    lv["title"] = "the gate, the traffic and the clock"
    loop = [(60.0, -5.0), (81.0, -5.0), (81.0, 5.0), (60.0, 5.0)]
    lv["plan"] = [("D", [("C", 380)], 40), ("S", [("=", 240)], 0), ("D", [("C", 220)], 40),
                  ("S", [("=", 170)], 0), ("D", [("C", 247), ("L", 81), ("C", 131)], 60)]
    # The turn's place stays where the traffic's phase was set for.
    lv["tune"] = [(4, 0, 238, 252), (4, 1, 30, 120), (4, 2, 20, 250)]
    lv["aim"] = {"x": 72.0, "y": 10.5, "heading": 90}
    return with_movers(lv, lv["moving"] + [traffic("traffic", loop, 3.5, 19.6, "car_orange")])

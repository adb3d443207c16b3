"""The shipped levels: each is a function returning its layout and the plan that solves it.

Plans are (gear, parts, brake) moves (see plan.py); a level's best slot is placed where its plan
leaves the car, "around" lays out what belongs next to that slot (parked cars, lesser slots)."""
import make_levels as mk
import room

CARS = ["car_blue", "car_green", "car_red"]


def base(title, start, plan_moves, best, **more):
    lv = {"title": title, "start": start, "plan": plan_moves, "best": best,
          "view_center": room.VIEW_CENTER, "view_size": room.VIEW_SIZE,
          "walls": [mk.block(n, c, s) for n, c, s in room.walls()]}
    lv.update(more)
    return lv


def level_1():
    hints = [
        # The arrows point down at the pedal and the wheel (the sprite points down unturned).
        mk.ui_label("pedalText", (-330, 328), "Hold the pedal to drive, the brake to stop",
                    anchor=(1, 0), box=(560, 60)),
        mk.ui_arrow("pedalArrow", (-80, 262), 0, (1, 0)),
        mk.ui_label("wheelText", (330, 378), "Drag the wheel round to steer", anchor=(0, 0)),
        mk.ui_arrow("wheelArrow", (150, 312), 0, (0, 0)),
    ]
    return base("straight ahead into the slot", (-1, 3, 0),
                [("D", [("C", 90)], 60)], {"stars": 3}, hints=hints)


LEVELS = {1: level_1}


def neighbours(pose, offset, sprites=("car_blue", "car_green"), names=("parkedLeft", "parkedRight")):
    """Parked cars on both sides of a slot at `pose`, `offset` metres across its heading."""
    import math
    x, y, h = pose
    nx, ny = -math.sin(math.radians(h)), math.cos(math.radians(h))
    return [mk.parked_car(names[0], (x + nx * offset, y + ny * offset), h, sprites[0]),
            mk.parked_car(names[1], (x - nx * offset, y - ny * offset), h, sprites[1])]


def in_line(pose, offset, sprites=("car_blue", "car_green"), names=("parkedBehind", "parkedAhead")):
    """Parked cars before and after a parallel slot at `pose`, `offset` metres along its heading."""
    import math
    x, y, h = pose
    dx, dy = math.cos(math.radians(h)), math.sin(math.radians(h))
    return [mk.parked_car(names[0], (x - dx * offset, y - dy * offset), h, sprites[0]),
            mk.parked_car(names[1], (x + dx * offset, y + dy * offset), h, sprites[1])]


def pillar(name, x, y, size=(1.0, 1.0)):
    return mk.block(name, (x, y), size, sprite="wall_hazard")


def level_2():
    return base("a right turn into the lower row", (-15, 3, 0),
                [("D", [("C", 50), ("R", 50), ("C", 50)], 60)], {"stars": 2},
                tune=[(0, 0, 20, 320), (0, 1, 30, 160), (0, 2, 10, 250)],
                aim={"x": -1.5, "y": -4.5, "heading": -90})


def level_3():
    # Up on the left, clear of both slots, in either hand's layout.
    hints = [mk.ui_label("starsText", (-300, -150), "Tighter slots give more stars", 34, (560, 60),
                         anchor=(0.5, 1), left_handed=(-300, -150))]
    easy = {"name": "slotEasy", "stars": 1, "pos": (-5.0, -9.0), "rot": -90}
    return base("two slots: the tighter one gives more stars", (-15, 3, 0),
                [("D", [("C", 60), ("L", 50), ("C", 40)], 60)], {"stars": 3, "name": "slotTight"},
                slots=[easy], hints=hints,
                tune=[(0, 0, 30, 320), (0, 1, 30, 160), (0, 2, 10, 250)],
                aim={"x": 5.0, "y": 9.2, "heading": 90})


def level_4():
    return base("a left turn into a bay between parked cars", (-16, 2, 0),
                [("D", [("C", 50), ("L", 50), ("C", 40)], 60)], {"stars": 2}, challenge=["parked"],
                tune=[(0, 0, 20, 320), (0, 1, 30, 160), (0, 2, 10, 250)],
                aim={"x": 1.5, "y": 8.2, "heading": 90},
                around=lambda pose: {"obstacles": neighbours(pose, 3.0),
                                     "slots": [{"name": "slotWide", "stars": 1, "pos": (9.0, 10.0),
                                                "rot": 90}]})


def level_5():
    hints = [mk.ui_label("gearText", (-330, 330), "Tap the gear stick to drive backwards",
                         anchor=(1, 0), box=(560, 60), left_handed=(330, 420)),
             mk.ui_arrow("gearArrow", (-330, 270), 0, (1, 0), left_handed=(166, 350))]
    return base("reversing straight back", (8, 3, 0),
                [("R", [("C", 60)], 60)], {"stars": 2, "reverse": True}, hints=hints,
                tune=[(0, 0, 20, 300)], aim={"x": -9.0},
                around=lambda pose: {"obstacles": neighbours(pose, 3.0)})


def level_6():
    pillars = ([pillar("pillarN%d" % i, x, 6.0) for i, x in enumerate(range(-14, -2, 3))] +
               [pillar("pillarS%d" % i, x, 0.0) for i, x in enumerate(range(-14, -2, 3))])
    return base("a lane between pillars, then down", (-17, 3, 0),
                [("D", [("C", 80), ("R", 50), ("C", 50)], 60)], {"stars": 2},
                obstacles=pillars, challenge=["pillar"], tune=[(0, 0, 50, 320), (0, 1, 30, 160), (0, 2, 20, 250)],
                aim={"x": 2.5, "y": -4.5, "heading": -90})


def level_7():
    return base("an angled bay", (-17, 3, 0),
                [("D", [("C", 150), (11, 40), ("=", 90), ("C", 150)], 60)], {"stars": 2},
                tune=[(0, 0, 20, 250), (0, 2, 5, 150), (0, 3, 10, 300)],
                aim={"x": 1.1, "y": -5.3, "heading": -52},
                around=lambda pose: {"obstacles": neighbours(pose, 3.1)})


def level_8():
    return base("reversing into a bay", (-14, 3, 0),
                [("D", [("C", 150)], 70), ("R", [("R", 80), ("C", 60)], 60)],
                {"stars": 2, "reverse": True},
                tune=[(0, 0, 60, 320), (1, 0, 40, 160), (1, 1, 10, 160)],
                aim={"x": -1.0, "y": -7.0, "heading": 90},
                around=lambda pose: {"obstacles": neighbours(pose, 3.0)})


def level_10():
    return base("against the clock: into the top row", (-16, 2, 0),
                [("D", [("C", 40), ("L", 50), ("C", 40)], 60)], {"stars": 3},
                tune=[(0, 0, 20, 420), (0, 1, 30, 160), (0, 2, 10, 250)], aim={"x": 7.5, "y": 8.2, "heading": 90},
                timed=True,
                around=lambda pose: {"obstacles": neighbours(pose, 2.9, names=("parkedWest", "parkedEast"))})


LEVELS.update({2: level_2, 3: level_3, 4: level_4, 5: level_5, 6: level_6, 7: level_7, 8: level_8,
               9: level_10})


def level_parallel():
    return base("parallel parking between two cars", (-16, 4.0, 0),
                [("D", [("C", 200)], 70), ("R", [("L", 55), ("R", 70)], 60)],
                {"stars": 2, "size": (6.8, 2.6)},
                tune=[(1, 0, 20, 120), (1, 1, 20, 140), (0, 0, 100, 360)],
                aim={"x": 0.0, "y": 7.0, "heading": 0},
                around=lambda pose: {"obstacles": in_line(pose, 5.7)})


def level_reverse_top():
    return base("reversing up into the top row", (-15, 3, 0),
                [("D", [("C", 180)], 70), ("R", [("L", 90), ("C", 60)], 60)],
                {"stars": 2, "reverse": True},
                tune=[(0, 0, 60, 360), (1, 0, 40, 160), (1, 1, 5, 160)],
                aim={"x": 3.0, "y": 10.3, "heading": -90},
                around=lambda pose: {"obstacles": neighbours(pose, 3.0, ("car_red", "car_blue"))})


def level_narrow_lane():
    pillars = ([pillar("pillarN%d" % i, x, 4.6) for i, x in enumerate(range(-15, -4, 2))] +
               [pillar("pillarS%d" % i, x, 1.4) for i, x in enumerate(range(-15, -4, 2))])
    return base("a narrow lane between pillars", (-16.8, 3, 0),
                [("D", [("C", 250), ("R", 82), ("C", 67)], 60)], {"stars": 3},
                obstacles=pillars, challenge=["pillar"], tune=[(0, 0, 150, 360), (0, 1, 40, 160), (0, 2, 10, 120)],
                aim={"x": 1.0, "heading": -90})


def level_angled_top():
    return base("an angled bay in the top row", (-16, 2, 0),
                [("D", [("C", 150), (-11, 40), ("=", 40), ("C", 40)], 60)], {"stars": 3},
                tune=[(0, 0, 20, 350), (0, 2, 5, 120), (0, 3, 10, 200)],
                aim={"x": 3.0, "y": 9.8, "heading": 45},
                around=lambda pose: {"obstacles": neighbours(pose, 3.0, ("car_green", "car_red"))})


def garage(pose, depth=6.2, width=3.3, door=True):
    """Walls round a slot at `pose` (open at the slot's entrance, -x in the slot's frame) and the
    garage door standing open beside the entrance."""
    import math
    x, y, h = pose
    c, s = math.cos(math.radians(h)), math.sin(math.radians(h))
    def at(lx, ly):
        return (x + c * lx - s * ly, y + s * lx + c * ly)
    t = 0.3
    parts = [mk.block("garageBack", at(depth / 2 + t / 2, 0), (t, width + 2 * t), h),
             mk.block("garageLeft", at(0, width / 2 + t / 2), (depth, t), h),
             mk.block("garageRight", at(0, -width / 2 - t / 2), (depth, t), h)]
    if door:
        # The door, swung open outwards against the left wall's line.
        parts.append(mk.block("garageDoor", at(-depth / 2 - 0.9, width / 2 + t / 2 + 0.05), (1.8, 0.15),
                              h, sprite="wall_hazard"))
    return parts


def level_garage():
    return base("into the garage", (-15, 3, 0),
                [("D", [("C", 180), ("R", 82), ("C", 80)], 60)], {"stars": 2, "size": (5.6, 2.7)},
                tune=[(0, 0, 60, 360), (0, 1, 40, 160), (0, 2, 20, 150)],
                aim={"x": -2.0, "y": -8.5, "heading": -90},
                challenge=["garage"],
                around=lambda pose: {"obstacles": garage(pose)})


def level_garage_reverse():
    return base("reversing into the garage", (-15, 3, 0),
                [("D", [("C", 200)], 70), ("R", [("R", 90), ("C", 80)], 60)],
                {"stars": 3, "reverse": True, "size": (5.4, 2.6)},
                tune=[(0, 0, 60, 360), (1, 0, 40, 160), (1, 1, 20, 160)],
                aim={"x": -1.0, "y": -8.0, "heading": 90},
                challenge=["garage"],
                around=lambda pose: {"obstacles": garage((pose[0], pose[1], pose[2] + 180), 6.0, 3.1)})


def level_timed_reverse():
    return base("against the clock, backwards", (8, 3, 0),
                [("R", [("C", 200)], 60)], {"stars": 3, "reverse": True},
                tune=[(0, 0, 20, 300)], aim={"x": -12.0}, timed=True,
                around=lambda pose: {"obstacles": neighbours(pose, 2.6, ("car_red", "car_green"))})


def level_timed_garage():
    return base("against the clock: the garage", (-16, 3, 0),
                [("D", [("C", 180), ("R", 82), ("C", 80)], 60)], {"stars": 3, "size": (5.2, 2.5)},
                tune=[(0, 0, 60, 360), (0, 1, 40, 160), (0, 2, 20, 150)],
                aim={"x": 2.5, "y": -8.5, "heading": -90}, timed=True,
                challenge=["garage"],
                around=lambda pose: {"obstacles": garage(pose, 6.0, 3.0)})


# Parallel parking (level_parallel) is not shipped yet: its plan does not yet clear the parked cars.
LEVELS.update({10: level_reverse_top, 11: level_narrow_lane, 12: level_angled_top, 13: level_garage,
               14: level_garage_reverse, 15: level_timed_reverse, 16: level_timed_garage})

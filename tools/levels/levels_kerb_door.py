"""Parallel parking at the kerb and garages with a door, level_24 on: each is a function returning
its layout and the plan that solves it, in the form of levels.py; make_levels.py builds and
proves them.

The kerbside slots lie along the top wall of the lot's bay row, between two parked cars: the car
drives past the gap, stops beside the car in front and reverses in, tail first towards the kerb,
then straightens, then swings its nose in. The garages have a door (garageDoorBehaviour) that
blocks the way in while it is shut and slides aside once it opens: as the car comes near, or on
a press of the "Open the door" button."""
import math

import levels as lvl
import make_levels as mk
import room

# A pavement along the bay row's top wall keeps the kerbside slots clear of the progress bar at
# the top of the screen.
KERB_Y = room.CAP[3] - 1.0
DOOR_BUTTON = "/Canvas/doorButton"
DOOR_BUTTON_KEYS = {"target": DOOR_BUTTON, "kind": "Button", "set": "navigable", "arg": True}


def kerb_pose(x, width):
    """The centre of a kerbside slot of `width` at x, 0.2 m off the top wall."""
    return (x, KERB_Y - 0.2 - width / 2, 0.0)


def pavement():
    x0, _, x1, y1 = room.CAP
    return [mk.block("pavement", ((x0 + x1) / 2, (KERB_Y + y1) / 2), (x1 - x0, y1 - KERB_Y))]


def door(pose, width, depth, side=1, opens_near=True):
    """The door across a garage's entrance (the -x end of a slot at `pose`). It slides along the
    entrance to the car's left as it faces in (`side` 1) or to its right (-1). `opens_near`: it
    opens when the car is 7 m off, or else only on a press of the door button, which then goes
    away."""
    x, y, h = pose
    c, s = math.cos(math.radians(h)), math.sin(math.radians(h))
    lx = -depth / 2 - 0.2
    pos = (x + c * lx, y + s * lx)
    size = (width + 0.7, 0.35)
    return {"name": "garageDoor", "tag": "enemy",
            "transform": {"position": [round(v, 3) for v in pos], "rotation": round(h + 90, 2)},
            "components": [{"kind": "SpriteRenderer", "sprite": "garage_door", "size": list(size),
                            "sortingOrder": -1},
                           {"kind": "BoxCollider2D", "size": list(size)},
                           {"kind": "AudioSource", "clip": "door_open", "playOnAwake": False},
                           {"kind": "garageDoorBehaviour", "car": "/car",
                            "openDistance": 7.0 if opens_near else 0.0, "openingTime": 0.8,
                            "slideDistance": side * (width + 0.6),
                            "onDoorOpening": [
                                {"target": "/garageDoor", "kind": "AudioSource", "call": "play"}] + (
                                [] if opens_near else [
                                    {"target": DOOR_BUTTON, "kind": "GameObject", "call": "SetActive",
                                     "arg": False}])}]}


def door_button():
    """The canvas button that opens the door: top centre, below the progress bar. The keys reach
    it from the start of play (DOOR_BUTTON_KEYS), so that Enter or gamepad A press Ready before
    and the door then: it is the only button of the running level they go to. Its level keeps
    the band at the top of the screen free of the lot (low_aisle_walls)."""
    return {"name": "doorButton", "transform": {"position": [0, -52]},
            "components": [{"kind": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                            "sizeDelta": [340, 70], "pivot": [0.5, 1]},
                           {"kind": "Image", "color": "#ffb74d"},
                           {"kind": "Button", "navigable": False,
                            "onClick": [{"target": "/garageDoor", "kind": "garageDoorBehaviour",
                                         "call": "openDoor"}]}],
            "children": [{"name": "label",
                          "components": [{"kind": "RectTransform", "anchorMin": [0, 0],
                                          "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                         {"kind": "Text", "text": "Open the door", "fontSize": 34,
                                          "color": "#1b1b1e", "raycastTarget": False}]}]}


def garage_with_door(pose, depth, width, side=1, **door_args):
    """Walls round a slot at `pose`, its door across the entrance and, beside the entrance on
    the door's `side`, a stretch of front wall the open door slides behind."""
    x, y, h = pose
    c, s = math.cos(math.radians(h)), math.sin(math.radians(h))
    t = 0.3
    lx, ly = -depth / 2 - t / 2, side * (width / 2 + t + (width + 0.6) / 2)
    front = mk.block("garageFront", (x + c * lx - s * ly, y + s * lx + c * ly), (t, width + 0.6), h)
    return (lvl.garage(pose, depth, width, door=False) + [front] +
            [door(pose, width, depth, side, **door_args)])


def kerbside(title, x, width, plan_moves, tune, best, heading=0, **more):
    """A kerbside slot of `width` at x between two parked cars, square to the kerb, facing
    `heading` (0 or 180); the plan is tuned with the cars standing round the aimed slot, and they
    then stand at the kerb before and after where the car comes to rest."""
    aim = kerb_pose(x, width)
    gap = best["size"][0] / 2 + 2.2
    return lvl.base(title, more.pop("start"), plan_moves, dict(best, size=(best["size"][0], width)),
                    tune=tune, aim={"x": aim[0], "y": aim[1], "heading": heading},
                    obstacles=pavement() + more.pop("obstacles", []),
                    probe_obstacles=lvl.in_line((aim[0], aim[1], heading), gap), challenge=["parked"],
                    around=lambda pose: {"obstacles": lvl.in_line((pose[0], aim[1], heading), gap)},
                    **more)


def level_24():
    # Past the gap, stop beside the car in front, then back in: tail to the kerb, then the nose.
    return kerbside("parallel parking at the kerb", 2.5, 2.6,
                    [("D", [("C", 218)], 70), ("S", [("L", 45)], 0), ("R", [("=", 52)], 40),
                     ("S", [(90, 90)], 0), ("R", [("=", 48)], 40), ("S", [("C", 40)], 0),
                     ("D", [("C", 8)], 30)],
                    [(0, 0, 260, 340), (2, 0, 30, 70), (3, 0, 60, 90), (4, 0, 30, 70),
                     (6, 0, 0, 30)],
                    {"stars": 2, "size": (7.2,)}, start=(-9.0, 7.6, 0),
                    slots=[{"name": "slotEasy", "stars": 1, "pos": (-2.0, -9.5), "rot": -90}])


def level_25():
    # Down into a garage whose door opens as the car comes near; cars parked in the row beside it.
    # A wide bay in the top row is the easy way out, for one star.
    parked = [mk.parked_car("parkedWest", (-7.4, -9.6), -90, "car_blue"),
              mk.parked_car("parkedMiddle", (-4.2, -9.6), 90, "car_green")]
    # Up on the left, clear of the garage and of the top row's wide bay.
    hints = [mk.ui_label("doorText", (-280, -150), "The garage door opens as you drive up to it", 30,
                         (620, 60), anchor=(0.5, 1), left_handed=(-280, -150))]
    return lvl.base("the garage door opens as you come", (-15, 3, 0),
                    [("D", [("C", 180), ("R", 82), ("C", 80)], 60)], {"stars": 2, "size": (5.6, 2.7)},
                    obstacles=parked, hints=hints, challenge=["garage"],
                    slots=[{"name": "slotOpen", "stars": 1, "pos": (10.0, 9.8), "rot": 90}],
                    tune=[(0, 0, 60, 400), (0, 1, 40, 160), (0, 2, 20, 150)],
                    aim={"x": 2.0, "y": -8.5, "heading": -90},
                    around=lambda pose: {"obstacles": garage_with_door(pose, 6.2, 3.3, side=-1)})


def level_26():
    # The kerb from the other side, into a shorter gap, against the clock: tail to the kerb on
    # the car's right this time.
    return kerbside("parallel parking against the clock", 2.0, 2.4,
                    [("D", [("C", 290)], 70), ("S", [("R", 45)], 0), ("R", [("=", 50)], 40),
                     ("S", [(-90, 90)], 0), ("R", [("=", 48)], 40), ("S", [("C", 40)], 0),
                     ("D", [("C", 20)], 30)],
                    [(0, 0, 240, 340), (2, 0, 30, 70), (3, 0, 60, 90), (4, 0, 30, 70),
                     (6, 0, 0, 30)],
                    {"stars": 3, "size": (6.6,)}, heading=180, start=(13.4, 7.6, 180), timed=True,
                    slots=[{"name": "slotEasy", "stars": 1, "pos": (-6.0, -9.5), "rot": -90}])


def low_aisle_walls(top=7.6):
    """The standard lot without its bay row and with the aisle's north wall brought down to
    `top`, leaving a band at the top of the screen clear for the door button below the progress
    bar at every window shape."""
    a, t = room.AISLE, room.T
    box = room._box
    kept = [w for w in room.walls() if w[0] in ("wallSouthWest", "wallSouthEast", "wallLowWest",
                                                "wallLowEast", "wallBottom")]
    return [mk.block(n, c, sz) for n, c, sz in kept + [
        box("wallLeft", a[0] - t, a[1] - t, a[0], top + t),
        box("wallRight", a[2], a[1] - t, a[2] + t, top + t),
        box("wallNorth", a[0] - t, top, a[2] + t, top + t)]]


def level_27():
    # Open the door with its button, then back down into the garage, against the clock.
    hints = [mk.ui_label("doorText", (250, -160), "Open the door first", 32, (360, 60),
                         anchor=(0.5, 1)),
             mk.ui_arrow("doorArrow", (0, -165), 180, (0.5, 1))]
    parked = [mk.parked_car("parkedWest", (-7.6, -9.6), 90, "car_green")]
    aim = (-1.0, -8.0, 90)

    def garage_at(pose):
        return garage_with_door((pose[0], pose[1], pose[2] + 180), 6.0, 3.1, side=-1,
                                opens_near=False)
    return lvl.base("the garage door on a press, backwards, against the clock", (-15, 3, 0),
                    [("P", DOOR_BUTTON, 4), ("D", [("C", 200)], 70), ("R", [("R", 90), ("C", 80)], 60)],
                    {"stars": 3, "reverse": True, "size": (5.4, 2.6)},
                    walls=low_aisle_walls(), obstacles=parked, hints=hints, timed=True,
                    challenge=["garage"],
                    ui_children=[door_button()], on_start=[DOOR_BUTTON_KEYS],
                    probe_obstacles=garage_at(aim),
                    tune=[(1, 0, 60, 360), (2, 0, 40, 160), (2, 1, 20, 160)],
                    aim={"x": aim[0], "y": aim[1], "heading": aim[2]},
                    around=lambda pose: {"obstacles": garage_at(pose)})


LEVELS = {24: level_24, 25: level_25, 26: level_26, 27: level_27}

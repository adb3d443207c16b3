#!/usr/bin/env python3
"""Writes the rigid-body car's levels, assets/scenes/level_21.json to level_23.json.

They are laid out like the other levels (make_levels.py), in the standard lot (room.py) under the
fitted level camera, so nothing in them lies under the on-screen controls at any supported window
shape, but place the "rigid_car" prefab, which the physics engine moves, and adapt the level_ui
controls to it: the wheel is the object named "steerwheel" and the gear stick's events are
emptied (the stick's own flag picks the gear).
Run from the repository root: tools/levels/make_rigid_levels.py
After a change, retune assets/solutions/level_N.txt and run the level runner test.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import playfield  # noqa: E402
import room  # noqa: E402
import scene_json  # noqa: E402
from make_levels import panel_overrides  # noqa: E402


def wall(name, pos, size, tag="enemy", sprite="wall"):
    pos, size = [round(v, 3) for v in pos], [round(v, 3) for v in size]
    return {"name": name, "tag": tag, "transform": {"position": pos},
            "components": [{"kind": "SpriteRenderer", "sprite": sprite, "size": size},
                           {"kind": "BoxCollider2D", "size": size}]}


def slot(name, pos, rot, stars, size, facing=None):
    """A slot whose trigger is the painted slot; `facing` "reverse" asks for the car's nose out."""
    overrides = {":parkingSlotBehaviour.stars": stars,
                 ":SpriteRenderer.size": list(size),
                 ":BoxCollider2D.size": list(size)}
    if facing:
        overrides[":parkingBayBehaviour.facing"] = facing
    return {"prefab": "slot", "name": name, "transform": {"position": list(pos), "rotation": rot},
            "overrides": overrides}


def camera():
    # The standard lot's view, fitted to the window clear of the controls' corners.
    return {"prefab": "level_camera",
            "overrides": {":cameraFitBehaviour.center": list(room.VIEW_CENTER),
                          ":cameraFitBehaviour.size": list(room.VIEW_SIZE)}}


def border():
    return [wall(name, centre, size) for name, centre, size in room.walls()]


# The controls of level_ui as the rigid car reads them.
RIGID_CONTROLS = {
    "controls/steeringWheel": {"name": "steerwheel"},
    "controls/steerwheel:steeringWheel.UI_Element": "/Canvas/controls/steerwheel",
    "controls/baseicGearStick:basicGearBehaviour.onDrive": [],
    "controls/baseicGearStick:basicGearBehaviour.onRear": [],
    # The motor shows no pedal gauges.
    "controls/throttleIndicator": {"active": False},
    "controls/brakeIndicator": {"active": False},
}


# A loss (a crash or the time running out) stops the car where it is, as the kinematic car's
# movement is switched off: the motor and the steered wheels let go and the body's drag takes its
# speed away within a few physics steps, whatever the pedals still hold.
STOP_ON_LOSE = [
    {"target": "/car", "kind": "ackMotorBehaviour", "set": "enabled", "arg": False},
    {"target": "/car/wheelFL", "kind": "ackSteerBehaviour", "set": "enabled", "arg": False},
    {"target": "/car/wheelFR", "kind": "ackSteerBehaviour", "set": "enabled", "arg": False},
    {"target": "/car", "kind": "Rigidbody2D", "set": "drag", "arg": 40},
    {"target": "/car", "kind": "Rigidbody2D", "set": "angularDrag", "arg": 40},
    {"target": "/Canvas/pauseButton", "kind": "GameObject", "call": "SetActive", "arg": False},
    {"target": "/Canvas/losePanel", "kind": "GameObject", "call": "SetActive", "arg": True},
]


def crate(name, pos, size=(1.6, 1.6), mass=0.5):
    """A loose obstacle the car may push: dynamic, not an "enemy"."""
    return {"name": name, "transform": {"position": list(pos)},
            "components": [{"kind": "SpriteRenderer", "sprite": "wall_hazard", "size": list(size),
                            "sortingOrder": 2},
                           {"kind": "Rigidbody2D", "mass": mass, "drag": 1.5, "angularDrag": 2.0},
                           {"kind": "BoxCollider2D", "size": list(size)}]}


def rigid_level(n, idea, car_pos, car_rot, slots, walls, extras=(), time_limit=None, challenge=()):
    flow = {":statsBehaviour.statsVariableName": "level_%d_time" % n,
            ":levelProgressBehaviour.levelNumber": n,
            ":gameBehaviour.eventOnPlayerLose": STOP_ON_LOSE}
    ui = dict(RIGID_CONTROLS)
    ui.update(panel_overrides(n, LEVELS))
    if time_limit:
        flow[":gameBehaviour.timeOutMission"] = True
        flow[":gameBehaviour.timeOutMissionDuration"] = time_limit
        ui["cronoText"] = {"active": True}
        ui["cronoIndicator"] = {"active": True}
        ui["cronoText:Text.text"] = "%05.2fs" % time_limit
    car = {"prefab": "rigid_car", "transform": {"position": list(car_pos), "rotation": car_rot}}
    # What the level is about, for --check-level.
    idea = {"kind": "levelIdeaBehaviour", "idea": idea, "challenge": ["/" + c for c in challenge]}
    objects = ([camera(), {"prefab": "level_flow", "overrides": flow, "components": [idea]}] +
               slots + walls +
               list(extras) + [car, {"prefab": "level_ui", "overrides": ui}])
    return {"name": "level_%d" % n, "objects": objects}


# A time limit gives about 1.4 times the solution's time (21: 8.9 s, 23: 13.7 s).
LEVELS = {
    # A fast run along the foot of the aisle, then a sliding left turn up into a wide bay in the
    # lot's top row.
    21: lambda: rigid_level(
        21, "the rigid car: a sliding turn into a wide bay", (-16, -1.5), 0, [slot("bay", (8.9, 9.9), 90, "threeStars", (6.0, 4.4))],
        border() + [wall("bayLeft", (5.1, 10), (1, 6)), wall("bayRight", (12.7, 10), (1, 6))],
        time_limit=13),
    # A loose crate sits in the slot; push it out through the open far end and park.
    22: lambda: rigid_level(
        22, "the rigid car: push the crate out of the slot", (-14, 3), 0, [slot("slot", (6, 3), 0, "threeStars", (5.0, 3.0))],
        border() + [wall("slotTop", (6, 5.2), (6, 1)), wall("slotBottom", (6, 0.8), (6, 1))],
        extras=[crate("crate", (6.5, 3))]),
    # Past a garage in the top row, open to the aisle, then back into it on a turn.
    23: lambda: rigid_level(
        23, "the rigid car: back into the garage on a turn", (2, 0), 0, [slot("garage", (10, 10), 90, "threeStars", (5.0, 3.4), "reverse")],
        border() + [wall("garageLeft", (7.3, 9), (1, 8)), wall("garageRight", (12.7, 9), (1, 8))],
        time_limit=20, challenge=("garageLeft", "garageRight")),
}


def playfield_problems(level):
    """What lies under an on-screen control at a supported window shape: walls, slots and the
    car's start, by their boxes."""
    zones = playfield.world_zones(room.VIEW_CENTER, room.VIEW_SIZE)
    problems = []
    for o in level["objects"]:
        t = o.get("transform", {})
        if o.get("tag") == "enemy":
            size = o["components"][1]["size"]
        elif o.get("prefab") == "slot":
            size = o["overrides"][":SpriteRenderer.size"]
        elif o.get("prefab") == "rigid_car":
            size = playfield.CAR_SIZE
        else:
            continue
        name = o.get("name", o.get("prefab"))
        for zone in playfield.covered(zones, t["position"], t.get("rotation", 0), size):
            problems.append("%s: %s under %s" % (level["name"], name, zone))
    return problems


def main():
    problems = []
    for n, make in LEVELS.items():
        level = make()
        scene_json.write("assets/scenes/level_%d.json" % n, level)
        problems += playfield_problems(level)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

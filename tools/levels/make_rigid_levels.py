#!/usr/bin/env python3
"""Writes the rigid-body car's levels, assets/scenes/level_21.json to level_23.json.

They are laid out like the other levels (make_levels.py) but place the "rigid_car" prefab, which
the physics engine moves, and adapt the level_ui controls to it: the wheel is the object named
"steerwheel" and the gear stick's events are emptied (the stick's own flag picks the gear).
Run from the repository root: tools/levels/make_rigid_levels.py
After a change, retune assets/solutions/level_N.txt and run the level runner test.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_json  # noqa: E402
from make_levels import panel_overrides  # noqa: E402


def wall(name, pos, size, tag="enemy", sprite="wall"):
    return {"name": name, "tag": tag, "transform": {"position": list(pos)},
            "components": [{"kind": "SpriteRenderer", "sprite": sprite, "size": list(size)},
                           {"kind": "BoxCollider2D", "size": list(size)}]}


def slot(name, pos, rot, stars, size):
    return {"prefab": "slot", "name": name, "transform": {"position": list(pos), "rotation": rot},
            "overrides": {":parkingSlotBehaviour.stars": stars,
                          ":SpriteRenderer.size": list(size),
                          ":BoxCollider2D.size": list(size)}}


def camera():
    # A fixed view of the whole lot; the shake is there for the kinematic car, which a
    # benchmark puts on these levels too.
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"kind": "Camera", "orthographicSize": 12.5,
                            "backgroundColor": [0.33, 0.35, 0.38]},
                           {"kind": "ScreenShakeBehaviour", "onEnableShake": False,
                            "shake": 0.35, "shakeAmount": 0.25}]}


def border():
    return [wall("wallTop", (0, 11.5), (42, 1)), wall("wallBottom", (0, -11.5), (42, 1)),
            wall("wallLeft", (-20.5, 0), (1, 24)), wall("wallRight", (20.5, 0), (1, 24))]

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


def rigid_level(n, car_pos, car_rot, slots, walls, extras=(), time_limit=None):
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
    objects = ([camera(), {"prefab": "level_flow", "overrides": flow}] + slots + walls +
               list(extras) + [car, {"prefab": "level_ui", "overrides": ui}])
    return {"name": "level_%d" % n, "objects": objects}


LEVELS = {
    # A fast run along the bottom, then a sliding left turn up into a wide bay.
    21: lambda: rigid_level(
        21, (-15, -7), 0, [slot("bay", (11, 5.5), 90, "threeStars", (6.0, 4.4))],
        border() + [wall("bayLeft", (7.2, 6.5), (1, 9)), wall("bayRight", (14.8, 6.5), (1, 9))],
        time_limit=30),
    # A loose crate sits in the slot; push it out through the open far end and park.
    22: lambda: rigid_level(
        22, (-14, 0), 0, [slot("slot", (6, 0), 0, "threeStars", (5.0, 3.0))],
        border() + [wall("slotTop", (6, 2.2), (6, 1)), wall("slotBottom", (6, -2.2), (6, 1))],
        extras=[crate("crate", (6.5, 0))]),
    # Past a garage open to the bottom, then back into it on a turn.
    23: lambda: rigid_level(
        23, (2, -3), 0, [slot("garage", (10, 7), 90, "threeStars", (5.0, 3.4))],
        border() + [wall("garageLeft", (7.3, 6.5), (1, 9)), wall("garageRight", (12.7, 6.5), (1, 9))],
        time_limit=40),
}


def main():
    for n, make in LEVELS.items():
        scene_json.write("assets/scenes/level_%d.json" % n, make())


if __name__ == "__main__":
    main()

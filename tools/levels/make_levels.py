#!/usr/bin/env python3
"""Writes the shipped levels, assets/scenes/level_N.json, from the prefabs in assets/prefabs.

A level holds only what makes it different: its camera, slots, walls and parked cars, the car's
start pose and the per-level values of the flow (its number, its stored time's name, a time
limit). The car, the controls, the canvas panels and the flow come from the prefabs.
Run from the repository root: tools/levels/make_levels.py
After a change, check each level with `parking --check-level level_N`.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_json  # noqa: E402


def ev(target, kind, call, arg=None):
    listener = {"target": target, "kind": kind, "call": call}
    if arg is not None:
        listener["arg"] = arg
    return listener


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
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"kind": "Camera", "orthographicSize": 12.5,
                            "backgroundColor": [0.33, 0.35, 0.38]}]}


def level(n, car_pos, car_rot, slots, walls, time_limit=None):
    flow = {":statsBehaviour.statsVariableName": "level_%d_time" % n,
            ":levelProgressBehaviour.levelNumber": n}
    ui = {}
    if time_limit:
        flow[":gameBehaviour.timeOutMission"] = True
        flow[":gameBehaviour.timeOutMissionDuration"] = time_limit
        ui["cronoText"] = {"active": True}
        ui["cronoIndicator"] = {"active": True}
        ui["cronoText:Text.text"] = "%05.2fs" % time_limit
    car = {"prefab": "car", "transform": {"position": list(car_pos), "rotation": car_rot},
           "overrides": {":movementBehaviour.initialRotation": car_rot}}
    ui_instance = {"prefab": "level_ui"}
    if ui:
        ui_instance["overrides"] = ui
    objects = [camera(), {"prefab": "level_flow", "overrides": flow}] + slots + walls + [car, ui_instance]
    return {"name": "level_%d" % n, "objects": objects}


def border():
    return [wall("wallTop", (0, 11.5), (42, 1)), wall("wallBottom", (0, -11.5), (42, 1)),
            wall("wallLeft", (-20.5, 0), (1, 24)), wall("wallRight", (20.5, 0), (1, 24))]


TX = -3.5  # x of level 2's tight slot, reached by the left turn of its solution

LEVELS = {
    1: lambda: level(1, (-14, 0), 0, [slot("slot", (10, 0), 0, "threeStars", (5.2, 3.0))], border()),
    2: lambda: level(2, (-14, -7), 0,
                     [slot("slotEasy", (13, -7), 0, "oneStar", (5.2, 3.0)),
                      slot("slotTight", (TX, 6.5), 90, "threeStars", (5.0, 2.6))],
                     border() + [wall("pillarLeft", (TX - 3.6, 6.0), (1, 9)),
                                 wall("pillarRight", (TX + 3.6, 6.0), (1, 9))],
                     time_limit=40),
    3: lambda: level(3, (8, 0), 0, [slot("slotBehind", (-12, 0), 0, "twoStars", (5.2, 3.0))],
                     border() + [wall("pillarTop", (-3, 6.6), (1, 9)),
                                 wall("pillarBottom", (-3, -6.6), (1, 9))],
                     time_limit=45),
}


def main():
    for n, make in LEVELS.items():
        scene_json.write("assets/scenes/level_%d.json" % n, make())


if __name__ == "__main__":
    main()

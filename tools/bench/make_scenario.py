#!/usr/bin/env python3
"""Writes the parking scenario for the headless runner's timing: level_1 with N static boxes and
N/10 sensor slots right of its arena, and the input script that plays it (ready at frame 5; from
frame 200 the throttle held and the wheel dragged to full right lock, held to the end). The same
scene and input as bench/scenario_bench.cpp, for a run like

    tools/bench/make_scenario.py 1000 /tmp/scenario
    build/release/app/parking --headless --no-ads --fresh-store --scene /tmp/scenario/scenario_1000.json \\
        --input /tmp/scenario/scenario.txt --frames 20220 --timing -
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FIELD_X = 30.0  # the boxes and slots stand right of the level's arena
BOX_SPACING = 3.0
SLOT_SPACING = 8.0
WHEEL_CENTRE = (150, 570)  # screen pixels, y down, on a 1280x720 screen
WHEEL_FINGER = 2


def grid_point(i, n, spacing, y0):
    side = max(1, math.ceil(math.sqrt(n)))
    return [FIELD_X + (i % side) * spacing, y0 + (i // side) * spacing]


def thing(name, tag, position, sprite, size, trigger=False):
    collider = {"kind": "BoxCollider2D", "size": size}
    if trigger:
        collider["isTrigger"] = True
    return {"name": name, "tag": tag, "transform": {"position": position},
            "components": [{"kind": "SpriteRenderer", "sprite": sprite, "size": size}, collider]}


def scene(boxes):
    with open(os.path.join(ROOT, "assets", "scenes", "level_1.json")) as f:
        level = json.load(f)
    objects = level["objects"]
    for i in range(boxes):
        objects.append(thing("box", "enemy", grid_point(i, boxes, BOX_SPACING, 0.0), "wall", [1, 1]))
    slots = boxes // 10
    slot_y0 = -20.0 - SLOT_SPACING * math.ceil(math.sqrt(slots)) if slots else 0.0
    for i in range(slots):
        objects.append(thing("bay", "Finish", grid_point(i, slots, SLOT_SPACING, slot_y0), "slot",
                             [5.2, 3.0], trigger=True))
    return level


def wheel_point(degrees):
    r = math.radians(degrees)
    return (round(WHEEL_CENTRE[0] + 60 * math.cos(r)), round(WHEEL_CENTRE[1] - 60 * math.sin(r)))


def script():
    lines = ["# the scenario's input: ready, then full throttle at full right lock",
             "5 press /Canvas/readyButton",
             "200 hold /Canvas/controls/throttlePedal"]
    x, y = wheel_point(100)
    lines.append(f"200 pointer down {x} {y} {WHEEL_FINGER}")
    for i in range(1, 21):
        x, y = wheel_point(100 - 8 * i)
        lines.append(f"{200 + i} pointer drag {x} {y} {WHEEL_FINGER}")
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) != 3 or not argv[1].isdigit():
        sys.exit("usage: make_scenario.py BOXES OUT_DIR")
    boxes, out = int(argv[1]), argv[2]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, f"scenario_{boxes}.json"), "w") as f:
        json.dump(scene(boxes), f)
    with open(os.path.join(out, "scenario.txt"), "w") as f:
        f.write(script())


if __name__ == "__main__":
    main(sys.argv)

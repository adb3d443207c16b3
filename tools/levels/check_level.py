#!/usr/bin/env python3
"""A level designer's check of shipped levels: the scene validates, its solution
(assets/solutions/NAME.txt) wins it, and nothing the player must see lies under the on-screen
controls at 16:9, 16:10, 4:3 and 21:9 (for a view that follows the car: along the solution, see
playfield.moving_view_problems). One line per failure; exit 1 when there is any.
Run from the repository root after building: tools/levels/check_level.py level_4 [level_5 ...]
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import playfield  # noqa: E402
import runner  # noqa: E402


def expanded_objects(name):
    """The level's objects with their prefab instances' positions, sizes and tags (one level)."""
    with open(os.path.join("assets", "scenes", name + ".json")) as f:
        scene = json.load(f)
    out = []
    for o in scene["objects"]:
        if o.get("prefab") == "slot":
            size = o["overrides"].get(":SpriteRenderer.size", [6.0, 3.0])
            out.append((o["name"], "Finish", o["transform"]["position"], o["transform"].get("rotation", 0), size))
        elif o.get("prefab") == "car":
            out.append(("car", "Player", o["transform"]["position"], o["transform"].get("rotation", 0), [4.2, 1.9]))
        elif o.get("tag") in ("enemy", "enemy_car"):
            box = [c for c in o["components"] if c["kind"] == "BoxCollider2D"][0]
            out.append((o["name"], o["tag"], o["transform"]["position"], o["transform"].get("rotation", 0),
                        box["size"]))
    return scene, out


def follow_camera(scene):
    """The follow camera's half height (its orthographic size), or None for a fitted view."""
    for o in scene["objects"]:
        if o.get("prefab") == "level_camera" and any(c["kind"] == "SmoothCamera2D" for c in o.get("components", [])):
            return o.get("overrides", {}).get(":Camera.orthographicSize", 12.5)
    return None


def camera_rect(scene):
    for o in scene["objects"]:
        if o.get("prefab") == "level_camera":
            ov = o.get("overrides", {})
            return ov.get(":cameraFitBehaviour.center", [0, 0]), ov.get(":cameraFitBehaviour.size", [40, 22.5])
    return None


def check(name):
    problems = []
    scene_file = os.path.join("assets", "scenes", name + ".json")
    out = subprocess.run([runner.BINARY, "--check-scene", scene_file], capture_output=True, text=True)
    if out.returncode != 0:
        return [line for line in (out.stdout + out.stderr).splitlines() if line.strip()]
    solution = os.path.join("assets", "solutions", name + ".txt")
    if not os.path.exists(solution):
        problems.append("%s: no solution %s" % (name, solution))
    else:
        with open(solution) as f:
            script = f.read()
        trace = runner.run(name, script, 20000)
        states = [t[runner.STATE] for t in trace]
        if "win" not in states:
            problems.append("%s: the solution does not win (it ends %s)" % (name, states[-1] if states else "at once"))
    scene, things = expanded_objects(name)
    follow = follow_camera(scene)
    rect = camera_rect(scene)
    if follow is not None:
        # The view moves with the car: checked along the solution's frames.
        if os.path.exists(solution):
            boxes = [(thing, playfield.box_corners(pos, rot, size))
                     for thing, tag, pos, rot, size in things if tag != "Player"]
            towing = any(c.get("name") == "trailer" for o in scene["objects"] for c in o.get("children", []))
            problems += ["%s: %s" % (name, p) for p in
                         playfield.solution_view_problems(name, script, 20000, boxes, follow, towing)]
    elif rect is None:
        problems.append("%s: no fitted camera (the level_camera prefab), the playfield is not checked" % name)
    else:
        zones = playfield.world_zones(*rect)
        for thing, tag, pos, rot, size in things:
            for zone in playfield.covered(zones, pos, rot, size):
                problems.append("%s: %s (%s) under %s" % (name, thing, tag, zone))
    return problems


def main():
    problems = []
    for name in sys.argv[1:]:
        problems += check(name)
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()

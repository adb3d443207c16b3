#!/usr/bin/env python3
"""Writes the shipped levels, assets/scenes/level_N.json, and their solutions,
assets/solutions/level_N.txt, from the prefabs in assets/prefabs and the plans in levels.py.

A level holds only what makes it different: its slots, walls, pillars and parked cars, the car's
start pose and the per-level values of the flow (its number, its stored time's name, a time
limit). The car, the controls, the canvas panels, the camera and the flow come from prefabs.

Each level's best slot is placed where its plan, played through the game binary, brings the car
to rest; the other slots, obstacles and parked cars are laid out around it. The solution is then
played again on the finished level and must win in the best slot, and nothing the player must
see may lie under the on-screen controls at any supported window shape.
Run from the repository root after building: tools/levels/make_levels.py [N...]
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402
import plan  # noqa: E402
import playfield  # noqa: E402
import runner  # noqa: E402
import scene_json  # noqa: E402
from scene_json import ev  # noqa: E402

CAR_SIZE = (4.2, 1.9)
STAR_NAMES = {1: "oneStar", 2: "twoStars", 3: "threeStars"}
SLOT_SIZES = {1: (6.0, 3.0), 2: (5.4, 2.6), 3: (4.9, 2.3)}
# Slots stand square to the lot's lines: angles in steps of half a degree draw straight.
ANGLE_STEP = 0.5


def snapped_angle(degrees):
    return round(round(degrees / ANGLE_STEP) * ANGLE_STEP, 1)


def slot_object(s):
    """A slot: its trigger is the painted slot (the car's footprint must be wholly inside); a
    reversing slot ("reverse") asks for the car's nose out of it, "facing" names any other rule."""
    size = s.get("size") or SLOT_SIZES[s["stars"]]
    overrides = {":parkingSlotBehaviour.stars": STAR_NAMES[s["stars"]],
                 ":SpriteRenderer.size": list(size),
                 ":BoxCollider2D.size": list(size)}
    facing = s.get("facing") or ("reverse" if s.get("reverse") else None)
    if facing:
        overrides[":parkingBayBehaviour.facing"] = facing
    return {"prefab": "slot", "name": s["name"],
            "transform": {"position": [round(v, 3) for v in s["pos"]], "rotation": snapped_angle(s["rot"])},
            "overrides": overrides}


def block(name, pos, size, rot=0, tag="enemy", sprite="wall", order=0):
    return {"name": name, "tag": tag,
            "transform": {"position": [round(v, 3) for v in pos], "rotation": round(rot, 2)},
            "components": [{"kind": "SpriteRenderer", "sprite": sprite, "size": list(size),
                            "sortingOrder": order},
                           {"kind": "BoxCollider2D", "size": list(size)}]}


def parked_car(name, pos, rot, sprite):
    car = block(name, pos, CAR_SIZE, rot, "enemy_car", sprite, 2)
    car["children"] = [{"name": "shadow", "transform": {"position": [0.12, -0.12, 0.1]},
                        "components": [{"kind": "SpriteRenderer", "sprite": "car_shadow",
                                        "size": [4.4, 2.1], "sortingOrder": 1}]}]
    return car


# The player's car takes the first of these that no parked car of its level has (the car
# prefab's own is the first), the same in every run of the level.
PLAYER_COLOURS = ["car_red", "car_yellow", "car_purple", "car_orange", "car_blue", "car_green",
                  "car_white", "car_black"]


def player_colour(obstacles, moving=()):
    """The first colour that no parked car and no traffic car (`moving`, prefab instances) has."""
    taken = {c["sprite"] for o in obstacles if o.get("tag") == "enemy_car"
             for c in o["components"] if c["kind"] == "SpriteRenderer"}
    taken |= {m["overrides"].get(":SpriteRenderer.sprite", "car_yellow") for m in moving
              if m.get("prefab") == "traffic_car"}
    return next(c for c in PLAYER_COLOURS if c not in taken)


def idea_component(lv, things):
    """What the level is about, for --check-level: its title, and the obstacles named by the
    prefixes of lv["challenge"] ("pillar": every pillar), which its solution must pass close by."""
    prefixes = lv.get("challenge", [])
    named = ["/" + o["name"] for o in things if any(o["name"].startswith(p) for p in prefixes)]
    # Traffic is its own collider; a gate's is its arm.
    named += ["/" + m["name"] + ("/arm" if m["prefab"] == "boom_gate" else "")
              for m in lv.get("moving", []) if any(m["name"].startswith(p) for p in prefixes)]
    return {"kind": "levelIdeaBehaviour", "idea": lv["title"], "challenge": named}


def left_handed_at(obj, anchor, pos):
    """A hint's place in the left-handed layout when the mirror image of its place would miss the
    control it points at (the pedal group packs into the wheel's corner there)."""
    if pos is not None:
        obj["components"].append({"kind": "leftHandedPlacement", "anchor": [1 - anchor[0], anchor[1]],
                                  "position": list(pos)})
    return obj


def ui_label(name, pos, text, size=30, box=(520, 60), anchor=(0.5, 0.5), left_handed=None):
    return left_handed_at(
        {"name": name, "transform": {"position": list(pos)},
         "components": [{"kind": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
                         "sizeDelta": list(box)},
                        {"kind": "Text", "text": text, "fontSize": size, "raycastTarget": False}]},
        anchor, left_handed)


def ui_arrow(name, pos, rot, anchor, left_handed=None):
    return left_handed_at(
        {"name": name, "transform": {"position": list(pos), "rotation": rot},
         "components": [{"kind": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
                         "sizeDelta": [54, 72]},
                        {"kind": "Image", "sprite": "hint_arrow", "raycastTarget": False}]},
        anchor, left_handed)


def prefab_field(prefab, kind, field):
    with open(os.path.join("assets", "prefabs", prefab + ".json")) as f:
        obj = json.load(f)
    for c in obj["components"]:
        if c["kind"] == kind:
            return c[field]
    raise KeyError(kind + "." + field)


def prefab_field_or(prefab, kind, field, default):
    try:
        return prefab_field(prefab, kind, field)
    except KeyError:
        return default


def panel_overrides(n, shipped_levels):
    """The level_ui overrides of level n's panel buttons: Retry reloads the level, Next goes on
    to the following level (of `shipped_levels`, or already written), or to the level
    selection after the last one."""
    own = "level_%d" % n
    following = "level_%d" % (n + 1)
    shipped = (n + 1) in shipped_levels or os.path.exists("assets/scenes/%s.json" % following)
    return {"pausePanel/retryButton:loadScene.sceneName": own,
            "winPanel/retryButton:loadScene.sceneName": own,
            "losePanel/retryButton:loadScene.sceneName": own,
            "winPanel/nextButton:loadScene.sceneName": following if shipped else "level_select"}


# Where the Ready button may stand (canvas units from the screen's centre), in order of choice:
# its usual place first, then up and down the middle of the screen.
READY_PLACES = [(0, -120), (0, 0), (0, 120), (0, -240), (-300, -120), (300, -120), (0, 240)]
READY_SIZE = (320, 110)


def ready_button_place(lv, slots):
    """The first of READY_PLACES where the Ready button covers no slot at any window shape (a
    fitted view), or None for its usual place."""
    boxes = []
    for s in slots:
        pts = playfield.box_corners(s["pos"], s["rot"], s.get("size") or SLOT_SIZES[s["stars"]])
        boxes.append((min(p[0] for p in pts), min(p[1] for p in pts),
                      max(p[0] for p in pts), max(p[1] for p in pts)))
    for place in READY_PLACES:
        zones = playfield.canvas_rect_zones(lv["view_center"], lv["view_size"], (0.5, 0.5), place,
                                            READY_SIZE)
        if not any(z[0] < b[2] and b[0] < z[2] and z[1] < b[3] and b[1] < z[3]
                   for z in zones for b in boxes):
            return None if place == READY_PLACES[0] else place
    return None


def shipped_numbers():
    import chapters
    return set(chapters.SET) | set(chapters.RIGID)


def scene(lv, slots):
    n = lv["n"]
    flow = {":statsBehaviour.statsVariableName": "level_%d_time" % n,
            ":levelProgressBehaviour.levelNumber": n}
    ui = dict(lv.get("ui_overrides", {}))
    ui.update(panel_overrides(n, shipped_numbers()))
    ui_children = list(lv.get("ui_children", []))  # level-only canvas objects (a door's button)
    if lv.get("time_limit"):
        flow[":gameBehaviour.timeOutMission"] = True
        flow[":gameBehaviour.timeOutMissionDuration"] = lv["time_limit"]
        ui["cronoText"] = {"active": True}
        ui["cronoIndicator"] = {"active": True}
        ui["cronoText:Text.text"] = "%05.2fs" % lv["time_limit"]
    # The car moves only from the start of play until a loss: no head start in the count-down, no
    # driving on after a crash or a time-out.
    motion = [("forcesBehaviour"), ("movementBehaviour")]
    on_start = [{"target": "/car", "kind": k, "set": "enabled", "arg": True} for k in motion]
    on_lose = [{"target": "/car", "kind": k, "set": "enabled", "arg": False} for k in motion]
    # Traffic and gates on a cycle run from the start of play until a loss, as the car does.
    for path, kind in lv.get("movers", []):
        on_start.append({"target": path, "kind": kind, "set": "enabled", "arg": True})
        on_lose.append({"target": path, "kind": kind, "set": "enabled", "arg": False})
    hints = lv.get("hints", [])
    if hints:
        # Shown on the ready screen and during the count-down, gone once play starts.
        # Hints point at the controls, so they follow the left-handed layout as the controls do.
        ui_children.append({"name": "hint", "components": [{"kind": "leftHandedLayoutBehaviour"}],
                            "children": hints})
        on_start.append(ev("/Canvas/hint", "GameObject", "SetActive", False))
    on_start += lv.get("on_start", [])  # the level's own, e.g. showing a door's button
    flow[":gameBehaviour.eventOnGameStart"] = (
        on_start + prefab_field("level_flow", "gameBehaviour", "eventOnGameStart"))
    flow[":gameBehaviour.eventOnPlayerLose"] = (
        on_lose + prefab_field("level_flow", "gameBehaviour", "eventOnPlayerLose"))
    cam = lv.get("camera") or {
        "prefab": "level_camera", "overrides": {":cameraFitBehaviour.center": list(lv["view_center"]),
                                                ":cameraFitBehaviour.size": list(lv["view_size"])}}
    x, y, rot = lv["start"]
    car = {"prefab": "car", "transform": {"position": [x, y], "rotation": rot},
           "overrides": dict({":movementBehaviour.initialRotation": rot}, **lv.get("car_overrides", {}))}
    colour = player_colour(lv.get("obstacles", []), lv.get("moving", []))
    if colour != PLAYER_COLOURS[0]:
        car["overrides"].update({":SpriteRenderer.sprite": colour, ":carBehaviour.chasisStyle": [colour]})
    if lv.get("car_children"):
        car["children"] = lv["car_children"]
    if lv.get("slot_arrow"):  # a canvas object that names a slot: only once the slot is laid out
        arrow = lv["slot_arrow"](slots)
        if arrow:
            ui_children.append(arrow)
    if not lv.get("camera"):
        place = ready_button_place(lv, slots)
        if place:
            ui["readyButton"] = {"transform": {"position": list(place)}}
    ui_instance = {"prefab": "level_ui"}
    if ui:
        ui_instance["overrides"] = ui
    if ui_children:
        ui_instance["children"] = ui_children
    things = lv["walls"] + lv.get("obstacles", [])
    objects = ([cam, {"prefab": "level_flow", "overrides": flow,
                      "components": [idea_component(lv, things)]}] +
               lv.get("floor", []) + [slot_object(s) for s in slots] + things + lv.get("moving", []) +
               [car, ui_instance])
    return {"name": "level_%d" % n, "objects": objects}


def write_scene(lv, slots):
    scene_json.write("assets/scenes/level_%d.json" % lv["n"], scene(lv, slots))


TIME_LIMIT_MULTIPLE = 1.4


def solution_seconds(states):
    """From the start of play to the win."""
    return (states.index("win") - states.index("idle")) * runner.DT


def final_pose(trace):
    return trace[-1][runner.CAR]


def playfield_problems(lv, slots, pose_of_best):
    zones = playfield.world_zones(lv["view_center"], lv["view_size"])
    problems = []
    things = [(w["name"], w["transform"]["position"], w["transform"].get("rotation", 0),
               w["components"][1]["size"]) for w in lv["walls"] + lv.get("obstacles", [])]
    things += [(s["name"], s["pos"], s["rot"], s.get("size") or SLOT_SIZES[s["stars"]]) for s in slots]
    things.append(("start", lv["start"][:2], lv["start"][2], CAR_SIZE))
    for name, pos, rot, size in things:
        for zone in playfield.covered(zones, pos, rot, size):
            problems.append("%s under %s" % (name, zone))
    return problems


def probe(lv, moves):
    script, frames = lv.get("compile", plan.compile_plan)("probe", moves)
    return runner.run("level_%d" % lv["n"], script, frames)


def cost(lv, trace):
    states = [t[runner.STATE] for t in trace]
    if "lose" in states:
        return 1e6 - states.index("lose")
    x, y, heading = final_pose(trace)
    want = lv["aim"]
    c = 0.0
    # Touching a parked car is an accident the run goes on after: the plan must clear them.
    if lv.get("probe_obstacles"):
        c += 1000.0 * touching_frames(lv["probe_obstacles"], trace)
    if "x" in want:
        c += (x - want["x"]) ** 2
    if "y" in want:
        c += (y - want["y"]) ** 2
    if "heading" in want:
        c += ((heading - want["heading"] + 180) % 360 - 180) ** 2 * 0.05
    return c


def tune(lv):
    """Coordinate search over the frames of the parts named in lv["tune"] ((move, part, lo, hi)),
    bringing the car's resting pose to lv["aim"] without a crash."""
    # A press move ("P") names its button instead of parts.
    moves = [(g, parts if isinstance(parts, str) else [list(p) for p in parts], b)
             for g, parts, b in lv["plan"]]
    best = cost(lv, probe(lv, moves))
    for step in (4, 2, 1, 1):
        improved = False
        for mi, pi, lo, hi in lv["tune"]:
            here = moves[mi][1][pi][1]
            span = range(lo, hi + 1, step) if step == 4 else range(max(lo, here - 3 * step), min(hi, here + 3 * step) + 1, step)
            for frames in span:
                if frames == moves[mi][1][pi][1]:
                    continue
                old = moves[mi][1][pi][1]
                moves[mi][1][pi][1] = frames
                c = cost(lv, probe(lv, moves))
                if c < best - 1e-9:
                    best, improved = c, True
                else:
                    moves[mi][1][pi][1] = old
        if not improved and step == 1:
            break
    return [(g, parts if isinstance(parts, str) else [tuple(p) for p in parts], b)
            for g, parts, b in moves]


def _separated(a, b):
    """Whether two convex polygons are apart (separating axis test)."""
    for poly in (a, b):
        for i in range(len(poly)):
            x0, y0 = poly[i]
            x1, y1 = poly[(i + 1) % len(poly)]
            nx, ny = y1 - y0, x0 - x1
            pa = [nx * x + ny * y for x, y in a]
            pb = [nx * x + ny * y for x, y in b]
            if max(pa) <= min(pb) or max(pb) <= min(pa):
                return True
    return False


def moves_away(o):
    """Whether the obstacle slides out of the way in play (a garage door): the run's own crash
    check covers it, not its resting box."""
    return any(c["kind"] == "garageDoorBehaviour" for c in o["components"])


def _contacts(obstacles, trace):
    """(obstacle name, frame) for every frame the car's body overlaps an obstacle."""
    boxes = [(o["name"], playfield.box_corners(o["transform"]["position"], o["transform"].get("rotation", 0),
                                               o["components"][1]["size"]))
             for o in obstacles if not moves_away(o)]
    for f, t in enumerate(trace):
        x, y, h = t[runner.CAR]
        body = playfield.box_corners((x, y), h, CAR_SIZE)
        for name, box in boxes:
            if not _separated(body, box):
                yield name, f + 1


def touching_frames(obstacles, trace):
    return sum(1 for _ in _contacts(obstacles, trace))


def touches(lv, trace):
    """The first obstacle (wall, pillar, parked car) the car's body overlaps along the trace."""
    for name, frame in _contacts(lv["walls"] + lv.get("obstacles", []), trace):
        return "%s at frame %d" % (name, frame)
    return None


def build(lv):
    n = lv["n"]
    # Probe: the level without its best slot, to learn where the plan brings the car to rest
    # (with "probe_obstacles": what stands round the aimed slot, for the plan to clear).
    write_scene(dict(lv, obstacles=lv.get("obstacles", []) + lv.get("probe_obstacles", [])),
                lv.get("slots", []))
    if lv.get("tune"):
        lv["plan"] = tune(lv)
    script, frames = lv.get("compile", plan.compile_plan)("level_%d: %s" % (n, lv["title"]), lv["plan"])
    trace = runner.run("level_%d" % n, script, frames)
    states = [t[runner.STATE] for t in trace]
    if "lose" in states:
        f = states.index("lose")
        raise SystemExit("level_%d: the plan crashes at frame %d at %s" % (n, f + 1, trace[f][runner.CAR]))
    x, y, heading = final_pose(trace)
    best = dict(lv["best"])
    best.setdefault("name", "slotBest")
    # A slot longer than the car (a bay for the car and its trailer) lies `along` metres ahead.
    along = best.get("along", 0.0)
    best["pos"] = (x + along * math.cos(math.radians(heading)), y + along * math.sin(math.radians(heading)))
    # A bay square to the lot's lines gives its angle ("rot"); else it lies as the car came to rest.
    best.setdefault("rot", heading + (180 if best.get("reverse") else 0))
    extra = lv.get("around", lambda pose: {})((x, y, heading))
    lv = dict(lv)
    lv["obstacles"] = lv.get("obstacles", []) + extra.get("obstacles", [])
    slots = lv.get("slots", []) + extra.get("slots", []) + [best]
    # A timed level first runs with room to spare, to measure the solution's time.
    if lv.get("timed"):
        lv["time_limit"] = int(math.ceil((frames - plan.PLAY_FRAME) * runner.DT * 2))
    write_scene(lv, slots)
    trace = runner.run("level_%d" % n, script, frames)
    states = [t[runner.STATE] for t in trace]
    if lv.get("timed") and "win" in states:
        # A careful player gets about 1.4 times what the solution needs, in whole seconds; the
        # limit does not change the solution's run, which ends well inside it.
        lv["time_limit"] = int(math.ceil(solution_seconds(states) * TIME_LIMIT_MULTIPLE))
        write_scene(lv, slots)
    if "check_view" in lv:  # a view that moves: checked along the solution's frames
        problems = lv["check_view"](lv, slots, script, frames)
    else:
        problems = playfield_problems(lv, slots, (x, y, heading))
    walls = [(w["name"], playfield.box_corners(w["transform"]["position"], w["transform"].get("rotation", 0),
                                               w["components"][1]["size"])) for w in lv["walls"]]
    for o in extra.get("obstacles", []):
        body = playfield.box_corners(o["transform"]["position"], o["transform"].get("rotation", 0),
                                     o["components"][1]["size"])
        for name, box in walls:
            if not _separated(body, box):
                problems.append("%s overlaps %s" % (o["name"], name))
    hit = touches(lv, trace)
    if hit:
        problems.append("the solution touches " + hit)
    if "win" not in states:
        problems.append("the solution does not win (ends %s at %s, slot %s)" %
                        (states[-1], trace[-1][runner.CAR], trace[-1][runner.SLOT]))
    elif trace[states.index("win")][runner.SLOT] != "/" + best["name"]:
        problems.append("the solution wins in %s, not the best slot" % trace[states.index("win")][runner.SLOT])
    with open("assets/solutions/level_%d.txt" % n, "w") as f:
        f.write(script)
    win = states.index("win") + 1 if "win" in states else None
    limit = ""
    if lv.get("time_limit") and win:
        limit = " (limit %ss, %.2fx the solution's %.1fs)" % (
            lv["time_limit"], lv["time_limit"] / solution_seconds(states), solution_seconds(states))
    print("level_%d: %s; best slot at (%.2f, %.2f) %.1f deg; win at frame %s%s; plan %s" %
          (n, lv["title"], x, y, heading, win, limit, lv["plan"]))
    for p in problems:
        print("  level_%d: %s" % (n, p))
    return not problems


def main():
    import chapters  # the shipped set in its order
    wanted = [int(a) for a in sys.argv[1:]] or sorted(chapters.SET)
    ok = True
    for n in wanted:
        lv = chapters.SET[n]()
        lv["n"] = n
        ok = build(lv) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()

"""Where the on-screen controls cover the level, in world units, for the window shapes the game
supports: the camera fits the level's view rectangle to the screen and the canvas scales with
the screen as the Canvas does (match 0.5 between width and height, 1280x720 reference). Both
layouts count: the usual one and the left-handed one (mirrored across the screen, or where a
control's leftHandedPlacement puts it)."""
import json
import math
import os

SIZES = [(1280, 720), (1280, 800), (1024, 768), (1680, 720)]  # 16:9, 16:10, 4:3, 21:9
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def _rects_of(obj, names, left_handed):
    out = []
    for child in obj.get("children", []):
        if child.get("name") in names:
            rt = [c for c in child["components"] if c["kind"] == "RectTransform"][0]
            anchor, pivot = rt["anchorMin"], rt.get("pivot", [0.5, 0.5])
            size, pos = rt["sizeDelta"], child.get("transform", {}).get("position", [0, 0])
            placed = [c for c in child["components"] if c["kind"] == "leftHandedPlacement"]
            if left_handed and placed:
                p = placed[0]
                anchor, pivot = p.get("anchor", [0, 0]), p.get("pivot", [0.5, 0.5])
                pos = p.get("position", [0, 0])
                if p.get("size", [0, 0]) != [0, 0]:
                    size = p["size"]
            elif left_handed:
                anchor, pivot, pos = [1 - anchor[0], anchor[1]], [1 - pivot[0], pivot[1]], [-pos[0], pos[1]]
            out.append((child["name"], anchor, pivot, size, pos))
    return out


def control_rects(left_handed=False):
    """(name, anchor, pivot, size, position) in canvas units for every control."""
    prefabs = os.path.join(ROOT, "assets", "prefabs")
    controls = json.load(open(os.path.join(prefabs, "controls.json")))
    ui = json.load(open(os.path.join(prefabs, "level_ui.json")))
    return (_rects_of(controls, {"steeringWheel", "throttlePedal", "brakePedal", "baseicGearStick",
                                 "throttleIndicator", "brakeIndicator"}, left_handed) +
            _rects_of(ui, {"pauseButton", "cronoText", "cronoIndicator"}, False))


def screen_rects(width, height, left_handed=False):
    """Control rectangles in screen pixels, y up: (name, x0, y0, x1, y1)."""
    scale = math.sqrt(width / 1280.0 * height / 720.0)
    out = []
    for name, anchor, pivot, size, pos in control_rects(left_handed):
        ax, ay = anchor[0] * width, anchor[1] * height
        w, h = size[0] * scale, size[1] * scale
        x0 = ax + pos[0] * scale - pivot[0] * w
        y0 = ay + pos[1] * scale - pivot[1] * h
        out.append((name, x0, y0, x0 + w, y0 + h))
    return out


def fitted_view(center, size, width, height):
    """The fitted camera at a window shape: metres a pixel, and the world point of the bottom left."""
    aspect = width / height
    half_h = max(size[1] / 2, size[0] / 2 / aspect)
    return 2 * half_h / height, center[0] - half_h * aspect, center[1] - half_h


def world_zones(center, size):
    """Control rectangles in world units for each supported window shape, with a fitted camera."""
    zones = []
    for width, height in SIZES:
        per_px, left, bottom = fitted_view(center, size, width, height)
        for left_handed in (False, True):
            for name, x0, y0, x1, y1 in screen_rects(width, height, left_handed):
                zones.append(("%s@%dx%d%s" % (name, width, height, ", left-handed" if left_handed else ""),
                              left + x0 * per_px, bottom + y0 * per_px,
                              left + x1 * per_px, bottom + y1 * per_px))
    return zones


def box_corners(pos, rot, size):
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    hx, hy = size[0] / 2, size[1] / 2
    return [(pos[0] + c * x - s * y, pos[1] + s * x + c * y)
            for x, y in ((-hx, -hy), (hx, -hy), (hx, hy), (-hx, hy))]


def covered(zones, pos, rot, size):
    """The zones the box overlaps (by bounding box)."""
    pts = box_corners(pos, rot, size)
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return [z[0] for z in zones
            if min(xs) < z[3] and max(xs) > z[1] and min(ys) < z[4] and max(ys) > z[2]]


# A view that moves (the follow camera): what the player must see is what the car could reach
# before it can stop. Along every frame of a solution, the car and its trailer stay on screen and
# clear of the controls, and so does every part of a wall, pillar, parked car or slot that lies
# within NEAR metres of the car's bounds (at top speed, about 3.8 m/s, a reaction of 0.4 s and a stop of
# 1.5 m come to about 3 m). Farther things may pass under a control as the view slides by.
NEAR = 3.0


def _bounds(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (min(xs), min(ys), max(xs), max(ys))


def _meet(a, b):
    box = (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))
    return box if box[0] < box[2] and box[1] < box[3] else None


def view_zones(camera, half_height, width, height, mirrored=False):
    """Control rectangles in world units for a camera centred at `camera` (x, y)."""
    per_px = 2 * half_height / height
    left, bottom = camera[0] - half_height * width / height, camera[1] - half_height
    zones = []
    for name, x0, y0, x1, y1 in screen_rects(width, height, mirrored):
        zones.append((name, left + x0 * per_px, bottom + y0 * per_px,
                      left + x1 * per_px, bottom + y1 * per_px))
    return zones


def moving_view_problems(frames, things, half_height, width, height, mirrored=False):
    """frames: per frame (camera (x, y), [(name, corners)] of the car and what it tows);
    things: [(name, corners)] of walls, pillars, parked cars and slots. One line per thing and
    control, at the first frame it is hidden."""
    seen, problems = set(), []
    boxes = [(name, _bounds(c)) for name, c in things]
    half_width = half_height * width / height
    for f, (camera, bodies) in enumerate(frames, 1):
        zones = view_zones(camera, half_height, width, height, mirrored)
        car = _bounds([p for _, c in bodies for p in c])
        near = (car[0] - NEAR, car[1] - NEAR, car[2] + NEAR, car[3] + NEAR)
        view = (camera[0] - half_width, camera[1] - half_height, camera[0] + half_width, camera[1] + half_height)
        # What is near must be on screen at all.
        for name, box in [(n, _bounds(c)) for n, c in bodies] + [(n + " near the car", _meet(b, near))
                                                                 for n, b in boxes]:
            if box and _meet(box, view) != box and (name, "edge") not in seen:
                seen.add((name, "edge"))
                problems.append("%s off the window's edge at frame %d" % (name, f))
        for zone in zones:
            for name, corners in bodies:
                if _meet(_bounds(corners), zone[1:]) and (name, zone[0]) not in seen:
                    seen.add((name, zone[0]))
                    problems.append("%s under %s at frame %d" % (name, zone[0], f))
            for name, box in boxes:
                part = _meet(box, near)
                if part and _meet(part, zone[1:]) and (name, zone[0]) not in seen:
                    seen.add((name, zone[0]))
                    problems.append("%s near the car under %s at frame %d" % (name, zone[0], f))
    return problems


CAR_SIZE = (4.2, 1.9)
TRAILER_SIZE = (2.8, 1.8)


def solution_view_problems(level, script, frames, things, half_height, towing=False):
    """Plays the solution of `level` at every supported window shape and checks the moving view
    along it in both hand layouts (moving_view_problems). things: [(name, corners)]."""
    import runner
    towed = "/car/trailer"
    problems = []
    for width, height in SIZES:
        trace = runner.run(level, script, frames, size="%dx%d" % (width, height),
                           trace=(runner.CAR, runner.STATE, "/Main Camera") + ((towed,) if towing else ()))
        states = [t[runner.STATE] for t in trace]
        if "win" not in states:
            problems.append("the solution does not win at %dx%d" % (width, height))
            continue
        along = []
        for t in trace[:states.index("win") + 1]:
            x, y, h = t[runner.CAR]
            bodies = [("car", box_corners((x, y), h, CAR_SIZE))]
            if towing:
                bodies.append(("trailer", box_corners(t[towed][:2], t[towed][2], TRAILER_SIZE)))
            along.append((t["/Main Camera"][:2], bodies))
        for mirrored in (False, True):
            for p in moving_view_problems(along, things, half_height, width, height, mirrored):
                problems.append("%s at %dx%d%s" % (p, width, height, ", left-handed" if mirrored else ""))
    return problems


def canvas_rect_zones(center, size, anchor, pos, rect_size):
    """A canvas rectangle (centred pivot) in world units at each supported window shape, with a
    fitted camera: (x0, y0, x1, y1) per shape."""
    out = []
    for width, height in SIZES:
        per_px, left, bottom = fitted_view(center, size, width, height)
        scale = math.sqrt(width / 1280.0 * height / 720.0)
        cx, cy = anchor[0] * width + pos[0] * scale, anchor[1] * height + pos[1] * scale
        w, h = rect_size[0] * scale, rect_size[1] * scale
        out.append((left + (cx - w / 2) * per_px, bottom + (cy - h / 2) * per_px,
                    left + (cx + w / 2) * per_px, bottom + (cy + h / 2) * per_px))
    return out

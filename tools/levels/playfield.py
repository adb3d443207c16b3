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


def world_zones(center, size):
    """Control rectangles in world units for each supported window shape, with a fitted camera."""
    zones = []
    for width, height in SIZES:
        aspect = width / height
        half_h = max(size[1] / 2, size[0] / 2 / aspect)
        per_px = 2 * half_h / height
        left, bottom = center[0] - half_h * aspect, center[1] - half_h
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

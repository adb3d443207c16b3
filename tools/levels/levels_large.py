"""The end of the curve, level_28 on: lots larger than the screen, which the follow camera
(SmoothCamera2D, held inside the lot) tracks, and the car towing a trailer. Each level is a
function returning its layout and plan in the form of levels.py; make_levels.py builds and
proves them. Their solutions drive with the keys (the window's arrow keys and G for the gear),
which press the on-screen controls wherever the window's shape puts them, so the same solution
plays at every window size and the moving view can be checked along it at each of them.
"""

import levels as lvl
import make_levels as mk
import playfield
import plan

HALF_HEIGHT = 12.5  # the follow camera's orthographic size: 25 m of the lot from top to bottom
WALL = 0.5
CAR_HALF = mk.CAR_SIZE[0] / 2

# The trailer: a body of its own behind the car on a hinge at the car's rear bumper.
TRAILER_SIZE = (2.8, 1.8)
HITCH_GAP = 0.6  # from the car's rear bumper to the trailer's front
TRAILER_X = -(CAR_HALF + HITCH_GAP + TRAILER_SIZE[0] / 2)  # its centre, in the car's frame
RIG_BEHIND = CAR_HALF + HITCH_GAP + TRAILER_SIZE[0]  # from the car's centre to the trailer's end


# --- Solutions on the keys -------------------------------------------------------------------

def compile_keys(title, moves):
    """The moves of plan.py ((gear, parts, brake); a part's steer is "L", "R", "C" or "=") as key
    presses: Up holds the throttle, Down the brake, Left/Right turn the wheel while held (it
    re-centres once let go), G changes gear. A move in gear "S" stands still for its parts' frames."""
    lines, frame, gear, held = [], plan.PLAY_FRAME, "D", None

    def add(f, text):
        lines.append((f, len(lines), text))

    for g, parts, brake in moves:
        if g == "S":  # standing: the wheel left as it is (or let go), waiting out the frames
            for steer, frames in parts:
                if steer == "C" and held:
                    add(frame, "key %s up" % held)
                    held = None
                frame += frames
            continue
        if g != gear:
            add(frame, "key g down")
            add(frame + 1, "key g up")
            gear, frame = g, frame + 4
        add(frame, "key Up down")
        for steer, frames in parts:
            key = {"L": "Left", "R": "Right"}.get(steer)
            if steer != "=" and held and held != key:
                add(frame, "key %s up" % held)
                held = None
            if key and held != key:
                add(frame, "key %s down" % key)
                held = key
            frame += frames
        add(frame, "key Up up")
        add(frame, "key Down down")
        frame += brake
        add(frame, "key Down up")
        frame += 8
    if held:
        add(frame, "key %s up" % held)
    add(frame + 200, "quit")
    body = "".join("%d %s\n" % (f, t) for f, _, t in sorted(lines))
    text = ("# %s\n# 64 frames a second (--dt 0.015625); driven on the keys, so it plays at any "
            "window size.\n%d press /Canvas/readyButton\n" % (title, plan.READY_FRAME) + body)
    return text, frame + 200


# --- The lot and the follow camera -----------------------------------------------------------

class Lot:
    """A walled lot inside a border of ground: world x from 0 to `width` (the follow camera's
    boundary), the drivable area `area` (x0, y0, x1, y1). The border keeps the walls out of the
    corners the controls own when the camera stands at the lot's edge."""

    def __init__(self, width, area):
        self.width, self.area = width, area
        x0, y0, x1, y1 = area
        # The camera may go low enough to lift the bottom wall above the wheel and pedals, and
        # high enough to bring the top wall below the timer and the pause button.
        self.limits_y = (y0 - 11.0 + HALF_HEIGHT, y1 + 4.5 - HALF_HEIGHT)

    def walls(self):
        x0, y0, x1, y1 = self.area
        t = WALL
        return [mk.block("wallTop", ((x0 + x1) / 2, y1 + t / 2), (x1 - x0 + 2 * t, t)),
                mk.block("wallBottom", ((x0 + x1) / 2, y0 - t / 2), (x1 - x0 + 2 * t, t)),
                mk.block("wallWest", (x0 - t / 2, (y0 + y1) / 2), (t, y1 - y0)),
                mk.block("wallEast", (x1 + t / 2, (y0 + y1) / 2), (t, y1 - y0))]

    def camera(self, start):
        x = min(max(start[0], 0.0), self.width)
        y = min(max(start[1], self.limits_y[0]), self.limits_y[1])
        return {"prefab": "level_camera", "transform": {"position": [round(x, 2), round(y, 2), -10]},
                "overrides": {":cameraFitBehaviour.enabled": False,
                              ":Camera.orthographicSize": HALF_HEIGHT},
                "components": [{"kind": "SmoothCamera2D", "target": "/car", "dampTime": 0.25,
                                "boundarySize": [self.width, 0],
                                "limitsOnY": [round(v, 2) for v in self.limits_y],
                                "limitsOnZ": [-10, -10]}]}


def in_bays(objects):
    """Paints a bay under each parked car, open towards the car's rear (the way it came in): a
    lot of marked bays, not cars dropped on bare asphalt. Drawing only: no collider, no tag."""
    for o in objects:
        if o.get("tag") == "enemy_car":
            o.setdefault("children", []).append(
                {"name": "bay", "transform": {"position": [0.2, 0, 0.2]},
                 "components": [{"kind": "SpriteRenderer", "sprite": "slot", "size": [5.4, 2.7],
                                 "sortingOrder": 0}]})
    return objects


def row(prefix, xs, y, heading, skip=(), clear=3.0,
        sprites=("car_blue", "car_green", "car_white", "car_yellow")):
    """Parked cars side by side at the x values, leaving out any within `clear` m of an x in `skip`."""
    out = []
    for i, x in enumerate(xs):
        if any(abs(x - s) < clear for s in skip):
            continue
        out.append(mk.parked_car("%s%d" % (prefix, i), (x, y), heading, sprites[i % len(sprites)]))
    return in_bays(out)


def slot_arrow(slots, target):
    """The arrow at the screen's edge that points at the best slot while the view does not show
    it; none while the level is probed without that slot."""
    if not any(s["name"] == target for s in slots):
        return None
    return {"name": "slotArrow",
            "components": [{"kind": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                            "sizeDelta": [54, 72]},
                           {"kind": "Image", "sprite": "hint_arrow", "raycastTarget": False, "enabled": False},
                           {"kind": "slotArrowBehaviour", "target": "/" + target}]}


def large(title, lot, start, plan_moves, best, **more):
    lv = {"title": title, "start": start, "plan": plan_moves, "best": best, "walls": lot.walls(),
          "camera": lot.camera(start), "compile": compile_keys, "check_view": check_view,
          "view_center": (lot.width / 2, 0.0), "view_size": (lot.width, 30.0),
          "slot_arrow": lambda slots: slot_arrow(slots, best.get("name", "slotBest"))}
    lv.update(more)
    return lv


# --- The trailer -----------------------------------------------------------------------------

def trailer():
    """The trailer, a child of the car: its own body, pulled on a hinge at the car's rear bumper,
    with grip sideways (it follows the car's track) and its crashes relayed to the car."""
    hx = TRAILER_SIZE[0] / 2
    return {"name": "trailer", "tag": "Player", "transform": {"position": [TRAILER_X, 0]},
            "components": [
                {"kind": "SpriteRenderer", "sprite": "trailer", "size": list(TRAILER_SIZE), "sortingOrder": 4},
                {"kind": "Rigidbody2D", "mass": 0.6, "drag": 2.0, "angularDrag": 3.0},
                {"kind": "BoxCollider2D", "size": list(TRAILER_SIZE)},
                {"kind": "HingeJoint2D", "connectedBody": "/car", "anchor": [hx + HITCH_GAP, 0],
                 "useLimits": True, "lowerAngle": -75, "upperAngle": 75},
                {"kind": "ackermannKillOrthogonalVelocity", "floatinessX": 1, "floatinessY": 0},
                {"kind": "carTrailerBehaviour"}],
            "children": [
                {"name": "towBar", "transform": {"position": [hx + HITCH_GAP / 2, 0]},
                 "components": [{"kind": "SpriteRenderer", "sprite": "tow_bar",
                                 "size": [HITCH_GAP + 0.3, 0.5], "sortingOrder": 3}]},
                {"name": "shadow", "transform": {"position": [0.12, -0.12, 0.1]},
                 "components": [{"kind": "SpriteRenderer", "sprite": "car_shadow",
                                 "size": [TRAILER_SIZE[0] + 0.2, TRAILER_SIZE[1] + 0.2],
                                 "sortingOrder": 3}]}]}


def with_trailer(lv):
    """Tows the trailer. A crash of the trailer reaches the car's carBehaviour, so the car's loss
    wiring moves there: any hit on an obstacle or a parked car, by the car or by the trailer,
    stops the car, shakes the view and loses."""
    lose = mk.prefab_field("car", "movementBehaviour", "youLoseEvent")
    lv["car_children"] = [trailer()]
    # The trailer is part of the car's footprint: parked means both inside the painted lines.
    lv["car_overrides"] = {":carBehaviour.onCollisionEnter": lose, ":movementBehaviour.youLoseEvent": [],
                           ":movementBehaviour.accidentEvent": [],
                           "detector:parkingFootprintBehaviour.bodies": ["/car", "/car/trailer"]}
    lv["towing"] = True
    return lv


def rig_slot(stars, length, width):
    """A bay for the car and its trailer in line: its centre lies midway between the car's front
    and the trailer's end, `along` metres from the car's centre (behind it)."""
    assert length > CAR_HALF + RIG_BEHIND, "the bay is too short for the car and its trailer"
    return {"stars": stars, "size": (length, width), "along": (CAR_HALF - RIG_BEHIND) / 2}


# --- Checking the moving view ----------------------------------------------------------------

def _boxes(objects):
    return [(o["name"], playfield.box_corners(o["transform"]["position"], o["transform"].get("rotation", 0),
                                              o["components"][1]["size"])) for o in objects]


def check_view(lv, slots, script, frames):
    """The solution played at every supported window shape, in both hand layouts: nothing the
    car comes near lies under a control (playfield.moving_view_problems)."""
    things = _boxes(lv["walls"] + lv.get("obstacles", []))
    things += [(s["name"], playfield.box_corners(s["pos"], s["rot"], s.get("size") or mk.SLOT_SIZES[s["stars"]]))
               for s in slots]
    return playfield.solution_view_problems("level_%d" % lv["n"], script, frames, things, HALF_HEIGHT,
                                            lv.get("towing", False))


# --- The levels ------------------------------------------------------------------------------

def level_28():
    # The whole length of a long lot between two rows of parked cars and a line of pillars, then
    # a left turn up into a tight bay of the top row at its far end. A wide bay near the start
    # gives one star.
    lot = Lot(100.0, (12.0, -14.0, 84.0, 14.0))
    pillars = [lvl.pillar("pillar%d" % i, x, 1.0) for i, x in enumerate(range(28, 64, 8))]
    easy = {"name": "slotEasy", "stars": 1, "pos": (27.0, -10.5), "rot": -90}

    def around(pose):
        x = pose[0]
        cars = (row("parkedTop", [18.0 + 3.0 * i for i in range(22)], 10.5, 90, skip=(x,), clear=6.0) +
                row("parkedBottom", [18.0 + 3.0 * i for i in range(22)], -10.5, -90, skip=(27.0,)))
        return {"obstacles": in_bays(lvl.neighbours(pose, 3.0, ("car_red", "car_orange"))) + cars}

    return large("a long lot the camera follows", lot, (17.0, -3.0, 0),
                 [("D", [("C", 800), ("L", 60), ("C", 60)], 60)], {"stars": 3},
                 slots=[easy], obstacles=pillars, around=around,
                 tune=[(0, 0, 600, 1100), (0, 1, 30, 120), (0, 2, 10, 150)],
                 aim={"x": 74.0, "y": 10.5, "heading": 90})


def level_29():
    # Towing a trailer: along the lot, then a right turn down into a long bay of the bottom row
    # between parked cars, far enough to bring the trailer in line behind the car.
    lot = Lot(100.0, (12.0, -14.0, 84.0, 14.0))

    def around(pose):
        x = pose[0]
        return {"obstacles": (in_bays(lvl.neighbours(pose, 3.4, ("car_white", "car_red"))) +
                              row("parkedBottom", [20.0 + 3.0 * i for i in range(21)], -10.5, -90,
                                  skip=(x,), clear=6.5) +
                              row("parkedTop", [20.0 + 3.0 * i for i in range(21)], 10.5, 90))}

    return with_trailer(large(
        "towing a trailer into a long bay", lot, (21.0, 3.0, 0),
        [("D", [("C", 600), ("R", 70), ("C", 150)], 60)], rig_slot(3, 10.0, 3.4),
        around=around, tune=[(0, 0, 400, 1000), (0, 1, 30, 120), (0, 2, 60, 300)],
        aim={"x": 62.0, "y": -11.0, "heading": -90}))


def level_30():
    # Against the clock with the trailer: between two lines of pillars along the lot, then a
    # left turn up into a tight bay for the car and its trailer in the top row. A wide bay for
    # the rig at the start of the bottom row gives one star.
    lot = Lot(100.0, (12.0, -14.0, 84.0, 14.0))
    pillars = ([lvl.pillar("pillarNorth%d" % i, x, 6.6) for i, x in enumerate(range(30, 58, 7))] +
               [lvl.pillar("pillarSouth%d" % i, x, -2.6) for i, x in enumerate(range(33, 58, 7))])
    easy = dict(rig_slot(1, 11.0, 4.0), name="slotEasy", rot=-90)
    easy["pos"] = (26.0, -14.0 + 5.5)

    def around(pose):
        x = pose[0]
        return {"obstacles": (in_bays(lvl.neighbours(pose, 3.3, ("car_green", "car_white"))) +
                              row("parkedTop", [20.0 + 3.0 * i for i in range(21)], 10.5, 90,
                                  skip=(x,), clear=6.5) +
                              row("parkedBottom", [20.0 + 3.0 * i for i in range(21)], -10.5, -90,
                                  skip=(26.0,), clear=4.0))}

    return with_trailer(large(
        "against the clock: the trailer between pillars", lot, (21.0, 2.0, 0),
        [("D", [("C", 790), ("L", 80), ("C", 95)], 60)], rig_slot(3, 9.6, 3.2),
        slots=[easy], obstacles=pillars, challenge=["pillar"], around=around, timed=True,
        tune=[(0, 0, 700, 900), (0, 1, 60, 100), (0, 2, 60, 110)],
        aim={"x": 70.0, "y": 11.0, "heading": 90}))


LEVELS = {28: level_28, 29: level_29, 30: level_30}

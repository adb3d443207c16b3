"""The hard end of the kinematic car's curve, level_17 on: the moves of the earlier levels combined, in
tighter slots, between pillars and against the clock. Each is a function returning its layout
and the plan that solves it, in the form of levels.py; make_levels.py builds and proves them."""
import levels as lvl
import make_levels as mk


def pillar_row(prefix, xs, y, size=(1.0, 1.0)):
    return [lvl.pillar("%s%d" % (prefix, i), x, y, size) for i, x in enumerate(xs)]


def parallel_tight():
    # Not proven yet: the plan leaves the car short of the kerb; kept for the next pass.
    # A tight kerbside gap, three stars; an easy bay in the lower row for one.
    easy = {"name": "slotEasy", "stars": 1, "pos": (-2.0, -9.0), "rot": -90}
    return lvl.base("parallel parking into a tight gap", (-14, 3.5, 0),
                    [("D", [("C", 150)], 70), ("R", [("L", 40), ("R", 50)], 60)],
                    {"stars": 3, "name": "slotTight", "size": (6.2, 2.4)}, slots=[easy],
                    tune=[(0, 0, 60, 320), (1, 0, 15, 160), (1, 1, 15, 200)],
                    aim={"x": -1.0, "y": 6.9, "heading": 0},
                    around=lambda pose: {"obstacles": lvl.in_line(pose, 5.4)})


def level_17():
    # Reverse into a 45 degree bay between parked cars, against the clock.
    return lvl.base("reversing into an angled bay", (-15, 3, 0),
                    [("D", [("C", 200)], 70), ("R", [("R", 60), ("C", 60)], 60)],
                    {"stars": 3, "reverse": True},
                    tune=[(0, 0, 100, 420), (1, 0, 20, 100), (1, 1, 10, 200)],
                    aim={"x": 0.0, "y": -7.0, "heading": 45}, timed=True,
                    around=lambda pose: {"obstacles": lvl.neighbours(pose, 3.0)})


def level_18():
    # A slalom lane between pillars, then a right turn down into a tight bay, against the clock.
    pillars = (pillar_row("pillarNorth", range(-13, 0, 4), 6.2) +
               pillar_row("pillarSouth", range(-11, -2, 4), 0.2))
    return lvl.base("a pillar lane against the clock", (-17, 3, 0),
                    [("D", [("C", 80), ("R", 50), ("C", 50)], 60)], {"stars": 3},
                    obstacles=pillars, challenge=["pillar"], timed=True,
                    tune=[(0, 0, 50, 360), (0, 1, 30, 160), (0, 2, 20, 200)],
                    aim={"x": 1.8, "y": -7.5, "heading": -90},
                    around=lambda pose: {"obstacles": lvl.neighbours(pose, 2.8),
                                         "slots": [{"name": "slotWide", "stars": 1,
                                                    "pos": (10.0, 10.5), "rot": 90}]})


def level_19():
    # Backwards the whole length of a narrow lane of pillars into a tight slot, against the clock.
    pillars = (pillar_row("pillarNorth", range(-5, 6, 3), 5.0) +
               pillar_row("pillarSouth", range(-5, 6, 3), 1.0))
    return lvl.base("reversing down a narrow lane", (10, 3, 0),
                    [("R", [("C", 60)], 60)], {"stars": 3, "reverse": True},
                    obstacles=pillars, challenge=["pillar"], timed=True, tune=[(0, 0, 20, 300)], aim={"x": -11.0},
                    around=lambda pose: {"obstacles": lvl.neighbours(pose, 2.9)})


def level_20():
    # Between two rows of pillars, then a left turn up into a tight bay of the top row.
    pillars = (pillar_row("pillarNorth", range(-14, -2, 4), 5.6) +
               pillar_row("pillarSouth", range(-12, 0, 4), 0.4))
    return lvl.base("pillars, then up into the top row", (-17, 3, 0),
                    [("D", [("C", 60), ("L", 50), ("C", 40)], 60)], {"stars": 3},
                    obstacles=pillars, challenge=["pillar"], timed=True,
                    tune=[(0, 0, 40, 420), (0, 1, 30, 160), (0, 2, 10, 250)],
                    aim={"x": 4.5, "y": 9.2, "heading": 90},
                    around=lambda pose: {"obstacles": lvl.neighbours(pose, 2.8)})


LEVELS = {17: level_17, 18: level_18, 19: level_19, 20: level_20}

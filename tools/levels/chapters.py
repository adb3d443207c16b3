"""The shipped set in its order: four chapters, each level a function of the level modules
(levels.py and the others), numbered here. The rigid-body car's levels (make_rigid_levels.py)
keep their numbers inside the third chapter, where its handling is introduced.

Each level asks one thing no earlier level did, or puts two earlier things together in a new
way; the curve rises through a chapter with an easier level after each hard one."""
import levels as base
import levels_hard as hard
import levels_kerb_door as kerb
import levels_large as large
import levels_moving as moving

CHAPTERS = [
    ("First steps", 1, 10),
    ("Backwards, kerbs and garages", 11, 20),
    ("Tight spots and moving things", 21, 30),
    ("Big lots", 31, 40),
]

RIGID = (21, 22, 23)  # written by make_rigid_levels.py

SET = {
    # 1. First steps: driving, turning, bays between parked cars, a first timer.
    1: base.level_1,            # straight ahead; the controls explained
    2: base.level_2,            # a right turn
    3: base.level_3,            # two slots: the tighter one gives more stars
    4: base.level_4,            # a left turn between parked cars
    5: base.level_7,            # an angled bay
    6: base.level_6,            # a lane between pillars, then down
    7: base.level_10,           # the first time limit
    8: base.level_narrow_lane,  # a narrow lane between pillars
    9: base.level_angled_top,   # an angled bay up in the top row
    10: hard.level_20,          # pillars and the clock together
    # 2. Reversing, parallel parking at the kerb, garages and their doors.
    11: base.level_5,           # reversing straight back; the gear stick shown
    12: base.level_8,           # reversing into a bay
    13: base.level_garage,      # into a garage
    14: base.level_reverse_top,  # reversing up into the top row
    15: kerb.level_25,          # a garage door that opens as you come
    16: base.level_garage_reverse,  # reversing into a garage
    17: kerb.level_24,          # parallel parking at the kerb
    18: hard.level_17,          # reversing into an angled bay against the clock
    19: kerb.level_27,          # the door on a press, backwards, against the clock
    20: kerb.level_26,          # parallel parking against the clock
    # 3. The rigid-body car (21-23), traffic, gates, narrow lanes and the trailer.
    24: moving.level_traffic,   # traffic on a loop: wait for the gap
    25: moving.level_gate,      # a boom gate on a cycle
    26: moving.level_turnaround,  # a dead end: a three-point turn to leave facing out
    27: hard.level_19,          # reversing down a narrow lane against the clock
    28: moving.level_traffic_reverse,  # reversing across the traffic against the clock
    29: large.level_29,         # towing a trailer into a long bay
    30: large.level_30,         # the trailer between pillars against the clock
    # 4. Large lots the camera follows, everything together under time limits.
    31: large.level_28,         # a long lot the camera follows
    32: moving.level_large_traffic,  # the long lot with a car lapping its aisle
    33: moving.level_large_gate,  # a gate across the long lot, against the clock
    34: moving.level_gate_reverse,  # through the gate, then reversing, against the clock
    35: moving.level_two_gates,  # two gates out of step, against the clock
    36: moving.level_traffic_garage,  # across the traffic into a garage, against the clock
    37: moving.level_traffic_angled,  # an angled bay across the traffic, against the clock
    38: moving.level_turnaround_timed,  # the dead end against the clock
    39: moving.level_large_trailer_traffic,  # the trailer and the traffic, against the clock
    40: moving.level_large_finale,  # the gate, the traffic and the clock in the long lot
}


def chapter_of(n):
    for i, (_, first, last) in enumerate(CHAPTERS):
        if first <= n <= last:
            return i + 1
    return None

"""Driving plans: what a player does with the on-screen controls, written as moves, compiled to
the runner's input-script lines.

A move is (gear, parts, brake): the gear stick is pressed when the gear changes, the throttle is
held through the parts, then the brake for `brake` frames. Each part is (steer, frames): "L" and
"R" turn the wheel towards full lock one drag a frame, "C" lets go of the wheel (it re-centres),
"=" keeps it; an int n makes n drags (negative: left). A move in gear "S" turns the wheel
through its parts with the car standing: no gear change, no throttle, no brake. A move
("P", PATH, n) presses the on-screen button at PATH and waits n frames."""
import math

READY_FRAME = 5
PLAY_FRAME = 200  # after the 3 s count-down
WHEEL = (150, 570)  # the wheel's centre on a 1280x720 screen (y down)
RADIUS = 80
STEP_DEGREES = 3.0
LOCK_DRAGS = 45
GEAR = "/Canvas/controls/baseicGearStick"
THROTTLE = "/Canvas/controls/throttlePedal"
BRAKE = "/Canvas/controls/brakePedal"


class Script:
    def __init__(self):
        self.lines = []
        self.frame = PLAY_FRAME
        self.gear = "D"
        self.down = False
        self.theta = 180.0

    def add(self, frame, text):
        self.lines.append((frame, len(self.lines), text))

    def pointer(self, frame, verb):
        x = WHEEL[0] + RADIUS * math.cos(math.radians(self.theta))
        y = WHEEL[1] - RADIUS * math.sin(math.radians(self.theta))
        self.add(frame, "pointer %s %d %d" % (verb, round(x), round(y)))

    def drags(self, start, count, frames):
        """`count` drags (negative: left), one a frame from `start`, at most `frames` of them."""
        if not self.down:
            self.theta = 180.0
            self.pointer(start, "down")
            self.down = True
            start += 1
            frames -= 1
        for i in range(min(abs(count), max(frames, 0))):
            self.theta += -STEP_DEGREES if count > 0 else STEP_DEGREES
            self.pointer(start + i, "drag")

    def steer(self, parts):
        for steer, frames in parts:
            if steer == "C":
                if self.down:
                    self.pointer(self.frame, "up")
                    self.down = False
            elif steer != "=":
                self.drags(self.frame, {"L": -LOCK_DRAGS, "R": LOCK_DRAGS}.get(steer, steer), frames)
            self.frame += frames

    def move(self, gear, parts, brake):
        if gear == "S":
            self.steer(parts)
            return
        if gear == "P":
            self.add(self.frame, "press " + parts)
            self.frame += brake
            return
        if gear != self.gear:
            self.add(self.frame, "press " + GEAR)
            self.gear = gear
            self.frame += 4
        self.add(self.frame, "hold " + THROTTLE)
        self.steer(parts)
        self.add(self.frame, "release " + THROTTLE)
        self.add(self.frame, "hold " + BRAKE)
        self.frame += brake
        self.add(self.frame, "release " + BRAKE)
        self.frame += 8

    def text(self, title, park_frames=200):
        if self.down:
            self.pointer(self.frame, "up")
            self.down = False
        self.add(self.frame + park_frames, "quit")
        body = sorted(self.lines)
        return ("# %s\n# 64 frames a second (--dt 0.015625); the wheel's centre is at (%d, %d) on a "
                "1280x720 screen.\n%d press /Canvas/readyButton\n" % (title, WHEEL[0], WHEEL[1], READY_FRAME) +
                "".join("%d %s\n" % (f, t) for f, _, t in body))


def compile_plan(title, moves):
    s = Script()
    for m in moves:
        s.move(*m)
    return s.text(title), s.frame + 200

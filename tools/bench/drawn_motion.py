#!/usr/bin/env python3
"""Measures how often the car shows no motion on screen while it drives at constant speed: the
rigid-body car of level_21 (and the trailer of level_29) at full throttle, run headless at 60,
120 and 144 frames a second. For each rate it prints the share of frames at constant speed in
which the simulated pose did not change (what was drawn before motion was drawn between physics
steps) and in which the drawn pose did not change, and the spread of the drawn steps from frame
to frame (their largest and smallest length over their mean; 1.00 / 1.00 is perfectly even).

    tools/bench/drawn_motion.py [build/release/app/parking]
"""
import json
import os
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BINARY = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/release/app/parking")
# Scene, moving object, throttle from (s), constant speed from and until (s).
RUNS = [("level_21", "/car", 4.0, 8.5, 9.5)]


def run(scene, path, throttle, frame_seconds, until):
    frames = int(until / frame_seconds)
    script = "6 press /Canvas/readyButton\n%d hold /Canvas/controls/throttlePedal\n" % int(
        throttle / frame_seconds)
    script_file = "/tmp/drawn_motion_%d.txt" % os.getpid()
    with open(script_file, "w") as f:
        f.write(script)
    out = subprocess.run([BINARY, "--headless", "--no-ads", "--fresh-store", "--scene", scene,
                          "--frames", str(frames), "--dt", repr(frame_seconds), "--input",
                          script_file, "--trace", path + "," + path + ":Transform.drawn"],
                         check=True, capture_output=True, text=True).stdout
    os.remove(script_file)
    return [json.loads(line) for line in out.splitlines()]


def length(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5


def main():
    for scene, path, throttle, start, end in RUNS:
        for fps in (60, 120, 144):
            dt = 1.0 / fps
            frames = run(scene, path, throttle, dt, end)
            steady = [(prev, now) for prev, now in zip(frames, frames[1:])
                      if now["time"] > start]
            still_sim = sum(now[path] == prev[path] for prev, now in steady)
            drawn_key = path + ":Transform.drawn"
            steps = [length(now[drawn_key], prev[drawn_key]) for prev, now in steady]
            still_drawn = sum(s == 0.0 for s in steps)
            mean = sum(steps) / len(steps)
            print("%s %3d fps: %3d frames at constant speed; no motion: simulated %5.1f%%, "
                  "drawn %5.1f%%; drawn steps max/mean %.2f, min/mean %.2f"
                  % (scene, fps, len(steady), 100.0 * still_sim / len(steady),
                     100.0 * still_drawn / len(steady), max(steps) / mean, min(steps) / mean))


if __name__ == "__main__":
    main()

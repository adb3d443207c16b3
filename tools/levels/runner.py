"""Runs a level headless through the game binary and reads its trace."""
import json
import os
import subprocess
import tempfile

DT = 0.015625  # 64 frames a second: the solutions' fixed frame delta
BINARY = os.environ.get("PARKING", "build/ci/app/parking")
# A folder searched before the game's own (--assets): levels can be made in a copy of the
# assets while the repository's are in use.
ASSETS = os.environ.get("PARKING_ASSETS")

CAR = "/car"
SPEED = "/car:forcesBehaviour._speed"
STATE = "/game:gameBehaviour.currentStateID"
SLOT = "/car/detector:parkingDetectorBehaviour._parkingSlot"
WHEEL = "/Canvas/controls/steeringWheel:steeringWheel._wheelAngle"


def run(scene, script, frames, trace=(CAR, SPEED, STATE, SLOT), assets=None, size=None):
    """Returns the trace: a list of dicts, one per frame (index 0 is frame 1)."""
    with tempfile.TemporaryDirectory() as tmp:
        script_file = os.path.join(tmp, "input.txt")
        with open(script_file, "w") as f:
            f.write(script)
        args = [BINARY, "--headless", "--no-ads", "--seed", "7", "--dt", str(DT),
                "--frames", str(frames), "--store", os.path.join(tmp, "store.sqlite"),
                "--input", script_file, "--trace", ",".join(trace)]
        args += ["--scene", scene]  # a name, or the path of a scene file
        if assets or ASSETS:
            args += ["--assets", assets or ASSETS]
        if size:
            args += ["--size", size]
        out = subprocess.run(args, capture_output=True, text=True)
        if out.returncode != 0:
            raise RuntimeError("parking failed: " + out.stderr[-2000:])
        return [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]

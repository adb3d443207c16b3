#!/usr/bin/env python3
"""A level designer's check: the game binary's --check-level (the scene validates, its solution
wins it in its best slot, nothing the player must see lies under the on-screen controls, and
the measures' rules hold). One line per failure, then the table of measures (solution time,
time-limit multiple, frame windows of the steering and the final stop, closest approaches);
exit 1 when there is any failure.
Run from the repository root after building: tools/levels/check_level.py level_4 [level_5 ...]
(PARKING names another binary; --assets DIR may come first, as for the binary.)
"""
import os
import subprocess
import sys

BINARY = os.environ.get("PARKING", "build/ci/app/parking")


def main():
    args = sys.argv[1:]
    assets = []
    while len(args) >= 2 and args[0] == "--assets":
        assets += args[:2]
        args = args[2:]
    sys.exit(subprocess.run([BINARY] + assets + ["--check-level"] + args).returncode)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Seconds from starting the game to the main menu, or to a playable board, for a returning player.

    bench/game/launch-time.py BINARY menu|board [RUNS]

`menu` times a launch up to the log line "start-up: main menu shown"; `board` times a `--no-menu`
launch up to "start-up: level playable". The player has launched once before (no first-run hold)
and is at level 3 (past the first level's cut scene and guides). Prints every run, the median and
the machine's load average before and after: the launches share the machine, so measure when it
is quiet. Runs on the offscreen video driver and the dummy sound driver unless they are set.
"""

import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

MARKERS = {"menu": "start-up: main menu shown", "board": "start-up: level playable"}
# Far more frames than a launch needs; the run is stopped at its marker.
FRAMES = "600"
TIMEOUT = 30.0


def launch(binary, data, marker, extra, env):
    """Seconds until the marker line reaches standard error; None when it never does."""
    args = [binary, "--verbose", "--data-dir", data, "--frames", FRAMES] + extra
    start = time.monotonic()
    proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    seen = None
    try:
        for line in proc.stderr:
            if marker in line:
                seen = time.monotonic() - start
                break
            if time.monotonic() - start > TIMEOUT:
                break
    finally:
        proc.kill()
        proc.wait()
    return seen


def returning_player(binary, data, env):
    """A first launch up to its level's set-up (the first-run marker is saved by then), then the
    saved level set to 3."""
    if launch(binary, data, "savegame-: setting up frontend", ["--no-menu"], env) is None:
        sys.exit("launch-time: the first launch never reached the level's set-up")
    with sqlite3.connect(os.path.join(data, "prefs.sqlite3")) as db:
        db.execute("insert or replace into prefs values('level', 3)")


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in MARKERS:
        sys.exit(__doc__.strip())
    binary, screen = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 5
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "offscreen")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    extra = [] if screen == "menu" else ["--no-menu"]
    data = tempfile.mkdtemp(prefix="orbit-launch-")
    try:
        returning_player(binary, data, env)
        load_before = os.getloadavg()[0]
        times = []
        for _ in range(runs):
            seconds = launch(binary, data, MARKERS[screen], extra, env)
            if seconds is None:
                sys.exit("launch-time: no \"%s\" line within %.0f s" % (MARKERS[screen], TIMEOUT))
            times.append(seconds)
        load_after = os.getloadavg()[0]
    finally:
        shutil.rmtree(data, ignore_errors=True)
    print("%s: %s  median %.3f s  (load average %.1f before, %.1f after)"
          % (screen, " ".join("%.3f" % t for t in times), statistics.median(times), load_before,
             load_after))


if __name__ == "__main__":
    main()

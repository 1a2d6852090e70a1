#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills a process with SIGKILL the moment a file whose name starts with PREFIX shows in FOLDER
# (the temporary file a save writes before renaming it into place). Exits 0 once it has
# killed, 1 when no such file showed within SECONDS.
# Usage: killwatch.py FOLDER PREFIX PID SECONDS
import os
import signal
import sys
import time

folder, prefix, pid, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
end = time.monotonic() + seconds
while time.monotonic() < end:
    try:
        names = os.listdir(folder)
    except FileNotFoundError:
        names = []
    if any(name.startswith(prefix) for name in names):
        os.kill(pid, signal.SIGKILL)
        print("killed while " + ", ".join(n for n in names if n.startswith(prefix)) + " was there")
        sys.exit(0)
    time.sleep(0.0005)
sys.exit(1)

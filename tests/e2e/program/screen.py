# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads pixels of the X screen named by $DISPLAY through ImageMagick's `import`.

  screen.py wait SECONDS [--ready FILE] X,Y=R,G,B...
      waits until every point shows its colour (within 8 per channel); exit 1 on time-out.
      FILE is created once the first screenshot is taken, so that a caller can start what
      it watches for only once the watch has begun.

One process polls, so that the waits stay short on a busy machine.
"""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ppm  # noqa: E402

TOLERANCE = 8


def screenshot():
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    width, _, pixels = ppm.parse(data)
    return lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])


def point(text):
    return tuple(int(v) for v in text.split(","))


def main(args):
    if args[0] != "wait":
        sys.exit(__doc__)
    seconds, args = float(args[1]), args[2:]
    ready = None
    if args[0] == "--ready":
        ready, args = args[1], args[2:]
    wanted = [(point(a.split("=")[0]), point(a.split("=")[1])) for a in args]
    end = time.monotonic() + seconds
    while True:
        pixel = screenshot()
        if ready:
            open(ready, "w").close()
            ready = None
        seen = [pixel(*where) for where, _ in wanted]
        if all(all(abs(a - b) <= TOLERANCE for a, b in zip(got, colour))
               for got, (_, colour) in zip(seen, wanted)):
            return 0
        if time.monotonic() > end:
            print("seen:", seen, "wanted:", [c for _, c in wanted], file=sys.stderr)
            return 1
        time.sleep(0.05)


sys.exit(main(sys.argv[1:]))

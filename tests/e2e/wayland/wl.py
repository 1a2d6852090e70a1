#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Looks at a sway session: its windows through swaymsg, its pixels through grim.

  wl.py window TITLE PID
      prints "x y width height fullscreen shell border" of the shown window of that title
      and process: the window's own area (sway's title bar and border left out), whether sway
      shows it full screen (1 or 0), its shell ("xdg_shell" for a native Wayland window) and
      who draws its frame ("csd": the program itself, else sway); prints nothing if there is
      none.
  wl.py wait SECONDS X,Y=R,G,B...
      waits until every point of the output shows its colour (within 8 per channel);
      exit 1 on time-out.
"""
import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ppm  # noqa: E402

TOLERANCE = 8


def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)


def window(title, pid):
    tree = json.loads(subprocess.run(["swaymsg", "-r", "-t", "get_tree"], check=True,
                                     capture_output=True, text=True).stdout)
    for node in nodes(tree):
        if node.get("name") == title and node.get("pid") == pid and node.get("visible"):
            outer, inner = node["rect"], node["window_rect"]
            print(outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"],
                  inner["height"], 1 if node.get("fullscreen_mode") else 0, node.get("shell"),
                  node.get("border"))
            return


def screenshot():
    width, _, pixels = ppm.parse(subprocess.run(["grim", "-t", "ppm", "-"], check=True,
                                                capture_output=True).stdout)
    return lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])


def wait(seconds, points):
    wanted = []
    for text in points:
        at, colour = text.split("=")
        wanted.append((tuple(int(v) for v in at.split(",")),
                       tuple(int(v) for v in colour.split(","))))
    end = time.monotonic() + seconds
    while True:
        pixel = screenshot()
        wrong = [(at, colour, pixel(*at)) for at, colour in wanted
                 if any(abs(a - b) > TOLERANCE for a, b in zip(pixel(*at), colour))]
        if not wrong:
            return 0
        if time.monotonic() > end:
            for at, colour, seen in wrong:
                print(f"{at}: {seen}, not {colour}", file=sys.stderr)
            return 1
        time.sleep(0.2)


def main(args):
    if args[0] == "window":
        window(args[1], int(args[2]))
        return 0
    if args[0] == "wait":
        return wait(float(args[1]), args[2:])
    sys.exit(__doc__)


sys.exit(main(sys.argv[1:]))

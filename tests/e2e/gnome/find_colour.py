#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds where a block of one colour shows on the X screen ($DISPLAY).

  find_colour.py R,G,B WIDTH
      Prints "x y" of the first pixel (row by row) that starts WIDTH pixels of exactly that
      colour, and exits 1 when the screen shows none.
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ppm  # noqa: E402


def main():
    colour = bytes(int(v) for v in sys.argv[1].split(","))
    run = colour * int(sys.argv[2])
    shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    width, _, pixels = ppm.parse(shot)
    at = pixels.find(run)
    while at >= 0 and at % 3:
        at = pixels.find(run, at + 1)
    if at < 0:
        sys.exit(1)
    print(at // 3 % width, at // 3 // width)


if __name__ == "__main__":
    main()

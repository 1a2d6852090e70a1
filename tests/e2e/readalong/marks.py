# SPDX-License-Identifier: GPL-3.0-or-later
"""Watches the band that marks what is heard (a word, or a whole line) on the viewer's text
lines.

  marks.py SECONDS LEFT TOP RIGHT BOTTOM

Takes screenshots of the X screen named by $DISPLAY until two of them show the band at
different places within the rectangle; prints each place seen (top row, first and last
column). Exit 1 when that has not happened within SECONDS, or when one screenshot shows
bands on more than one line.
"""
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ppm  # noqa: E402

BAND = (255, 244, 168)
TOLERANCE = 8
LINE_HEIGHT = 20  # the lines are 20 pixels apart


def band_place(left, top, right, bottom):
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                          check=True, capture_output=True).stdout
    width, _, pixels = ppm.parse(data)
    rows, columns = [], []
    for y in range(top, bottom):
        for x in range(left, right):
            i = 3 * (y * width + x)
            if all(abs(pixels[i + c] - BAND[c]) <= TOLERANCE for c in range(3)):
                rows.append(y)
                columns.append(x)
    if not rows:
        return None
    if max(rows) - min(rows) >= LINE_HEIGHT:
        sys.exit(f"bands on more than one line: rows {min(rows)} to {max(rows)}")
    return (min(rows), min(columns), max(columns))


def main(args):
    seconds = float(args[0])
    left, top, right, bottom = (int(v) for v in args[1:5])
    end = time.monotonic() + seconds
    seen = []
    while time.monotonic() < end:
        place = band_place(left, top, right, bottom)
        if place and place not in seen:
            seen.append(place)
            print("band at row %d, columns %d to %d" % place)
            if len(seen) >= 2:
                return
        time.sleep(0.1)
    sys.exit("the band was seen at %d place(s): %s" % (len(seen), seen))


main(sys.argv[1:])

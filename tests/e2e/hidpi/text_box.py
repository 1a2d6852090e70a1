# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the bounding box "left top right bottom" of the pixels of one colour in a PPM file.

  text_box.py FILE.ppm R,G,B

Pixels within 40 per channel count (antialiased letters keep their hue in their middle).
Exit 1 when no pixel has the colour.
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ppm  # noqa: E402

width, height, pixels = ppm.read(sys.argv[1])
colour = [int(v) for v in sys.argv[2].split(",")]
xs, ys = [], []
for y in range(height):
    for x in range(width):
        i = 3 * (y * width + x)
        if all(abs(pixels[i + c] - colour[c]) <= 40 for c in range(3)):
            xs.append(x)
            ys.append(y)
if not xs:
    sys.exit(1)
print(min(xs), min(ys), max(xs), max(ys))

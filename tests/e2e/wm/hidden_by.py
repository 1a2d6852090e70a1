#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tells whether a rectangle of the X screen ($DISPLAY) shows a picture that stands elsewhere.

  hidden_by.py PICTURE LEFT,TOP X,Y,WIDTH,HEIGHT
      PICTURE is shown with its top-left corner at LEFT,TOP. Prints the share of the
      rectangle's pixels that show the picture (within a tolerance that allows for a 16-bit
      screen) and exits 0 when most of them do: whatever should stand in the rectangle is
      hidden under the picture. Exits 1 when the rectangle shows something else.
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ppm  # noqa: E402

TOLERANCE = 12


def ppm_of(command):
    return ppm.parse(subprocess.run(command, check=True, capture_output=True).stdout)


def main():
    left, top = (int(v) for v in sys.argv[2].split(","))
    x0, y0, w, h = (int(v) for v in sys.argv[3].split(","))
    pw, ph, pic = ppm_of(["convert", sys.argv[1], "-depth", "8", "ppm:-"])
    sw, _, scr = ppm_of(["import", "-window", "root", "-depth", "8", "ppm:-"])
    same = total = 0
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            px, py = x - left, y - top
            if not (0 <= px < pw and 0 <= py < ph):
                continue
            total += 1
            a = scr[3 * (y * sw + x):3 * (y * sw + x) + 3]
            b = pic[3 * (py * pw + px):3 * (py * pw + px) + 3]
            same += all(abs(a[i] - b[i]) <= TOLERANCE for i in range(3))
    if total == 0:
        sys.exit("the rectangle lies outside the picture")
    share = same / total
    print(f"{share:.2f}")
    sys.exit(0 if share > 0.5 else 1)


if __name__ == "__main__":
    main()

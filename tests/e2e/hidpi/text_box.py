"""Prints the bounding box "left top right bottom" of the pixels of one colour in a PPM file.

  text_box.py FILE.ppm R,G,B

Pixels within 40 per channel count (antialiased letters keep their hue in their middle).
Exit 1 when no pixel has the colour.
"""
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]


width, height, pixels = read_ppm(sys.argv[1])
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

# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads binary PPM (P6) pictures with 8 bits a channel, as ImageMagick writes them."""


def parse(data):
    """Returns (width, height, pixels) of a P6 picture's bytes; pixels are RGB, row by row."""
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum; blanks and comments between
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


def read(path):
    """Returns (width, height, pixels) of a P6 picture file."""
    with open(path, "rb") as f:
        return parse(f.read())

# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures and sounds for the stories that the end-to-end tests write: a plain 24-bit
Windows bitmap of one colour and a mono 16-bit sine tone in a WAV file."""
import math
import struct
import wave


def write_bmp(path, width, height, rgb):
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def write_wav(path, seconds, frequency):
    """path may be bytes (a name that is not UTF-8, or in a given normal form)."""
    rate = 22050
    with open(path, "wb") as f, wave.open(f, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(
            struct.pack("<h", int(12000 * math.sin(2 * math.pi * frequency * i / rate)))
            for i in range(int(rate * seconds))))

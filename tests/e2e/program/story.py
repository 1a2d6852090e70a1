"""Writes a test story: a story file and the pictures and sounds it names.

  story.py FOLDER NAME TITLE [--png-cover] [--no-pictures] [--silent-first] R,G,B...

One page per colour: an 800 x 600 24-bit BMP of that colour and a short WAV tone. The
story file has Windows line ends. --png-cover gives a cover in PNG (which a story cannot
use); --no-pictures leaves the page pictures out; --silent-first gives page 1 no sound.
"""
import math
import os
import struct
import sys
import wave
import zlib


def write_bmp(path, width, height, rgb):
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def write_png(path, width, height, rgb):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = (b"\0" + bytes(rgb) * width) * height
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8,
                                                                  2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write_wav(path, seconds, frequency):
    rate = 22050
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(
            struct.pack("<h", int(12000 * math.sin(2 * math.pi * frequency * i / rate)))
            for i in range(int(rate * seconds))))


def main(args):
    folder, name, title = args[:3]
    png_cover = "--png-cover" in args
    pictures = "--no-pictures" not in args
    silent_first = "--silent-first" in args
    colours = [tuple(map(int, a.split(","))) for a in args[3:] if not a.startswith("--")]
    stem = os.path.splitext(name)[0]
    os.makedirs(folder, exist_ok=True)
    cover = f"{stem}-cover." + ("png" if png_cover else "bmp")
    (write_png if png_cover else write_bmp)(os.path.join(folder, cover), 80, 80, (250, 250, 0))
    lines = ["[TITLE]", title, "[COMMENT]", f"Histoire d'essai {title}.", "",
             "[PAGECOUNT]", str(len(colours)), "[PICTURE]", cover, ""]
    for n, colour in enumerate(colours, 1):
        picture, sound = f"{stem}-page{n}.bmp", f"{stem}-page{n}.wav"
        if pictures:
            write_bmp(os.path.join(folder, picture), 800, 600, colour)
        if n > 1 or not silent_first:
            write_wav(os.path.join(folder, sound), 0.6, 330 + 110 * n)
        lines += [f"[ITEM_{n}]", picture, sound, "", f"Page {n}", "deuxième ligne", "fin"]
    with open(os.path.join(folder, name), "wb") as f:
        f.write("\r\n".join(lines).encode("cp1252") + b"\r\n")


main(sys.argv[1:])

# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a test story: a story file and the pictures and sounds it names.

  story.py FOLDER NAME TITLE [--png-cover] [--no-pictures] [--silent-first] R,G,B...

One page per colour: an 800 x 600 24-bit BMP of that colour and a short WAV tone. The
story file has Windows line ends. --png-cover gives a cover in PNG (which a story cannot
use); --no-pictures leaves the page pictures out; --silent-first gives page 1 no sound.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from media_files import write_bmp, write_wav  # noqa: E402


def write_png(path, width, height, rgb):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = (b"\0" + bytes(rgb) * width) * height
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8,
                                                                  2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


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

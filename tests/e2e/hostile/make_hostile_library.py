#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a hostile story library into the given folder (the program's own folder).

Folders are searched files first, then sub-folders, in case-blind name order, so the
catalogue meets, in this order:
  a-damaged/damaged.KRN  "Abimee": good cover; its pages are the faults the viewer meets
  b-junk/                binary junk, an empty file, a LF-only story, a PNG cover, a story
                         whose picture and narration are pipes
  c-loop/                "Boucle", with links to itself, to its parent and to the root
  d-deep/ (200 levels)   "Profonde", the last story listed: page 1 is green
  e-pipe/pipe.KRN        a pipe: the search stops there silently
  f-after/after.KRN      "Jamais listee": never listed
"""
import os
import random
import struct
import sys
import zlib

ROOT = sys.argv[1]
GREEN = (30, 200, 60)
BLUE = (40, 60, 200)


def write(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def bmp(width, height, rgb):
    row = bytes([rgb[2], rgb[1], rgb[0]]) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def png(width, height, rgb, claim=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    w, h = claim or (width, height)
    raw = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def story(title, cover, pages):
    lines = ["[TITLE]", title, "[COMMENT]", "Une histoire pour les tests.", ""]
    if cover:
        lines += ["[PICTURE]", cover]
    lines += ["[PAGECOUNT]", str(len(pages)), ""]
    for n, (picture, sound) in enumerate(pages, 1):
        lines += ["[ITEM_%d]" % n, picture, sound, "0", "Page %d" % n, "", ""]
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def fifo(relative):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    os.mkfifo(path)


# The story the program selects at start: each page meets one fault.
write("a-damaged/cover.bmp", bmp(80, 80, BLUE))
write("a-damaged/enormous.png", png(4, 4, BLUE, claim=(1 << 30, 1 << 30)))
whole = png(800, 600, BLUE)
write("a-damaged/truncated.png", whole[:len(whole) // 2])
write("a-damaged/blue.bmp", bmp(800, 600, BLUE))
write("a-damaged/junk.wav", b"RIFF" + bytes(random.Random(1).randrange(256) for _ in range(5000)))
write("a-damaged/not-a-bitmap.bmp", png(800, 600, BLUE))
fifo("a-damaged/pipe.bmp")
write("a-damaged/damaged.KRN", story("Abimee", "cover.bmp", [
    ("enormous.png", ""),          # 1: header claims 2^30 x 2^30
    ("truncated.png", ""),         # 2: cut in the middle
    ("blue.bmp", "junk.wav"),      # 3: good picture, narration that is no sound
    ("pipe.bmp", ""),              # 4: the picture is a pipe
    ("not-a-bitmap.bmp", ""),      # 5: a PNG under a bitmap's name: refused
]))

rng = random.Random(7)
write("b-junk/01-junk.KRN", bytes(rng.randrange(256) for _ in range(200000)))
write("b-junk/02-empty.KRN", b"")
write("b-junk/03-lf-only.KRN", story("Fins LF", "", [("x.bmp", "")]).replace(b"\r\n", b"\n"))
write("b-junk/04-png-cover.png", png(80, 80, BLUE))
write("b-junk/04-png-cover.KRN", story("Couverture PNG", "04-png-cover.png", [("x.bmp", "")]))
fifo("b-junk/pipe-picture.bmp")
fifo("b-junk/pipe-sound.wav")
write("b-junk/05-pipes.KRN", story("Tuyaux", "", [("pipe-picture.bmp", "pipe-sound.wav")]))

write("c-loop/loop.KRN", story("Boucle", "", [("x.bmp", "")]))
os.symlink(".", os.path.join(ROOT, "c-loop/self"))
os.symlink("..", os.path.join(ROOT, "c-loop/up"))
os.symlink(os.path.abspath(ROOT), os.path.join(ROOT, "c-loop/root"))

deep = "d-deep/" + "n/" * 200
write(deep + "green.bmp", bmp(800, 600, GREEN))
write(deep + "deep.KRN", story("Profonde", "", [("green.bmp", "")]))

fifo("e-pipe/pipe.KRN")
write("f-after/after.KRN", story("Jamais listee", "", [("x.bmp", "")]))

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the story packs of the checker's tests into the given folder.

  contes.zip   sub/conte.KRN, a story whose title is empty (line 2), in a sub-folder
  cp850.zip    a story named "Épée.KRN" in code page 850, without the UTF-8 flag
  chiffre.zip  secret.KRN, marked as encrypted
  bombe.zip    gros.KRN, 65 MiB of blank lines once unpacked, a few kilobytes packed
  casse.zip    no archive at all
  livre.zip    sub/livre.KRN, whose cover and page picture are in sub/images/ (named with
               '\\' and, for the page, another letter case), and whose narration climbs out
               of the pack ("..\\..\\page.wav": the pack's root, where there is none)
"""
import os
import struct
import sys
import zipfile
import zlib

ROOT = sys.argv[1]
BOOK = (b"[TITLE]\r\nLe livre\r\n[COMMENT]\r\nUn livre.\r\n\r\n[PICTURE]\r\nimages\\couv.bmp\r\n"
        b"[PAGECOUNT]\r\n1\r\n\r\n[ITEM_1]\r\nimages\\Page.PNG\r\n..\\..\\page.wav\r\n0\r\n"
        b"Il \xe9tait une fois\r\nun livre\r\ndans une archive.\r\n")
STORY = b"[TITLE]\r\n\r\n[COMMENT]\r\nUne histoire.\r\n\r\n[PAGECOUNT]\r\n1\r\n"


def bmp(width, height):
    row = b"\xc8\xdc\xff" * width
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def png(width, height):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + b"\xc8\xdc\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def pack(name, entries, patch=None):
    path = os.path.join(ROOT, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for entry, data in entries:
            z.writestr(entry, data)
    if patch:
        with open(path, "rb") as f:
            data = bytearray(f.read())
        patch(data)
        with open(path, "wb") as f:
            f.write(data)


def rename(old, new):
    def patch(data):
        data[:] = data.replace(old, new)
    return patch


# Bit 0 of the general-purpose flags, in the local header and in the central directory.
def encrypt(data):
    for signature, offset in ((b"PK\x03\x04", 6), (b"PK\x01\x02", 8)):
        at = data.find(signature)
        flags = struct.unpack_from("<H", data, at + offset)[0]
        struct.pack_into("<H", data, at + offset, flags | 1)


pack("livre.zip", [("sub/livre.KRN", BOOK), ("sub/images/couv.bmp", bmp(80, 80)),
                   ("sub/images/page.png", png(800, 600))])
pack("contes.zip", [("sub/conte.KRN", STORY)])
pack("cp850.zip", [("Apee.KRN", STORY)], rename(b"Apee.KRN", b"\x90p\x82e.KRN"))
pack("chiffre.zip", [("secret.KRN", STORY)], encrypt)
pack("bombe.zip", [("gros.KRN", b"\r\n" * (65 << 19))])
with open(os.path.join(ROOT, "casse.zip"), "wb") as f:
    f.write(b"PK\x03\x04 ce n'est pas une archive")

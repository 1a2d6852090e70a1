"""Writes a French story folder as it arrives on Linux from Windows.

  make_story.py FOLDER COVER_R,G,B PAGE_R,G,B

The story file is Windows-1252 and names its files the Windows way: '\\' as separator,
letter case of its own, accented letters as Windows-1252 bytes. The files themselves carry
UTF-8 names, as a copy from a USB stick, a zip or a Mac leaves them: precomposed (NFC) or
decomposed (NFD). One page, with its picture and a narration tone.
"""
import math
import os
import struct
import sys
import unicodedata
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
    rate = 22050
    with open(path, "wb") as f, wave.open(f, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(
            struct.pack("<h", int(12000 * math.sin(2 * math.pi * frequency * i / rate)))
            for i in range(int(rate * seconds))))


def on_disk(folder, *names, form="NFC"):
    """The path (bytes) of names below folder, each name in UTF-8 of the given normal form."""
    start = folder if isinstance(folder, bytes) else os.fsencode(folder)
    path = os.path.join(start, *(unicodedata.normalize(form, n).encode() for n in names))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def colour(text):
    return tuple(int(v) for v in text.split(","))


def main(folder, cover, page):
    story = on_disk(folder, "Forêt enchantée", "Forêt.KRN")
    root = os.path.dirname(story)
    write_bmp(on_disk(root, "Écureuil.bmp", form="NFD"), 80, 80, colour(cover))
    write_bmp(on_disk(root, "images", "été", "Page1.bmp"), 800, 600, colour(page))
    write_wav(on_disk(root, "sons", "Chêne.wav", form="NFD"), 1.5, 440)
    lines = ["[TITLE]", "La forêt enchantée", "[COMMENT]", "Un écureuil, un chêne et l'été.", "",
             "[PICTURE]", "écureuil.bmp", "[PAGECOUNT]", "1", "",
             "[ITEM_1]", "IMAGES\\ÉTÉ\\page1.bmp", "Sons\\CHÊNE.WAV", "0",
             "Il était une fois", "un écureuil", "dans un chêne."]
    with open(story, "wb") as f:
        f.write("\r\n".join(lines).encode("cp1252") + b"\r\n")


main(*sys.argv[1:])

# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a French story folder as it arrives on Linux from Windows.

  make_story.py FOLDER COVER_R,G,B PAGE_R,G,B

The story file is Windows-1252 and names its files the Windows way: '\\' as separator,
letter case of its own, accented letters as Windows-1252 bytes. The files themselves carry
UTF-8 names, as a copy from a USB stick, a zip or a Mac leaves them: precomposed (NFC) or
decomposed (NFD). One page, with its picture and a narration tone.
"""
import os
import sys
import unicodedata

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from media_files import write_bmp, write_wav  # noqa: E402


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

# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a story of two dark pages: page 1 says nothing and has no narration, page 2 has
three lines of text.

  story.py FOLDER [--lignes]

Page 2 has no narration, or with --lignes a 5 s narration whose reserved line says that its
lines end at 1.5, 3 and 4.5 s.
"""
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from media_files import write_bmp, write_wav  # noqa: E402

PAGE = (20, 20, 60)
# Long enough to be heard for several seconds, so that a busy machine still sees two words.
LINES = ["Le petit renard roux traverse lentement la grande forêt endormie,",
         "sans faire le moindre bruit, jusqu'à la rivière où dorment",
         "les canards, les hérons et la vieille tortue du village."]


def main(folder, lignes):
    os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(folder, "voix-cover.bmp"), 80, 80, (250, 250, 0))
    lines = ["[TITLE]", "La voix", "[COMMENT]", "Une page lue par la voix.", "",
             "[PAGECOUNT]", "2", "[PICTURE]", "voix-cover.bmp", ""]
    for n in (1, 2):
        picture = f"voix-page{n}.bmp"
        write_bmp(os.path.join(folder, picture), 800, 600, PAGE)
        sound, reserved, text = "", "", ["", "", ""]
        if n == 2:
            text = LINES
            if lignes:
                sound, reserved = "voix-page2.wav", "lignes=1.5;3;4.5"
                write_wav(os.path.join(folder, sound), 5.0, 440)
        lines += [f"[ITEM_{n}]", picture, sound, reserved] + text
    with open(os.path.join(folder, "voix.KRN"), "wb") as f:
        f.write("\r\n".join(lines).encode("cp1252") + b"\r\n")


main(sys.argv[1], "--lignes" in sys.argv[2:])

# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the program's accessible tree over AT-SPI and checks what a screen reader is told.

  read_names.py PID

Checks the main window, opens the viewer with the accessible action of "Lecture", checks the
viewer's controls and the text of its lines, turns a page with the Right key and checks that
the lines read the new page. Every wait is bounded. Exit 1 with a message on the first fault.
"""
import os
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from atspi_tree import application, descendants, fail, wait_for  # noqa: E402

PID = int(sys.argv[1])


def named(root, name):
    return [n for n in descendants(root) if n.name == name]


def one(root, name, role=None):
    found = named(root, name)
    if len(found) != 1:
        fail(f"expected one control named {name!r}, found {len(found)}")
    node = found[0]
    if role is not None and node.getRole() != role:
        fail(f"{name!r} is a {node.getRoleName()}, expected {role}")
    if len(node.description) < 10:
        fail(f"{name!r} has no real description: {node.description!r}")
    return node


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def top_window(app, name):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == name and window.getState().contains(
                pyatspi.STATE_SHOWING):
            return window
    return None


app = wait_for("the program on the accessibility bus", lambda: application(PID))
main = wait_for("the main window KORINDA", lambda: top_window(app, "KORINDA"))

# --- Main window
# Qt names a non-editable combo box by its current entry on this platform (its own name shows
# only while it is empty); its description says what it is.
combos = [n for n in descendants(main) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
if len(combos) != 1:
    fail(f"expected one combo box, found {len(combos)}")
titles = combos[0]
if titles.description != "Choisir l'histoire à lire":
    fail(f"the title list's description is {titles.description!r}")
if titles.name != "Le chat et la lune":
    fail(f"the title list reads {titles.name!r}")
listed = wait_for("the sample titles in the list", lambda: [
    n.name for n in descendants(titles) if n.getRole() == pyatspi.ROLE_LIST_ITEM] or None)
if listed[:1] != ["Le chat et la lune"] or len(listed) != 3:
    fail(f"the list holds {listed}")
memo = one(main, "Description de l'histoire", pyatspi.ROLE_TEXT)
if "Minou" not in text_of(memo):
    fail(f"the description reads {text_of(memo)!r}")
one(main, "Couverture")
one(main, "Cadre de la couverture")
link = one(main, "Site web de l'auteur", pyatspi.ROLE_PUSH_BUTTON)
if "vostrel.example" not in link.description:
    fail(f"the link button's description is {link.description!r}")
for name in ("Quitter", "Aide", "À propos"):
    one(main, name, pyatspi.ROLE_PUSH_BUTTON)
lecture = one(main, "Lecture", pyatspi.ROLE_PUSH_BUTTON)
print("main window: ok", listed)

# --- Viewer, opened as a screen reader user would: the button's own action.
actions = lecture.queryAction()
press = [i for i in range(actions.nActions) if actions.getName(i).lower() in ("press", "click")]
if not press:
    fail("Lecture offers no press action")
actions.doAction(press[0])
viewer = wait_for("the viewer window Histoire", lambda: top_window(app, "Histoire"))
for name in ("Image précédente", "Image suivante", "Quitter l'histoire", "Page"):
    one(viewer, name)

PAGES = {
    1: ["Il était une fois Minou, un petit chat gris.",
        "Chaque soir, il regardait la lune briller.",
        "« Comme elle est belle ! Je voudrais la toucher. »"],
    2: ["Minou grimpa tout en haut du toit.",
        "Il tendit sa petite patte vers le ciel...",
        "Mais la lune était encore bien trop haute."],
}


def lines_read():
    lines = []
    for n in (1, 2, 3):
        node = one(viewer, f"Ligne de texte {n}", pyatspi.ROLE_LABEL)
        lines.append(text_of(node))
    return lines


def shows_page(number):
    return lines_read() == PAGES[number]


wait_for("the lines reading page 1", lambda: shows_page(1))
print("viewer page 1: ok")

# The Right key turns the page; the lines then read page 2.
window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form2$"],
                        capture_output=True, text=True).stdout.split()
if not window:
    fail("no viewer window on the X screen")
subprocess.run(["xdotool", "windowfocus", window[0]], check=True)
subprocess.run(["xdotool", "key", "Right"], check=True)
wait_for(f"the lines reading page 2 (they read {lines_read()})", lambda: shows_page(2))
print("viewer page 2: ok")

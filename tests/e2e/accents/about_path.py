# SPDX-License-Identifier: GPL-3.0-or-later
"""Opens the About box of the running program over AT-SPI and checks the path it shows.

  about_path.py PID PATH

Presses "À propos" with its accessible action and waits (bounded) for a text that reads
exactly PATH, as a screen reader would read it. Exit 1 with a message otherwise.
"""
import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from atspi_tree import application, descendants, fail, wait_for  # noqa: E402

PID, EXPECTED = int(sys.argv[1]), sys.argv[2]


def texts(app):
    return [n.name for n in descendants(app)]


app = wait_for("the program on the accessibility bus", lambda: application(PID))
button = wait_for("the button À propos", lambda: [
    n for n in descendants(app) if n.name == "À propos" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON])
actions = button[0].queryAction()
press = [i for i in range(actions.nActions) if actions.getName(i).lower() in ("press", "click")]
if not press:
    fail("À propos offers no press action")
actions.doAction(press[0])
seen = []


def shows_path():
    seen[:] = texts(app)
    return EXPECTED in seen


if not wait_for("the About box", lambda: any("KORINDA" in t for t in texts(app)) or None):
    fail("no About box")
end = time.monotonic() + 10
while not shows_path():
    if time.monotonic() > end:
        fail(f"the About box does not show {EXPECTED!r}; its texts: {seen!r}")
    time.sleep(0.2)
print("About box shows", EXPECTED)

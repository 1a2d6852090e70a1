# SPDX-License-Identifier: GPL-3.0-or-later
"""What the end-to-end scripts that read the program's accessible tree (AT-SPI) share: a
bounded wait, the program's application node, and a walk of a node's descendants."""
import sys
import time

import pyatspi


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(what, probe, seconds=30):
    """The first true result of probe(), tried every 0.2 s; fails after seconds."""
    end = time.monotonic() + seconds
    while True:
        try:
            result = probe()
        except Exception as error:  # the tree changes under us while windows come and go
            result, last = None, error
        else:
            last = None
        if result:
            return result
        if time.monotonic() > end:
            fail(f"{what} (after {seconds} s{', ' + repr(last) if last else ''})")
        time.sleep(0.2)


def application(pid):
    """The application node of process pid on the accessibility bus, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)

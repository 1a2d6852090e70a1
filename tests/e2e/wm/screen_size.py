#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Changes the size of an Xvfb screen, as a change of resolution would.

Xvfb's one output offers only the mode it started with, and a mode that a client creates goes
away with that client, the screen returning to its first size: so the mode is created, given
to the output, set on the output's controller and the screen resized to it over one
connection, which is then held open. "changed" is printed once the new size is in place; the
screen keeps it until this script is stopped (any signal), and then goes back.

Usage: screen_size.py WIDTHxHEIGHT   (on $DISPLAY; not larger than the size Xvfb started with)
"""
import ctypes
import ctypes.util
import signal
import sys

X = ctypes.CDLL(ctypes.util.find_library("X11"))
XRR = ctypes.CDLL(ctypes.util.find_library("Xrandr"))

XID = ctypes.c_ulong


class ModeInfo(ctypes.Structure):
    _fields_ = [("id", XID), ("width", ctypes.c_uint), ("height", ctypes.c_uint),
                ("dotClock", ctypes.c_ulong), ("hSyncStart", ctypes.c_uint),
                ("hSyncEnd", ctypes.c_uint), ("hTotal", ctypes.c_uint), ("hSkew", ctypes.c_uint),
                ("vSyncStart", ctypes.c_uint), ("vSyncEnd", ctypes.c_uint),
                ("vTotal", ctypes.c_uint), ("name", ctypes.c_char_p),
                ("nameLength", ctypes.c_uint), ("modeFlags", ctypes.c_ulong)]


class ScreenResources(ctypes.Structure):
    _fields_ = [("timestamp", ctypes.c_ulong), ("configTimestamp", ctypes.c_ulong),
                ("ncrtc", ctypes.c_int), ("crtcs", ctypes.POINTER(XID)),
                ("noutput", ctypes.c_int), ("outputs", ctypes.POINTER(XID)),
                ("nmode", ctypes.c_int), ("modes", ctypes.POINTER(ModeInfo))]


X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = XID
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XDisplayWidthMM.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XDisplayHeightMM.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
XRR.XRRGetScreenResources.restype = ctypes.POINTER(ScreenResources)
XRR.XRRGetScreenResources.argtypes = [ctypes.c_void_p, XID]
XRR.XRRCreateMode.restype = XID
XRR.XRRCreateMode.argtypes = [ctypes.c_void_p, XID, ctypes.POINTER(ModeInfo)]
XRR.XRRAddOutputMode.argtypes = [ctypes.c_void_p, XID, XID]
XRR.XRRSetCrtcConfig.argtypes = [ctypes.c_void_p, ctypes.POINTER(ScreenResources), XID,
                                 ctypes.c_ulong, ctypes.c_int, ctypes.c_int, XID,
                                 ctypes.c_ushort, ctypes.POINTER(XID), ctypes.c_int]
XRR.XRRSetScreenSize.argtypes = [ctypes.c_void_p, XID, ctypes.c_int, ctypes.c_int,
                                 ctypes.c_int, ctypes.c_int]

CURRENT_TIME = 0
RR_ROTATE_0 = 1
RR_SUCCESS = 0


def main():
    width, height = (int(n) for n in sys.argv[1].split("x"))
    display = X.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    root = X.XDefaultRootWindow(display)
    resources = XRR.XRRGetScreenResources(display, root).contents
    if resources.ncrtc < 1 or resources.noutput < 1:
        sys.exit("the screen has no output to change")
    mode_id = None
    for i in range(resources.nmode):
        mode = resources.modes[i]
        if mode.width == width and mode.height == height:
            mode_id = mode.id
    if mode_id is None:
        name = f"{width}x{height}".encode()
        info = ModeInfo(0, width, height, 60 * width * height, width, width, width, 0,
                        height, height, height, name, len(name), 0)
        mode_id = XRR.XRRCreateMode(display, root, ctypes.byref(info))
        XRR.XRRAddOutputMode(display, resources.outputs[0], mode_id)
        resources = XRR.XRRGetScreenResources(display, root).contents
    # Growing needs the larger screen before the output can show it; shrinking, the smaller
    # output before the screen can shrink.
    mm = (X.XDisplayWidthMM(display, 0), X.XDisplayHeightMM(display, 0))
    current = (X.XDisplayWidth(display, 0), X.XDisplayHeight(display, 0))
    XRR.XRRSetScreenSize(display, root, max(width, current[0]), max(height, current[1]),
                         mm[0], mm[1])
    output = XID(resources.outputs[0])
    status = XRR.XRRSetCrtcConfig(display, ctypes.byref(resources), resources.crtcs[0],
                                  CURRENT_TIME, 0, 0, mode_id, RR_ROTATE_0,
                                  ctypes.byref(output), 1)
    if status != RR_SUCCESS:
        sys.exit(f"the output refused {width}x{height} (status {status})")
    XRR.XRRSetScreenSize(display, root, width, height, mm[0], mm[1])
    X.XSync(display, 0)
    print("changed", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    signal.pause()


if __name__ == "__main__":
    main()

#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: run-under-xvfb.sh WIDTHxHEIGHTxDEPTH program
# Starts a private Xvfb with a black root window on a free display, runs the program against
# it with the screen's measures as arguments, and stops the server whatever happens.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xsession.sh"
screen=$1
program=$2
IFS=x read -r width height depth <<<"$screen"

start_xvfb "$screen" -br
QT_QPA_PLATFORM=xcb "$program" "$width" "$height" "$depth"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots that software centres show (the AppStream file names them by their
# address on the maker's web site, where they are published): the main window listing the
# sample stories, and a page of "Le chat et la lune" in the viewer, on a 1024 x 768 screen.
# Writes packaging/screenshots/liste.png and page.png, which are committed; run this again
# only when the windows change. Needs Xvfb, xdotool and ImageMagick.
# Argument: the built program (build/bin/korinda), with the sample stories beside it.
WORK_PREFIX=korinda-screenshots
source "$(dirname "$0")/../tests/e2e/lib/xsession.sh"
PROGRAM=${1:?usage: take-screenshots.sh build/bin/korinda}
OUT=$(cd "$(dirname "$0")" && pwd)/screenshots
mkdir -p "$OUT" "$WORK/home"

start_xvfb 1024x768x24 -dpi 96
run_logged korinda HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" "$PROGRAM"
main=$(wait_window KORINDA 60 "$LAST_PID")
sleep 1  # the splash has gone; let the window settle before the picture is taken
import -window "$main" "$OUT/liste.png"
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 390)) $((Y + 127)) click 1  # Lecture
viewer=$(wait_window Form2 20)
sleep 2  # page 1 shows at once; its narration starts
import -window root "$OUT/page.png"
xdotool windowfocus "$viewer"
xdotool key Escape
echo "$OUT/liste.png $OUT/page.png"

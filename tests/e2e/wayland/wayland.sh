#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a native Wayland client under a headless compositor (sway), as in the
# default session of current desktops. One run, one 1024 x 768 output:
#
# | check                                                                                  |
# |----------------------------------------------------------------------------------------|
# | the program starts as a Wayland client (no X server anywhere)                          |
# | the splash is centred, with no frame                                                   |
# | the main window shows, framed by sway, and the story's cover (stories found)           |
# | Tab to "Lecture" and Enter open the viewer full screen, page 1 at the centre           |
# | Right turns the page                                                                   |
# | at 800 x 600 the viewer shrinks, the page and its controls follow; and back            |
# | Escape leaves the story and the main window is back                                    |
# | a second copy ends at once with exit code 0                                            |
# | Tab to "Quitter" and Space end the program with exit code 0                            |
#
# Arguments: the built program.
source "$(dirname "$0")/../lib/xsession.sh"
source "$(dirname "$0")/../lib/wayland.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
PROGRAM_BUILT=$1
FAIL_LOG_LINES=+1
P1=200,30,30
P2=30,160,40
install_program
python3 "$HERE/../program/story.py" "$PROG/stories" couleurs.KRN "Trois couleurs" \
  --silent-first "$P1" "$P2" "$P1" || fail "cannot write the story"
start_sway 1024x768
# wl.py and the picture reader it takes from ../lib, in the same layout.
session_copy wayland "$HERE/wl.py"
session_copy lib "$HERE/../lib/ppm.py"
WL=$WL_TOOLS/wayland/wl.py

# Waits (bounded) for the shown window of that title and process; its place, full-screen
# flag and shell are left in WIN (see wl.py).
wait_wl_window() {  # title pid seconds
  local end
  end=$(deadline "$3")
  for (( ; ; )); do
    WIN=$(as_user python3 "$WL" window "$1" "$2")
    [ -n "$WIN" ] && return 0
    alive "$2" || fail "the program ended before its window \"$1\" showed"
    before "$end" || fail "no window \"$1\" after $3 s"
    sleep 0.2
  done
}
wait_no_wl_window() {  # title pid seconds
  local end
  end=$(deadline "$3")
  while [ -n "$(as_user python3 "$WL" window "$1" "$2")" ]; do
    before "$end" || fail "window \"$1\" still shown after $3 s"
    sleep 0.2
  done
}
wait_pixels() {  # seconds what "x,y=r,g,b"...
  local seconds=$1 what=$2
  shift 2
  as_user python3 "$WL" wait "$seconds" "$@" 2>>"$WORK/pixels.log" ||
    fail "the screen never showed $what"
}
# Keys through a new virtual keyboard, after a pause that lets the window bind it.
keys() { as_user wtype -s 800 "$@" || fail "wtype failed"; }
# The whole page and its black margins, the page's corner at 112, 84.
whole_page() {  # colour
  echo "112,84=$1" "911,683=$1" "512,384=$1" "5,5=0,0,0" "111,83=0,0,0" "912,684=0,0,0" \
    "1018,762=0,0,0"
}

run_in_session korinda "$PROG/korinda"
program=$LAST_PID
# The splash, named after the program, is shown for more than two seconds.
wait_wl_window korinda "$program" 30
[ "$(cut -d' ' -f1-5 <<<"$WIN")" = "112 84 800 600 0" ] || fail "the splash stands at $WIN"
wait_wl_window KORINDA "$program" 60
read -r mx my mw mh _ shell border <<<"$WIN"
[ "$shell" = xdg_shell ] || fail "the main window is not a Wayland window ($shell)"
# sway's title bar has no minimise or maximise button; Qt's own frame would have both.
[ "$border" != csd ] || fail "the main window draws its own frame"
[ "$mw $mh" = "442 215" ] || fail "the main window is $mw x $mh"
# The yellow 80 x 80 cover of the one story found, in its frame at 350, 12.
wait_pixels 20 "the story's cover" "$((mx + 360)),$((my + 22))=250,250,0" \
  "$((mx + 425)),$((my + 87))=250,250,0"

# The focus starts on "Quitter"; five steps on is "Lecture".
keys -k Tab -k Tab -k Tab -k Tab -k Tab -k Return
wait_wl_window Form2 "$program" 20
read -r vx vy vw vh full _ <<<"$WIN"
[ "$vx $vy $vw $vh $full" = "0 0 1024 768 1" ] ||
  fail "the viewer is not full screen: $vx $vy $vw $vh, full screen $full"
# shellcheck disable=SC2046
wait_pixels 20 "page 1 at the centre" $(whole_page "$P1")

keys -k Right
# shellcheck disable=SC2046
wait_pixels 20 "page 2" $(whole_page "$P2")

# A new resolution while the story is shown: the viewer follows the output and lays the page
# out again, and again when the output is back at its first size.
as_user swaymsg output HEADLESS-1 resolution 800x600 >/dev/null || fail "swaymsg output failed"
wait_wl_size() {  # "x y width height fullscreen"
  local end
  end=$(deadline 20)
  until wait_wl_window Form2 "$program" 5 && [ "$(cut -d' ' -f1-5 <<<"$WIN")" = "$1" ]; do
    before "$end" || fail "the viewer stands at $WIN, not $1"
    sleep 0.2
  done
}
wait_wl_size "0 0 800 600 1"
wait_pixels 20 "page 2 at 800 x 600" "0,0=$P2" "799,599=$P2" "400,300=$P2" "779,566=30,90,220" \
  "19,568=30,90,220" "19,539=80,80,80"
as_user swaymsg output HEADLESS-1 resolution 1024x768 >/dev/null || fail "swaymsg output failed"
wait_wl_size "0 0 1024 768 1"
# shellcheck disable=SC2046
wait_pixels 20 "page 2 centred again" $(whole_page "$P2") "131,652=30,90,220" "891,650=30,90,220"

keys -k Escape
wait_no_wl_window Form2 "$program" 15
wait_wl_window KORINDA "$program" 5

run_in_session second "$PROG/korinda"
wait_exit "$LAST_PID" 20
[ "$EXIT_CODE" -eq 0 ] || fail "the second copy ended with exit code $EXIT_CODE"
alive "$program" || fail "the first copy ended"

# Leaving the story put the focus back on "Lecture"; the next step wraps round to "Quitter".
keys -k Tab -k space
wait_exit "$program" 20
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Quitter"
echo "PASS"

#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on X11 under a stacking window manager (openbox) with a panel (tint2) along
# the bottom edge, as on a usual desktop. One run, two screens:
#
# | screen            | check                                                              |
# |-------------------|--------------------------------------------------------------------|
# | 16 bits (refused) | the information box and its caption show above the splash          |
# |                   | OK ends the program with exit code 0                               |
# | 24 bits, 1024x768 | the viewer covers the whole screen, the panel's place included     |
# |                   | Right turns the page                                               |
# |                   | at 800 x 600 the window shrinks, the page and every control follow |
# |                   | back at 1024 x 768 the page is centred again, controls on it       |
# |                   | after Escape the main window has the keyboard focus again          |
# |                   | "Quitter" ends the program with exit code 0                        |
#
# Arguments: the built program, the splash picture.
source "$(dirname "$0")/../program/lib.sh"
source "$(dirname "$0")/../lib/wm.sh"
HERE=$(dirname "$0")
SPLASH=$2
install_program

# ---- A refused display: the message must not hide under the splash, which stays on top.
start_screen 16
start_window_manager
run_program refused
refused=$LAST_PID
box=$(wait_window Information 30 "$refused")
[ "$(visible_windows_of "$refused" | wc -l)" -eq 2 ] || fail "expected the splash and the box"
read -r bx by bw bh < <(window_rect "$box")
caption=$(xprop -id "$box" _NET_FRAME_EXTENTS | awk -F'[=,]' '{ print $4 + 0 }')
[ "${caption:-0}" -gt 0 ] || fail "the window manager gave the box no caption"
# The splash stands at 112, 84; what the screen shows of the box and of its caption must
# not be the splash picture.
end=$(deadline 20)
until ! python3 "$HERE/hidden_by.py" "$SPLASH" 112,84 "$bx,$by,$bw,$bh" >/dev/null &&
  ! python3 "$HERE/hidden_by.py" "$SPLASH" 112,84 "$bx,$((by - caption)),$bw,$caption" >/dev/null; do
  before "$end" || fail "the information box is hidden under the splash"
  sleep 0.3
done
end=$(deadline 15)
while alive "$refused"; do
  before "$end" || fail "the program still runs after OK"
  xdotool windowactivate "$box" 2>/dev/null
  xdotool key Return
  sleep 0.3
done
wait_exit "$refused" 1
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after the display refusal"
# That server stays until the end; the next one takes another display.
STARTED+=("$XVFB_PID")

# ---- A good display with a panel, whose size then changes while a story is shown.
P1=200,30,30
P2=30,160,40
python3 "$HERE/../program/story.py" "$PROG/stories" couleurs.KRN "Trois couleurs" \
  --silent-first "$P1" "$P2" "$P1" || fail "cannot write the story"
start_screen 24
start_window_manager
start_panel
# shellcheck disable=SC2046
wait_screen 20 "the panel" "512,760=$PANEL_RGB"
# A page with the picture's corner at x, y, and its controls: the arrows and the key (blue
# and grey pixels of their icons; page 1 has no "previous" arrow).
page_at() {  # x y colour
  local x=$1 y=$2
  echo "$x,$y=$3" "$((x + 799)),$((y + 599))=$3" "$((x + 400)),$((y + 300))=$3" \
    "$((x + 779)),$((y + 566))=30,90,220" "$((x + 19)),$((y + 539))=80,80,80"
}
controls_at() {  # x y colour
  page_at "$@"
  echo "$(($1 + 19)),$(($2 + 568))=30,90,220"
}
# Black all round the page, the panel's strip along the bottom edge included.
margins_1024() { echo "5,5=0,0,0" "111,83=0,0,0" "20,760=0,0,0" "512,760=0,0,0" "1000,767=0,0,0"; }
wait_rect() {  # id "x y width height" what
  local end
  end=$(deadline 20)
  until [ "$(window_rect "$1")" = "$2" ]; do
    before "$end" || fail "$3: the window stands at $(window_rect "$1"), not $2"
    sleep 0.1
  done
}

run_program desktop
program=$LAST_PID
main=$(wait_window KORINDA 40 "$program")
read -r mx my _ _ < <(window_rect "$main")
click $((mx + 390)) $((my + 127))
viewer=$(wait_window Form2 20 "$program")
wait_rect "$viewer" "0 0 1024 768" "full screen"
xprop -id "$viewer" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
  fail "the viewer is not in the full-screen state"
# shellcheck disable=SC2046
wait_screen 20 "page 1 over the whole screen" $(page_at 112 84 "$P1") $(margins_1024)

xdotool windowactivate "$viewer" 2>/dev/null
xdotool key Right
# shellcheck disable=SC2046
wait_screen 20 "page 2" $(controls_at 112 84 "$P2") $(margins_1024)

# Each change holds until the next one has been made (see screen_size.py).
resize_screen() {  # WIDTHxHEIGHT
  local end
  python3 "$HERE/screen_size.py" "$1" >"$WORK/resize-$1.out" 2>>"$WORK/resize.log" &
  RESIZER=$!
  STARTED+=("$RESIZER")
  end=$(deadline 20)
  until grep -q changed "$WORK/resize-$1.out"; do
    alive "$RESIZER" || fail "the screen size could not be changed to $1"
    before "$end" || fail "the screen size does not change to $1"
    sleep 0.1
  done
}
resize_screen 800x600
smaller=$RESIZER
wait_rect "$viewer" "0 0 800 600" "at 800 x 600"
# shellcheck disable=SC2046
wait_screen 20 "page 2 and its controls at 800 x 600" $(controls_at 0 0 "$P2")

resize_screen 1024x768
kill "$smaller"
wait_rect "$viewer" "0 0 1024 768" "back at 1024 x 768"
# shellcheck disable=SC2046
wait_screen 20 "page 2 centred again" $(controls_at 112 84 "$P2") $(margins_1024)

xdotool windowactivate "$viewer" 2>/dev/null
xdotool key Escape
wait_no_window Form2 15
end=$(deadline 15)
until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ]; do
  before "$end" || fail "the main window did not get the keyboard focus back"
  sleep 0.1
done

click $((mx + 312)) $((my + 188))
wait_exit "$program" 15
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Quitter"
echo "PASS"

#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A hostile story library beside the program (make_hostile_library.py): pipes named like
# story files, pictures and sounds, binary junk, empty and LF-only story files, a PNG cover,
# pictures with enormous or truncated headers, narration that is no sound, a folder tree 200
# levels deep and link loops. The program starts, lists the stories met before the pipe that
# ends the search, shows its error report for each bad page and goes on, and ends with exit
# code 0 from "Quitter". It never crashes or hangs.
# Argument: the built program.
source "$(dirname "$0")/session.sh"

GREEN=30,200,60
BLUE=40,60,200
CENTRE=(512 300)

start_xvfb 1024x768x24
install_program
python3 "$(dirname "$0")/make_hostile_library.py" "$PROG" || fail "cannot write the library"

run_program hostile
PID=$LAST_PID
wait_main_window "$PID" 120

# Waits for the error report over the viewer, checks the program is still there, and
# dismisses the report with Return.
expect_error_report() {  # what
  local box
  box=$(wait_window KORINDA 30 "" "$MAIN") || exit 1
  alive "$PID" || fail "the program ended at $1"
  key_to "$box" Return
  wait_window_gone "$box" 15
}

# "Lecture" is the last control in keyboard order: one step back from "Quitter".
key_to "$MAIN" shift+Tab space
VIEWER=$(wait_window Form2 30) || exit 1
expect_error_report "page 1 (a picture whose header claims 2^30 x 2^30)"
key_to "$VIEWER" Right
expect_error_report "page 2 (a truncated PNG)"
key_to "$VIEWER" Right
expect_error_report "page 3 (narration that is no sound)"
wait_pixel "${CENTRE[@]}" "$BLUE" 20 "page 3's picture"
# Page 4's picture is a pipe: it counts as missing, and page 5's is a PNG named .bmp. A
# turn asked for while a transition runs is refused, so Right is pressed again until the
# report comes; page 5 is the last one, where Right does nothing else.
key_to "$VIEWER" Right
end=$(deadline 60)
until box=$(xdotool search --onlyvisible --name '^KORINDA$' 2>/dev/null | grep -vx "$MAIN" | head -n1) &&
  [ -n "$box" ]; do
  before "$end" || fail "no error report for page 5 (a PNG named like a bitmap)"
  alive "$PID" || fail "the program ended at page 4 or 5"
  sleep 2
  key_to "$VIEWER" Right
done
key_to "$box" Return
wait_window_gone "$box" 15
key_to "$VIEWER" Escape
wait_window_gone "$VIEWER" 15

# The last title listed is the story at the bottom of the 200-level tree: what comes after
# the pipe "e-pipe/pipe.KRN" is not listed. Back from the viewer the focus is on "Lecture";
# Tab goes round: Quitter, Aide..., A propos de..., the title list.
key_to "$MAIN" Tab Tab Tab Tab End
sleep 1
key_to "$MAIN" shift+Tab shift+Tab shift+Tab shift+Tab space
VIEWER=$(wait_window Form2 30) || exit 1
wait_pixel "${CENTRE[@]}" "$GREEN" 30 "the deep story's green page"
key_to "$VIEWER" Escape
wait_window_gone "$VIEWER" 15

alive "$PID" || fail "the program ended before Quitter"
quit_and_check "$PID" Tab
echo "hostile library: passed"

#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up on a good display (1024 x 768, 24 bits): the splash picture centred over the
# desktop, a second copy refused silently meanwhile, then the main window alone; Quitter ends
# the program with exit code 0, a later copy starts normally and SIGTERM ends it.
# Arguments: the built program, the splash picture.
source "$(dirname "$0")/lib.sh"
SPLASH=$2

start_screen 24
install_program

# During its pause the splash shows its whole picture at natural size at 112, 84, with the
# black desktop around it. It shows for a few seconds only: the watch begins first.
watch_screen 40 \
  "112,84=$(picture_pixel "$SPLASH" 0 0)" \
  "911,683=$(picture_pixel "$SPLASH" 799 599)" \
  "512,384=$(picture_pixel "$SPLASH" 400 300)" \
  "700,200=$(picture_pixel "$SPLASH" 588 116)" \
  "111,83=0,0,0" "912,684=0,0,0"
run_program first
first=$LAST_PID
watch_result "the splash picture"

# A second copy, started while the first runs, ends at once without a window.
run_program second
second=$LAST_PID
end=$(deadline 20)
while alive "$second"; do
  [ -z "$(visible_windows_of "$second")" ] || fail "the refused copy showed a window"
  before "$end" || fail "the second copy is still running"
  sleep 0.02
done
wait "$second"
rc=$?
[ "$rc" -eq 0 ] || fail "the refused copy ended with exit code $rc"
alive "$first" || fail "the first copy ended"

# The main window, centred, and the splash gone before it was shown.
main=$(wait_window KORINDA 30)
geometry=$(xwininfo -id "$main")
grep -q "Absolute upper-left X: *$MAIN_LEFT$" <<<"$geometry" &&
  grep -q "Absolute upper-left Y: *$MAIN_TOP$" <<<"$geometry" || fail "main window not centred"
[ "$(visible_windows_of "$first")" = "$main" ] || fail "another window is shown beside the main one"

# Closing the main window ends the program, even with the help window still open.
click $((MAIN_LEFT + 221)) $((MAIN_TOP + 188))
end=$(deadline 20)
until [ "$(visible_windows_of "$first" | wc -l)" -eq 2 ]; do
  before "$end" || fail "no help window after Aide..."
  sleep 0.1
done
quit_and_check "$first"

# The lock went with the first copy: the next one starts normally.
run_program third
third=$LAST_PID
wait_window KORINDA 30 >/dev/null
kill -TERM "$third"
wait_exit "$third" 10
[ "$EXIT_CODE" -eq 143 ] || fail "SIGTERM gave exit code $EXIT_CODE"
echo "PASS"

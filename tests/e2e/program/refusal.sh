#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A 16-bit display is refused: the French information box shows over the splash, a second
# copy started meanwhile ends silently, dismissing the box ends the program with exit code 0
# and the main window never appears.
# Arguments: the built program, the splash picture.
source "$(dirname "$0")/lib.sh"

start_screen 16
install_program

run_program first
first=$LAST_PID
box=$(wait_window Information 30)
[ -z "$(visible_windows KORINDA)" ] || fail "the main window is shown on a refused display"
# The splash window stays on screen under the message.
[ "$(visible_windows_of "$first" | wc -l)" -eq 2 ] || fail "expected the splash and the box"

run_program second
wait_exit "$LAST_PID" 10
[ "$EXIT_CODE" -eq 0 ] || fail "the refused second copy ended with exit code $EXIT_CODE"

xdotool windowfocus "$box"
end=$(deadline 10)
while alive "$first"; do
  [ -z "$(visible_windows KORINDA)" ] || fail "the main window appeared after the message"
  before "$end" || fail "the program still runs after its message was dismissed"
  # Pressed again until the box takes it: without a window manager the focus may come late.
  xdotool key Return
  sleep 0.3
done
wait_exit "$first" 1
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after the display refusal"
echo "PASS"

#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Broken story folders never bring the program down: it starts, the viewer shows its error
# report (a message box) instead of dying where the selected story cannot be played, plays
# the good story listed before the broken files otherwise, and the program still ends with
# exit code 0 by "Quitter".
# Arguments: the built program, the splash picture.
source "$(dirname "$0")/lib.sh"

STORY_PY=$(dirname "$0")/story.py
RED=200,30,30

start_screen 24
install_program

# A story file that cannot be read: a pipe (even root cannot read it as a story) and, for
# other users, a file without read permission.
unreadable_story() {  # folder name
  mkfifo "$1/$2.KRN" || fail "mkfifo"
  if [ "$(id -u)" -ne 0 ]; then
    printf '[TITLE]\r\nInterdite\r\n' >"$1/$2-closed.KRN"
    chmod 000 "$1/$2-closed.KRN"
  fi
}

# Page pictures missing: opening the viewer cannot show page 1.
setup_missing_pictures() {
  python3 "$STORY_PY" "$1" a.KRN "Sans images" --no-pictures "$RED" "$RED" || fail "story"
}

# The first title's cover is a PNG: its summary fails, no story is selected, and the viewer
# cannot read a page. The unreadable files after it stop the search.
setup_png_cover() {
  python3 "$STORY_PY" "$1" a.KRN "Couverture PNG" --png-cover "$RED" || fail "story"
  unreadable_story "$1" b
}

# A good story, then files that cannot be read: the good one is listed and plays.
setup_good_then_unreadable() {
  python3 "$STORY_PY" "$1" a.KRN "Bonne histoire" "$RED" "$RED" || fail "story"
  unreadable_story "$1" b
  python3 "$STORY_PY" "$1" c.KRN "Jamais vue" --png-cover "$RED" || fail "story"
}

# Waits for a second "KORINDA" window, the error report, and dismisses it.
dismiss_error_report() {  # main window
  local end box
  end=$(deadline 20)
  until box=$(visible_windows KORINDA | grep -vx "$1" | head -n1) && [ -n "$box" ]; do
    before "$end" || fail "no error report"
    sleep 0.1
  done
  end=$(deadline 10)
  while visible_windows KORINDA | grep -qx "$box"; do
    before "$end" || fail "the error report does not go away"
    xdotool windowfocus "$box"
    xdotool key Return
    sleep 0.3
  done
}

run_case() {  # name expected: "error" or a page colour
  local name=$1 expected=$2 stories=$PROG/stories
  rm -rf "$stories" && mkdir -p "$stories"
  "setup_$name" "$stories"

  run_program "$name"
  local program=$LAST_PID main viewer
  main=$(wait_window KORINDA 40)
  click_lecture
  viewer=$(wait_window Form2 20)
  if [ "$expected" = error ]; then
    dismiss_error_report "$main"
    [ -n "$(visible_windows Form2)" ] || fail "$name: the viewer closed after its error"
  else
    wait_screen 20 "$name: the good story's page" "512,384=$expected" "5,5=0,0,0"
    [ "$(visible_windows_of "$program" | wc -l)" -eq 2 ] || fail "$name: an unexpected window"
  fi
  xdotool windowfocus "$viewer"
  xdotool key Right Escape
  wait_no_window Form2 20
  alive "$program" || fail "$name: the program died"
  quit_and_check "$program"
}

run_case missing_pictures error
run_case png_cover error
run_case good_then_unreadable "$RED"
echo "PASS"

# SPDX-License-Identifier: GPL-3.0-or-later
# Steps of the program's end-to-end tests, over the shared ones (../lib/xsession.sh): a
# 1024 x 768 screen, a private copy of the program with the test's own stories beside it, and
# bounded waits on windows and screen pixels. Sourced by each test script, whose first
# argument is the built program.

source "$(dirname "${BASH_SOURCE[0]}")/../lib/xsession.sh"

PROGRAM_BUILT=$1
PROGRAM_ENV=(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw")
FAIL_LOG_LINES=+1

# An X server of its own, 1024 x 768, at 96 pixels per inch so that nothing is scaled.
start_screen() { start_xvfb "1024x768x$1" -dpi 96; }  # depth

# Starts a copy of the program; its id is left in LAST_PID.
run_program() { run_logged "korinda.$1" "$PROG/korinda"; }  # log name

visible_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }

wait_no_window() {  # name seconds
  local end
  end=$(deadline "$2")
  while [ -n "$(visible_windows "$1")" ]; do
    before "$end" || fail "window \"$1\" still shown after $2 s"
    sleep 0.1
  done
}

click() { xdotool mousemove "$1" "$2" click 1; }

# Whether the disk audio driver has written anything but silence since the program started.
narration_heard() { [ -s "$WORK/audio.raw" ] && [ -n "$(tr -d '\000' <"$WORK/audio.raw" | head -c 1)" ]; }

wait_narration() {  # what seconds
  local end
  end=$(deadline "$2")
  until narration_heard; do
    before "$end" || fail "no narration heard $1"
    sleep 0.2
  done
}

SCREEN_PY=$(dirname "${BASH_SOURCE[0]}")/screen.py

# Waits (bounded) until every "x,y=r,g,b" shows on the screen, within a small tolerance.
wait_screen() {  # seconds what "x,y=r,g,b"...
  local seconds=$1 what=$2
  shift 2
  python3 "$SCREEN_PY" wait "$seconds" "$@" || fail "the screen never showed $what"
}

# Starts watching the screen for "x,y=r,g,b" points in the background and returns once the
# watch has begun: for what shows only briefly after the program starts.
watch_screen() {  # seconds "x,y=r,g,b"...
  local seconds=$1 end
  shift
  python3 "$SCREEN_PY" wait "$seconds" --ready "$WORK/watching" "$@" &
  WATCHER=$!
  STARTED+=("$WATCHER")
  end=$(deadline 60)
  until [ -e "$WORK/watching" ]; do
    alive "$WATCHER" || fail "the screen watch ended before it began"
    before "$end" || fail "the screen watch does not begin"
    sleep 0.05
  done
}

watch_result() {  # what
  wait "$WATCHER" || fail "the screen never showed $1"
}

# The main window's buttons, by their place in the centred 442 x 215 window.
MAIN_LEFT=$(((1024 - 442) / 2))
MAIN_TOP=$(((768 - 215) / 2))
click_lecture() { click $((MAIN_LEFT + 390)) $((MAIN_TOP + 127)); }
click_quitter() { click $((MAIN_LEFT + 312)) $((MAIN_TOP + 188)); }

# Quits through "Quitter" and checks the program ends with exit code 0.
quit_and_check() {  # pid
  click_quitter
  wait_exit "$1" 10
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Quitter"
}

# Shared steps of the end-to-end tests: a private X server, a private copy of the program
# with the test's own stories beside it, and bounded waits on windows and screen pixels.
# Sourced by each test script, whose first argument is the built program.

set -u

PROGRAM_BUILT=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/korinda-e2e.XXXXXX")
PROG_DIR=$WORK/prog
STARTED=()
XVFB_PID=
DISPLAY=

cleanup() {
  local pid
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' TERM INT

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$WORK"/korinda.*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }
  done
  exit 1
}

# Seconds since the epoch with a fraction, for bounded waits.
now() { date +%s.%N; }
before() { awk -v end="$1" -v t="$(now)" 'BEGIN { exit !(t < end) }'; }
deadline() { awk -v s="$1" -v t="$(now)" 'BEGIN { printf "%.3f", t + s }'; }

# An X server of its own on a free display, at 96 pixels per inch so that nothing is scaled.
start_xvfb() {  # depth
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "1024x768x$1" -dpi 96 -nolisten tcp \
    3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  local end
  end=$(deadline 10)
  while [ ! -s "$WORK/display" ]; do
    before "$end" || fail "Xvfb did not start"
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$WORK/display")"
  end=$(deadline 10)
  until xdpyinfo >/dev/null 2>&1; do
    before "$end" || fail "Xvfb $DISPLAY does not answer"
    sleep 0.05
  done
}

# The program, its about-box library and its help file in a folder of their own, so that the
# program finds exactly the stories the test puts in "$PROG_DIR/stories".
install_program() {
  local from
  from=$(dirname "$PROGRAM_BUILT")
  mkdir -p "$PROG_DIR/stories" "$WORK/runtime"
  chmod 700 "$WORK/runtime"
  cp "$PROGRAM_BUILT" "$from/libVostrelWindows.so" "$from/Korinda.hlp" "$PROG_DIR/"
}

# Starts a copy of the program; its id is left in LAST_PID.
run_program() {  # log name
  env QT_QPA_PLATFORM=xcb DISPLAY="$DISPLAY" \
    XDG_RUNTIME_DIR="$WORK/runtime" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" \
    "$PROG_DIR/korinda" >"$WORK/korinda.$1.log" 2>&1 &
  LAST_PID=$!
  STARTED+=("$LAST_PID")
}

alive() { kill -0 "$1" 2>/dev/null; }

# Waits (bounded) for a process to end; its exit code is left in EXIT_CODE.
wait_exit() {  # pid seconds
  local end
  end=$(deadline "$2")
  while alive "$1"; do
    before "$end" || fail "process $1 still running after $2 s"
    sleep 0.05
  done
  wait "$1"
  EXIT_CODE=$?
}

# Mapped windows named exactly so, one id a line. The name is compared again because some
# xdotool versions match without regard to case, and the splash is named "korinda".
visible_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id"
  done
  return 0
}
visible_windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }

wait_window() {  # name seconds; prints the first id
  local end ids
  end=$(deadline "$2")
  until ids=$(visible_windows "$1") && [ -n "$ids" ]; do
    before "$end" || fail "no window \"$1\" after $2 s"
    sleep 0.1
  done
  head -n1 <<<"$ids"
}

wait_no_window() {  # name seconds
  local end
  end=$(deadline "$2")
  while [ -n "$(visible_windows "$1")" ]; do
    before "$end" || fail "window \"$1\" still shown after $2 s"
    sleep 0.1
  done
}

click() { xdotool mousemove "$1" "$2" click 1; }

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

# The colour of one pixel of a picture file, as "r,g,b".
picture_pixel() {  # file x y
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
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

# Shared steps of the hostile, race and no-write end-to-end tests: a private X server, a
# private copy of the program (with the test's own story folder beside it), a private runtime
# folder for the single-instance lock, and bounded waits. Sourced by each test script, whose
# first argument is the built program.

set -u

PROGRAM_BUILT=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/korinda-hostile.XXXXXX")
PROG=$WORK/prog
RUNTIME=$WORK/runtime
STARTED=()
XVFB_PID=

cleanup() {
  local pid
  for pid in "${STARTED[@]}"; do kill -9 "$pid" 2>/dev/null; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  chmod -R u+rwx "$WORK" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$WORK"/korinda.*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
  done
  exit 1
}

now() { date +%s.%N; }
deadline() { awk -v s="$1" -v t="$(now)" 'BEGIN { printf "%.3f", t + s }'; }
before() { awk -v end="$1" -v t="$(now)" 'BEGIN { exit !(t < end) }'; }

# An X server of its own on a free display.
start_xvfb() {
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  local end
  end=$(deadline 20)
  while [ ! -s "$WORK/display" ]; do
    before "$end" || fail "Xvfb did not start"
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$WORK/display")"
  end=$(deadline 20)
  until xdpyinfo >/dev/null 2>&1; do
    before "$end" || fail "Xvfb $DISPLAY does not answer"
    sleep 0.05
  done
}

# The program, its about-box library and its help file in a folder of their own: the
# program searches its own folder for stories, so it finds exactly what the test puts there.
install_program() {
  local from
  from=$(dirname "$PROGRAM_BUILT")
  mkdir -p "$PROG" "$RUNTIME" "$WORK/home"
  chmod 700 "$RUNTIME"
  cp "$PROGRAM_BUILT" "$from/libVostrelWindows.so" "$from/Korinda.hlp" "$PROG/" ||
    fail "cannot copy the program from $from"
}

# The environment every copy runs in: nothing of the user's own home, runtime or caches.
program_env() {
  echo QT_QPA_PLATFORM=xcb DISPLAY="$DISPLAY" HOME="$WORK/home" \
    XDG_RUNTIME_DIR="$RUNTIME" XDG_CACHE_HOME="$WORK/home/.cache" \
    XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
}

# Starts a copy of the program (optionally under a wrapper command); its id is left in
# LAST_PID.
run_program() {  # log-name [wrapper...]
  local name=$1
  shift
  # shellcheck disable=SC2046
  env $(program_env) "$@" "$PROG/korinda" >"$WORK/korinda.$name.log" 2>&1 &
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

visible_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }

# Waits (bounded) for a shown window of that name other than those listed; prints its id.
wait_window() {  # name seconds [ids to pass over...]
  local name=$1 seconds=$2 end id
  shift 2
  end=$(deadline "$seconds")
  for (( ; ; )); do
    for id in $(visible_windows "$name"); do
      case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    before "$end" || fail "no window \"$name\" after $seconds s"
    sleep 0.1
  done
}

wait_window_gone() {  # id seconds
  local end
  end=$(deadline "$2")
  while xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; do
    before "$end" || fail "window $1 still shown after $2 s"
    sleep 0.1
  done
}

key_to() {  # window keys...
  local window=$1
  shift
  xdotool windowfocus "$window" 2>/dev/null
  sleep 0.2
  xdotool key --delay 150 "$@"
}

# The main window, once the splash has gone and the story search has ended.
wait_main_window() {  # pid seconds
  MAIN=$(wait_window KORINDA "$2") || exit 1
  alive "$1" || fail "the program ended before its main window"
}

# Quits through "Quitter", the first control in keyboard order, and checks the exit code.
# A fresh main window has the focus on "Quitter" already; after the viewer it is back on
# "Lecture", the last control, and Tab wraps round to "Quitter".
quit_and_check() {  # pid [keys that reach "Quitter"...]
  local pid=$1
  shift
  key_to "$MAIN" "$@" space
  wait_exit "$pid" 20
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE after Quitter"
}

# The colour at one point of the screen, as "r,g,b".
screen_pixel() {  # x y
  import -display "$DISPLAY" -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

wait_pixel() {  # x y r,g,b seconds what
  local end
  end=$(deadline "$4")
  until [ "$(screen_pixel "$1" "$2")" = "$3" ]; do
    before "$end" || fail "the screen never showed $5 (at $1,$2: $(screen_pixel "$1" "$2"))"
    sleep 0.2
  done
}

# Presses Right in the viewer until the page whose picture shows that colour is on screen. A
# turn asked for while a transition still runs is refused by the viewer, so one press may
# not be enough; pressing on the last page does nothing more.
turn_to_pixel() {  # viewer x y r,g,b seconds what
  local end
  end=$(deadline "$5")
  for (( ; ; )); do
    key_to "$1" Right
    local tries=15
    while [ $tries -gt 0 ]; do
      [ "$(screen_pixel "$2" "$3")" = "$4" ] && return 0
      sleep 0.2
      tries=$((tries - 1))
    done
    before "$end" || fail "the screen never showed $6"
  done
}

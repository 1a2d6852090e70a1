# SPDX-License-Identifier: GPL-3.0-or-later
# Steps of the hostile, race and no-write end-to-end tests, over the shared ones
# (../lib/xsession.sh): copies of the program kept from the user's home, started under a
# wrapper if need be, driven with the keyboard, and waits on screen pixels. Sourced by each
# test script, whose first argument is the built program.

WORK_PREFIX=korinda-hostile
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xsession.sh"

PROGRAM_BUILT=$1
# What is still running at the end may be blocked on a pipe of the hostile library.
STOP_SIGNAL=KILL
mkdir -p "$WORK/home"
# The environment every copy runs in: nothing of the user's own home, runtime or caches.
PROGRAM_ENV=(HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache"
  XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null)

# Starts a copy of the program (optionally under a wrapper command); its id is left in
# LAST_PID.
run_program() {  # log-name [wrapper...]
  local name=$1
  shift
  run_logged "korinda.$name" "$@" "$PROG/korinda"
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

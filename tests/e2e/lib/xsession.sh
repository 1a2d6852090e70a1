# SPDX-License-Identifier: GPL-3.0-or-later
# Shared steps of the end-to-end tests and of the program benchmark: a work folder that goes
# away on any exit, a private X server, a private copy of the program, programs started on
# that server with a private runtime folder (for the single-instance lock), and bounded waits
# on processes and windows. Sourced by each script.
#
# Set before sourcing:  WORK_PREFIX    name of the work folder (default korinda-e2e)
# Set at any time:      PROGRAM_BUILT  the built program, copied by install_program
#                       PROGRAM_ENV    VAR=value words given to every started program
#                                      (default: silent sound)
#                       STOP_SIGNAL    signal that ends what is still running on exit (TERM)
#                       FAIL_LOG_LINES lines of each log shown on failure (40; +1: all)

set -u

XSESSION_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/${WORK_PREFIX:-korinda-e2e}.XXXXXX")
PROG=$WORK/prog
RUNTIME=$WORK/runtime
mkdir -p "$RUNTIME"
chmod 700 "$RUNTIME"
PROGRAM_BUILT=${PROGRAM_BUILT:-}
PROGRAM_ENV=(SDL_AUDIODRIVER=dummy)
STOP_SIGNAL=TERM
FAIL_LOG_LINES=40
STARTED=()
XVFB_PID=

cleanup() {
  local pid
  for pid in "${STARTED[@]}"; do kill -s "$STOP_SIGNAL" "$pid" 2>/dev/null; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  chmod -R u+rwx "$WORK" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Reports the failure with the end of every log of the work folder, and ends the script.
fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$WORK"/*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -n "$FAIL_LOG_LINES" "$log" >&2; }
  done
  exit 1
}

# Seconds since the epoch with a fraction, for bounded waits.
now() { date +%s.%N; }
before() { awk -v end="$1" -v t="$(now)" 'BEGIN { exit !(t < end) }'; }
deadline() { awk -v s="$1" -v t="$(now)" 'BEGIN { printf "%.3f", t + s }'; }

# An X server of its own on a free display; DISPLAY is exported once it answers.
# -noreset: by default the server resets itself whenever its last client leaves (the check
# below, a tool such as xdotool or import, the program between two starts), and a client
# that connects while it resets is refused ("could not connect to display"). Measured: 8 of
# 150 back-to-back connections refused without it, none with it.
start_xvfb() {  # WIDTHxHEIGHTxDEPTH [Xvfb options, e.g. -dpi 96...]
  local screen=$1 end
  shift
  : >"$WORK/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$screen" "$@" -nolisten tcp \
    3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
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

# The program, its about-box library and its help file in a folder of their own (by default
# "$PROG"), with the given story folders copied into its "stories" folder: the program
# searches its own folder for stories, so it finds exactly what is put there.
install_program() {  # [folder [story folders...]]
  local to=${1:-$PROG} from
  [ $# -gt 0 ] && shift
  from=$(dirname "$PROGRAM_BUILT")
  mkdir -p "$to/stories" || fail "cannot make $to"
  cp "$PROGRAM_BUILT" "$from/libVostrelWindows.so" "$to/" ||
    fail "cannot copy the program from $from"
  cp "$from/Korinda.hlp" "$to/" 2>/dev/null || cp "$XSESSION_SOURCE/resources/Korinda.hlp" "$to/" ||
    fail "cannot copy the help file"
  [ $# -eq 0 ] || cp -r "$@" "$to/stories/" || fail "cannot copy the stories"
}

# Starts a command on the private X server with the private runtime folder, PROGRAM_ENV and
# the VAR=value arguments given, its output added to "$WORK/LOG.log"; its id is left in
# LAST_PID.
run_logged() {  # log-name [VAR=value...] command [arguments...]
  local log=$1
  shift
  env QT_QPA_PLATFORM=xcb DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$RUNTIME" "${PROGRAM_ENV[@]}" \
    "$@" >>"$WORK/$log.log" 2>&1 &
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

# Waits (bounded) for a shown window of that name other than those listed; prints its id.
# With a process id given, fails as soon as that process has ended.
wait_window() {  # name seconds [pid or "" [ids to pass over...]]
  local name=$1 seconds=$2 pid=${3:-} end id
  shift $(($# < 3 ? $# : 3))
  end=$(deadline "$seconds")
  for (( ; ; )); do
    for id in $(visible_windows "$name"); do
      case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
    done
    [ -z "$pid" ] || alive "$pid" || fail "the program ended before its window \"$name\" showed"
    before "$end" || fail "no window \"$name\" after $seconds s"
    sleep 0.1
  done
}

# The colour of one pixel, as "r,g,b": of a picture file, or of the screen.
rgb_of_txt() { sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'; }
picture_pixel() {  # file x y
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | rgb_of_txt
}
screen_pixel() {  # x y
  import -display "$DISPLAY" -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | rgb_of_txt
}

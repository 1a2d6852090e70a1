# Shared steps of the installation, accessibility and high-DPI tests: a work folder that goes
# away on any exit, a private X server, a private runtime folder for the single-instance
# lock, and bounded waits on windows and processes. Sourced by each test script.

set -u

WORK=$(mktemp -d "${TMPDIR:-/tmp}/korinda-e2e.XXXXXX")
STARTED=()
XVFB_PID=

cleanup() {
  local pid
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$WORK"/*.log; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -n 40 "$log" >&2; }
  done
  exit 1
}

now() { date +%s.%N; }
before() { awk -v end="$1" -v t="$(now)" 'BEGIN { exit !(t < end) }'; }
deadline() { awk -v s="$1" -v t="$(now)" 'BEGIN { printf "%.3f", t + s }'; }

# An X server of its own on a free display: width x height x depth, 96 pixels per inch.
start_xvfb() {  # WxHxD
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "$1" -dpi 96 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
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
  mkdir -p "$WORK/runtime"
  chmod 700 "$WORK/runtime"
}

# Starts a program on the private X server, silent, with the private runtime folder; extra
# VAR=value arguments come before the program. Its id is left in LAST_PID.
run_program() {  # log-name [VAR=value...] program [arguments...]
  local log=$1
  shift
  env QT_QPA_PLATFORM=xcb DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$WORK/runtime" \
    SDL_AUDIODRIVER=dummy "$@" >"$WORK/$log.log" 2>&1 &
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

# Waits (bounded) for a mapped window whose whole name matches; prints the first id.
wait_window() {  # name seconds [pid]
  local end ids
  end=$(deadline "$2")
  until ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) && [ -n "$ids" ]; do
    [ -z "${3:-}" ] || alive "$3" || fail "the program ended before its window \"$1\" showed"
    before "$end" || fail "no window \"$1\" after $2 s"
    sleep 0.1
  done
  head -n1 <<<"$ids"
}

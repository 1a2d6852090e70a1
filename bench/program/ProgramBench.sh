#!/bin/bash
# The real program under a private X server, next to a minimal Qt Widgets window:
#   start-up: process start to the main window shown, less the splash's fixed 2.5 s,
#             with the sample stories and with a library of 2,000 stories beside it;
#   memory:   peak resident memory (VmHWM) after opening a sample story and turning two pages;
#   idle:     CPU time (user + system) used in 10 s while that page is shown.
# Arguments: the build folder (with bin/korinda, bench/program/korinda_bench_minimal_window and
# bench/catalogue/korinda_bench_catalogue). Prints rows of the benchmark table.
BUILD=$1
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${BENCH_RUNS:-5}
SPLASH_MS=2500
WORK_PREFIX=korinda-bench
source "$SOURCE/tests/e2e/lib/xsession.sh"
PROGRAM_BUILT=$BUILD/bin/korinda
PROGRAM_ENV=(QT_ENABLE_HIGHDPI_SCALING=0 SDL_AUDIODRIVER=dummy)

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts a program with a runtime folder of its own (the single-instance lock lives there);
# its process id goes to LAST_PID.
launch() {  # program [arguments]
  local runtime
  runtime=$(mktemp -d "$WORK/runtime.XXXXXX")
  chmod 700 "$runtime"
  run_logged program XDG_RUNTIME_DIR="$runtime" "$@"
}

# Polls every 10 ms for a shown window of that exact name; prints its id.
poll_window() {  # name seconds
  local end=$(($(now_ms) + $2 * 1000)) id
  while [ "$(now_ms)" -lt "$end" ]; do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.01
  done
  return 1
}

stop() {  # pid
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

row() {  # figure value baseline-name baseline unit
  awk -v f="$1" -v v="$2" -v bn="$3" -v b="$4" -v u="$5" 'BEGIN {
    printf "%-34s %10.3f %-2s   %-26s %10.3f %-2s   %6.2f\n", f, v, u, bn, b, u, (b > 0 ? v / b : 0) }'
}

hwm_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# Milliseconds from the start of the process to its window shown, and the CPU time (user +
# system, in ms) it had used by then: on a busy machine the second one is the steadier.
time_to_window() {  # window name, program [arguments]
  local name=$1 start shown cpu
  shift
  start=$(now_ms)
  launch "$@"
  poll_window "$name" 60 >/dev/null || { echo "no window $name" >&2; stop "$LAST_PID"; return 1; }
  shown=$(now_ms)
  cpu=$(($(cpu_ticks "$LAST_PID") * 1000 / $(getconf CLK_TCK)))
  stop "$LAST_PID"
  echo "$((shown - start)) $cpu"
}


start_xvfb 1024x768x24 -dpi 96
MINIMAL="$BUILD/bench/program/korinda_bench_minimal_window"
install_program "$WORK/samples" "$SOURCE"/stories/*/
install_program "$WORK/library"
"$BUILD/bench/catalogue/korinda_bench_catalogue" --make-library "$WORK/library/stories"

# Start-up: the runs of the three programs alternate, so that the load of the shared machine
# falls on all of them alike.
: >"$WORK/t.samples"; : >"$WORK/t.library"; : >"$WORK/t.minimal"
for _ in $(seq "$RUNS"); do
  time_to_window KORINDA "$WORK/samples/korinda" >>"$WORK/t.samples"
  time_to_window KORINDA "$WORK/library/korinda" >>"$WORK/t.library"
  time_to_window minimal "$MINIMAL" minimal >>"$WORK/t.minimal"
done
median_of() { cut -d' ' -f"$1" "$2" | median | cut -d. -f1; }
minimal=$(median_of 1 "$WORK/t.minimal")
row "start-up less splash, samples" "$(($(median_of 1 "$WORK/t.samples") - SPLASH_MS))" \
  "minimal Qt window shown" "$minimal" ms
row "start-up less splash, 2000 stories" "$(($(median_of 1 "$WORK/t.library") - SPLASH_MS))" \
  "minimal Qt window shown" "$minimal" ms
row "start-up CPU time, samples" "$(median_of 2 "$WORK/t.samples")" \
  "minimal Qt window, CPU" "$(median_of 2 "$WORK/t.minimal")" ms
row "start-up CPU time, 2000 stories" "$(median_of 2 "$WORK/t.library")" \
  "minimal Qt window, CPU" "$(median_of 2 "$WORK/t.minimal")" ms

# Memory and idle: a sample story open on its third page, next to the minimal window.
launch "$WORK/samples/korinda"
program=$LAST_PID
main=$(poll_window KORINDA 60) || { echo "no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 390)) $((Y + 127)) click 1  # "Lecture"
viewer=$(poll_window Form2 30) || { echo "no viewer" >&2; exit 1; }
sleep 1
for _ in 1 2; do
  xdotool windowfocus "$viewer"
  xdotool key Right
  sleep 2  # the transition takes one second
done
launch "$MINIMAL" minimal
minimal_pid=$LAST_PID
poll_window minimal 30 >/dev/null
sleep 1
row "peak memory, story on page 3" "$(($(hwm_kib "$program") / 1024))" \
  "minimal Qt window" "$(($(hwm_kib "$minimal_pid") / 1024))" MB
p0=$(cpu_ticks "$program"); m0=$(cpu_ticks "$minimal_pid")
sleep 10
p1=$(cpu_ticks "$program"); m1=$(cpu_ticks "$minimal_pid")
hz=$(getconf CLK_TCK)
row "idle CPU in 10 s, page shown" "$(((p1 - p0) * 1000 / hz))" \
  "minimal Qt window, 10 s" "$(((m1 - m0) * 1000 / hz))" ms
stop "$minimal_pid"
stop "$program"

#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a private X server (whose frame buffer is a memory-mapped file), next
# to a minimal Qt Widgets window, a plain program showing the main window's own widgets
# (korinda_bench_plain_window: the second floor of the start-up and memory figures; given the
# splash picture, the third floor, which captures the screen and shows the same zoom frames
# first) or a plain X client:
#   start-up:  process start to the main window shown, less the splash's fixed 2.5 s, with the
#              sample stories and with a library of 2,000 stories beside it; the CPU time used
#              by then;
#   first picture: process start to the first change of the screen's pixels (the splash's
#              first zoom frame; the minimal window's first paint; the first zoom frame of
#              the plain window's splash);
#   page turn: the Right or Left key to the first changed pixel of the page, against a plain X
#              client filling the page's rectangle; while a narration plays and while none
#              does (the same story without its sounds);
#   memory:    peak resident memory (VmHWM) after opening a story and turning two pages: the
#              first sample story, and one story with 800 x 600 and with 1600 x 1200 pages;
#   idle:      CPU time (user + system) used in 10 s while that page is shown, once its
#              narration has ended;
#   checker:   korinda-verifier's CPU time on 2,000 generated stories against 200 of them.
# Arguments: the build folder (with bin/korinda, bin/korinda-verifier and the bench programs).
# Prints rows of the benchmark table: the medians of the runs, the ratio of the medians and the
# spread of the ratios of the runs (lowest-highest), whose runs alternate with the baseline's.
BUILD=$1
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${BENCH_RUNS:-5}
CHECK_RUNS=${BENCH_CHECK_RUNS:-3}
MEMORY_RUNS=${BENCH_MEMORY_RUNS:-3}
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

# One table row from a file of runs, one "value baseline" pair a line.
row() {  # figure baseline-name unit file
  awk -v f="$1" -v bn="$2" -v u="$3" '
    function median(a, n,   i, j, t) {
      for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    NF >= 2 { n++; v[n] = $1; b[n] = $2; r = ($2 > 0 ? $1 / $2 : 0)
      if (n == 1 || r < lo) lo = r; if (n == 1 || r > hi) hi = r }
    END {
      if (!n) { printf "%-34s %13s\n", f, "no runs"; exit }
      mv = median(v, n); mb = median(b, n)
      printf "%-34s %10.3f %-2s   %-26s %10.3f %-2s   %6.2f   %.2f-%.2f\n", f, mv, u, bn, mb, u,
        (mb > 0 ? mv / mb : 0), lo, hi }' "$4"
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


# CPU time (user + system, ms, every thread and child included) from the start of a program
# to its window shown, counted by `perf stat` in runs of their own (perf's start would add to
# the wall-time figures); without a usable perf, the whole ticks of /proc read at that moment.
PERF_USABLE=0
perf stat -x, -e task-clock -o /dev/null true >/dev/null 2>&1 && PERF_USABLE=1
cpu_to_window() {  # window name, program [arguments]
  local name=$1 runtime out child
  shift
  if [ "$PERF_USABLE" = 0 ]; then time_to_window "$name" "$@" | cut -d' ' -f2; return; fi
  runtime=$(mktemp -d "$WORK/runtime.XXXXXX")
  chmod 700 "$runtime"
  out=$(mktemp "$WORK/perf.XXXXXX")
  run_logged program XDG_RUNTIME_DIR="$runtime" perf stat -x, -e task-clock -o "$out" "$@"
  poll_window "$name" 60 >/dev/null || { echo "no window $name" >&2; stop "$LAST_PID"; return 1; }
  child=$(pgrep -P "$LAST_PID" | head -n1)
  kill "$child" 2>/dev/null
  wait "$LAST_PID" 2>/dev/null
  awk -F, '/task-clock/ { printf "%d\n", $1 }' "$out"
}

# Pairs the lines of two files of runs (field N of the first, field M of the second),
# subtracting OFFSET from the first and OFFSET2 from the second.
pairs() {  # file field file field [offset [offset2]]
  paste -d' ' <(cut -d' ' -f"$2" "$1") <(cut -d' ' -f"$4" "$3") |
    awk -v o="${5:-0}" -v o2="${6:-0}" 'NF == 2 { print $1 - o, $2 - o2 }'
}

# Starts the program from an installed folder with the environment of launch(), through the
# frame watcher: prints the milliseconds to the first changed pixel of the screen, and ends it.
first_picture() {  # program [arguments]
  local runtime out
  runtime=$(mktemp -d "$WORK/runtime.XXXXXX")
  chmod 700 "$runtime"
  out=$(env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" "${PROGRAM_ENV[@]}" \
    "$FRAMEWATCH" "$FRAMEBUFFER" 0 0 "$SCREEN_W" "$SCREEN_H" spawn "$@" 2>>"$WORK/program.log") ||
    { echo "no first picture from $1" >&2; return 1; }
  set -- $out
  kill "$2" 2>/dev/null
  # Not a child of this shell: waits (bounded) for it to be gone, its window with it.
  for _ in $(seq 200); do kill -0 "$2" 2>/dev/null || break; sleep 0.05; done
  sleep 0.3
  echo "$1"
}

# Starts the program of an installed folder, opens its selected story and turns two pages;
# its process id goes to LAST_PID, the viewer's window id to VIEWER.
open_page3() {  # installed program
  launch "$1"
  local main
  main=$(poll_window KORINDA 60) || { echo "no main window" >&2; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + 390)) $((Y + 127)) click 1  # "Lecture"
  VIEWER=$(poll_window Form2 30) || { echo "no viewer" >&2; return 1; }
  sleep 1
  for _ in 1 2; do
    xdotool windowfocus "$VIEWER"
    xdotool key Right
    sleep 2  # the transition takes one second
  done
}

# Waits (bounded) until the program's narration has ended: SDL's audio thread is gone once
# nothing plays.
wait_silence() {  # pid seconds
  local end=$(($(now_ms) + $2 * 1000))
  while [ "$(now_ms)" -lt "$end" ]; do
    grep -qs '^SDLAudio' /proc/"$1"/task/*/comm || return 0
    sleep 0.2
  done
  echo "narration still playing after $2 s" >&2
  return 1
}

# CPU time (user + system, ms) of one verifier run over a folder.
checker_cpu() {  # folder
  local TIMEFORMAT='%U %S' t
  t=$({ time "$BUILD/bin/korinda-verifier" -q "$1" >/dev/null 2>&1; } 2>&1)
  awk -v t="$t" 'BEGIN { split(t, p, " "); printf "%d\n", (p[1] + p[2]) * 1000 }'
}

SCREEN_W=1024
SCREEN_H=768
mkdir -p "$WORK/fb"
start_xvfb ${SCREEN_W}x${SCREEN_H}x24 -dpi 96 -fbdir "$WORK/fb"
FRAMEBUFFER=$WORK/fb/Xvfb_screen0
FRAMEWATCH="$BUILD/bench/program/korinda_bench_framewatch"
MINIMAL="$BUILD/bench/program/korinda_bench_minimal_window"
PLAIN="$BUILD/bench/program/korinda_bench_plain_window"
COVER="$SOURCE/stories/le-chat-et-la-lune/couverture.bmp"
SPLASH="$SOURCE/resources/splash.png"
install_program "$WORK/samples" "$SOURCE"/stories/*/
install_program "$WORK/library"
"$BUILD/bench/catalogue/korinda_bench_catalogue" --make-library "$WORK/library/stories"
# One story, as drawn and with every page picture at twice its size.
install_program "$WORK/pages800" "$SOURCE/stories/le-chat-et-la-lune"
install_program "$WORK/pages1600" "$SOURCE/stories/le-chat-et-la-lune"
for page in "$WORK"/pages1600/stories/le-chat-et-la-lune/page*.bmp; do
  convert "$page" -resize 1600x1200! -type TrueColor "BMP3:$page"
done
# The same story without its narration: page turns while nothing plays.
install_program "$WORK/silent" "$SOURCE/stories/le-chat-et-la-lune"
rm -f "$WORK"/silent/stories/le-chat-et-la-lune/*.ogg

# Start-up: the runs of the three programs alternate, so that the load of the shared machine
# falls on all of them alike.
: >"$WORK/t.samples"; : >"$WORK/t.library"; : >"$WORK/t.minimal"
: >"$WORK/f.samples"; : >"$WORK/f.minimal"
: >"$WORK/c.samples"; : >"$WORK/c.library"; : >"$WORK/c.minimal"
: >"$WORK/t.plain"; : >"$WORK/c.plain"; : >"$WORK/t.samples2"; : >"$WORK/c.samples2"
: >"$WORK/t.splash"; : >"$WORK/c.splash"; : >"$WORK/f.splash"
: >"$WORK/t.samples3"; : >"$WORK/c.samples3"; : >"$WORK/f.samples3"
# A run whose program shows no window is left out whole, so that the runs stay paired.
for _ in $(seq "$RUNS"); do
  if ts=$(time_to_window KORINDA "$WORK/samples/korinda") &&
    tl=$(time_to_window KORINDA "$WORK/library/korinda") &&
    tm=$(time_to_window minimal "$MINIMAL" minimal); then
    echo "$ts" >>"$WORK/t.samples"; echo "$tl" >>"$WORK/t.library"; echo "$tm" >>"$WORK/t.minimal"
  fi
  if cs=$(cpu_to_window KORINDA "$WORK/samples/korinda") &&
    cl=$(cpu_to_window KORINDA "$WORK/library/korinda") &&
    cm=$(cpu_to_window minimal "$MINIMAL" minimal) && [ -n "$cs$cl$cm" ]; then
    echo "$cs" >>"$WORK/c.samples"; echo "$cl" >>"$WORK/c.library"; echo "$cm" >>"$WORK/c.minimal"
  fi
  if fs=$(first_picture "$WORK/samples/korinda") && fm=$(first_picture "$MINIMAL" minimal); then
    echo "$fs" >>"$WORK/f.samples"; echo "$fm" >>"$WORK/f.minimal"
  fi
  # The second floor: the main window's widgets in a plain program, each run beside one of
  # the program's.
  if tp=$(time_to_window plain "$PLAIN" plain "$COVER") &&
    ts=$(time_to_window KORINDA "$WORK/samples/korinda"); then
    echo "$tp" >>"$WORK/t.plain"; echo "$ts" >>"$WORK/t.samples2"
  fi
  if cp=$(cpu_to_window plain "$PLAIN" plain "$COVER") &&
    cs=$(cpu_to_window KORINDA "$WORK/samples/korinda") && [ -n "$cp$cs" ]; then
    echo "$cp" >>"$WORK/c.plain"; echo "$cs" >>"$WORK/c.samples2"
  fi
  # The third floor: the same plain program doing the splash's work first (the screen area
  # captured, the same 17 zoom frames, the same pause), each run beside one of the program's.
  if tp=$(time_to_window plain "$PLAIN" plain "$COVER" "$SPLASH") &&
    ts=$(time_to_window KORINDA "$WORK/samples/korinda"); then
    echo "$tp" >>"$WORK/t.splash"; echo "$ts" >>"$WORK/t.samples3"
  fi
  if cp=$(cpu_to_window plain "$PLAIN" plain "$COVER" "$SPLASH") &&
    cs=$(cpu_to_window KORINDA "$WORK/samples/korinda") && [ -n "$cp$cs" ]; then
    echo "$cp" >>"$WORK/c.splash"; echo "$cs" >>"$WORK/c.samples3"
  fi
  if fp=$(first_picture "$PLAIN" plain "$COVER" "$SPLASH") &&
    fs=$(first_picture "$WORK/samples/korinda"); then
    echo "$fp" >>"$WORK/f.splash"; echo "$fs" >>"$WORK/f.samples3"
  fi
done
row "start-up less splash, samples" "minimal Qt window shown" ms \
  <(pairs "$WORK/t.samples" 1 "$WORK/t.minimal" 1 "$SPLASH_MS")
row "start-up less splash, 2000 stories" "minimal Qt window shown" ms \
  <(pairs "$WORK/t.library" 1 "$WORK/t.minimal" 1 "$SPLASH_MS")
row "start-up CPU time, samples" "minimal Qt window, CPU" ms \
  <(pairs "$WORK/c.samples" 1 "$WORK/c.minimal" 1)
row "start-up CPU time, 2000 stories" "minimal Qt window, CPU" ms \
  <(pairs "$WORK/c.library" 1 "$WORK/c.minimal" 1)
row "first picture on screen (splash)" "minimal window first paint" ms \
  <(pairs "$WORK/f.samples" 1 "$WORK/f.minimal" 1)
row "start-up less splash, samples" "plain main window shown" ms \
  <(pairs "$WORK/t.samples2" 1 "$WORK/t.plain" 1 "$SPLASH_MS")
row "start-up CPU time, samples" "plain main window, CPU" ms \
  <(pairs "$WORK/c.samples2" 1 "$WORK/c.plain" 1)
row "start-up less splash, samples" "plain window + splash, less it" ms \
  <(pairs "$WORK/t.samples3" 1 "$WORK/t.splash" 1 "$SPLASH_MS" "$SPLASH_MS")
row "start-up CPU time, samples" "plain window + splash, CPU" ms \
  <(pairs "$WORK/c.samples3" 1 "$WORK/c.splash" 1)
row "first picture on screen (splash)" "plain window's splash, 1st" ms \
  <(pairs "$WORK/f.samples3" 1 "$WORK/f.splash" 1)

# Memory, page turns and idle: a story open on its third page. The memory runs of the three
# installed programs alternate; the minimal window is the baseline of the first.
: >"$WORK/m.samples"; : >"$WORK/m.large"; : >"$WORK/p.key"; : >"$WORK/p.fill"; : >"$WORK/i.idle"
: >"$WORK/m.plain"; : >"$WORK/p.silent"; : >"$WORK/p.fill2"
hz=$(getconf CLK_TCK)
PAGE_X=$(((SCREEN_W - 800) / 2)); PAGE_Y=$(((SCREEN_H - 600) / 2))
for run in $(seq "$MEMORY_RUNS"); do
  open_page3 "$WORK/pages800/korinda" || exit 1
  m800=$(hwm_kib "$LAST_PID"); stop "$LAST_PID"
  open_page3 "$WORK/pages1600/korinda" || exit 1
  m1600=$(hwm_kib "$LAST_PID"); stop "$LAST_PID"
  echo "$((m1600 / 1024)) $((m800 / 1024))" >>"$WORK/m.large"
  # Page turns with no narration playing.
  open_page3 "$WORK/silent/korinda" || exit 1
  for key in Left Right Left Right; do
    xdotool windowfocus "$VIEWER"
    sleep 0.5
    "$FRAMEWATCH" "$FRAMEBUFFER" "$PAGE_X" "$PAGE_Y" 800 600 key "$key" >>"$WORK/p.silent" || exit 1
    sleep 1.5
  done
  stop "$LAST_PID"

  open_page3 "$WORK/samples/korinda" || exit 1
  program=$LAST_PID
  launch "$MINIMAL" minimal
  minimal_pid=$LAST_PID
  poll_window minimal 30 >/dev/null
  launch "$PLAIN" plain "$COVER"
  plain_pid=$LAST_PID
  poll_window plain 30 >/dev/null
  sleep 1
  echo "$(($(hwm_kib "$program") / 1024)) $(($(hwm_kib "$minimal_pid") / 1024))" >>"$WORK/m.samples"
  echo "$(($(hwm_kib "$program") / 1024)) $(($(hwm_kib "$plain_pid") / 1024))" >>"$WORK/m.plain"
  stop "$plain_pid"
  # Page turns, back and forth between pages 3 and 2.
  for key in Left Right Left Right; do
    xdotool windowfocus "$VIEWER"
    sleep 0.5
    "$FRAMEWATCH" "$FRAMEBUFFER" "$PAGE_X" "$PAGE_Y" 800 600 key "$key" >>"$WORK/p.key" || exit 1
    sleep 2  # the transition and its narration's start
  done
  if wait_silence "$program" 60; then
    p0=$(cpu_ticks "$program"); mn0=$(cpu_ticks "$minimal_pid")
    sleep 10
    p1=$(cpu_ticks "$program"); mn1=$(cpu_ticks "$minimal_pid")
    echo "$(((p1 - p0) * 1000 / hz)) $(((mn1 - mn0) * 1000 / hz))" >>"$WORK/i.idle"
  fi
  stop "$minimal_pid"
  stop "$program"
  # The plain client's fills, as many, once nothing else is on screen.
  for _ in 1 2 3 4; do
    "$FRAMEWATCH" "$FRAMEBUFFER" "$PAGE_X" "$PAGE_Y" 800 600 fill >>"$WORK/p.fill" || exit 1
    "$FRAMEWATCH" "$FRAMEBUFFER" "$PAGE_X" "$PAGE_Y" 800 600 fill >>"$WORK/p.fill2" || exit 1
    sleep 0.2
  done
done
paste -d' ' "$WORK/p.key" "$WORK/p.fill" >"$WORK/p.turn"
paste -d' ' "$WORK/p.silent" "$WORK/p.fill2" >"$WORK/p.turn.silent"
row "page turn to first changed pixel" "X client fill, same rect" ms "$WORK/p.turn"
row "page turn, no narration playing" "X client fill, same rect" ms "$WORK/p.turn.silent"
row "peak memory, story on page 3" "minimal Qt window" MB "$WORK/m.samples"
row "peak memory, story on page 3" "plain main window" MB "$WORK/m.plain"
row "peak memory, 1600x1200 pages" "800x600 pages" MB "$WORK/m.large"
# Both are usually 0: the spread then reads 0.00-0.00.
row "idle CPU in 10 s, narration ended" "minimal Qt window, 10 s" ms "$WORK/i.idle"

# The checker on a library and on a tenth of it (its first 200 stories in search order).
"$BUILD/bench/catalogue/korinda_bench_catalogue" --make-library "$WORK/check2000"
mkdir -p "$WORK/check200"
(cd "$WORK/check2000" && find . -name '*.KRN' | LC_ALL=C sort | head -n 200 |
  xargs cp --parents -t "$WORK/check200")
: >"$WORK/c.checker"
for _ in $(seq "$CHECK_RUNS"); do
  echo "$(checker_cpu "$WORK/check2000") $(checker_cpu "$WORK/check200")" >>"$WORK/c.checker"
done
row "checker CPU, 2000 stories" "checker CPU, 200 stories" ms "$WORK/c.checker"

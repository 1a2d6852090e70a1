#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The story maker's start-up under a private X server: from the process's start to its window
# "Nouvelle histoire — Atelier d'histoires Korinda" shown, started with two 800 x 600 pictures
# (a new story of two pages), in wall time and in CPU time (perf stat, in runs of their own),
# against korinda_bench_plain_window, the plain Qt program showing the player's main window's
# widgets, each of its runs beside one of the story maker's (their order alternating). One
# run of each is made first and left out, so that every measured run finds its files in the
# page cache. Uses the program benchmark's helpers (bench/program/ProgramBench.sh).
# Arguments: the build folder (with bin/korinda-atelier and the bench programs).
# Prints rows of the benchmark table: the medians, their ratio, the spread of the ratios of
# the runs (lowest-highest) and the load average at the start and at the end of the runs.
BUILD=$1
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
RUNS=${BENCH_RUNS:-5}
WORK_PREFIX=korinda-bench-atelier
source "$SOURCE/tests/e2e/lib/xsession.sh"
# The program benchmark's function definitions (launch, poll_window, stop, row, pairs,
# time_to_window, cpu_to_window…) and its check of perf, without its runs.
source <(awk '
  /^[A-Za-z_][A-Za-z0-9_]*\(\) *\{/ { print; inside = !/\}$/; next }
  inside { print; if (/^\}/) inside = 0; next }
  /PERF_USABLE/ { print }' "$SOURCE/bench/program/ProgramBench.sh")

ATELIER=$BUILD/bin/korinda-atelier
PLAIN="$BUILD/bench/program/korinda_bench_plain_window"
COVER="$SOURCE/stories/le-chat-et-la-lune/couverture.bmp"
TITLE="Nouvelle histoire — Atelier d'histoires Korinda"
# A home of its own for every program run here: the story maker keeps its settings there.
mkdir -p "$WORK/home"
PROGRAM_ENV=(QT_ENABLE_HIGHDPI_SCALING=0 SDL_AUDIODRIVER=dummy HOME="$WORK/home"
  XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share")
"$BUILD/bench/atelier/korinda_bench_atelier_save" --make-pictures "$WORK/pictures" 2 ||
  fail "cannot draw the pictures"
PICTURES=("$WORK/pictures/page1.png" "$WORK/pictures/page2.png")

load() { cut -d' ' -f1 /proc/loadavg; }
# A row of ProgramBench.sh's row(), the load average at the start and at the end of the runs
# after it.
row_with_load() {  # figure baseline-name unit file load-before
  row "$1" "$2" "$3" "$4" | sed "s/\$/   load $5-$(load)/"
}

start_xvfb 1024x768x24 -dpi 96
time_to_window "$TITLE" "$ATELIER" "${PICTURES[@]}" >/dev/null || fail "no story maker window"
time_to_window plain "$PLAIN" plain "$COVER" >/dev/null || fail "no plain window"

: >"$WORK/t.atelier"; : >"$WORK/t.plain"; : >"$WORK/c.atelier"; : >"$WORK/c.plain"
load_before=$(load)
# A run whose program shows no window is left out whole, so that the runs stay paired.
for run in $(seq "$RUNS"); do
  if [ $((run % 2)) = 1 ]; then
    ta=$(time_to_window "$TITLE" "$ATELIER" "${PICTURES[@]}") &&
      tp=$(time_to_window plain "$PLAIN" plain "$COVER") &&
      { echo "$ta" >>"$WORK/t.atelier"; echo "$tp" >>"$WORK/t.plain"; }
    ca=$(cpu_to_window "$TITLE" "$ATELIER" "${PICTURES[@]}") &&
      cp=$(cpu_to_window plain "$PLAIN" plain "$COVER") && [ -n "$ca" ] && [ -n "$cp" ] &&
      { echo "$ca" >>"$WORK/c.atelier"; echo "$cp" >>"$WORK/c.plain"; }
  else
    tp=$(time_to_window plain "$PLAIN" plain "$COVER") &&
      ta=$(time_to_window "$TITLE" "$ATELIER" "${PICTURES[@]}") &&
      { echo "$ta" >>"$WORK/t.atelier"; echo "$tp" >>"$WORK/t.plain"; }
    cp=$(cpu_to_window plain "$PLAIN" plain "$COVER") &&
      ca=$(cpu_to_window "$TITLE" "$ATELIER" "${PICTURES[@]}") && [ -n "$ca" ] && [ -n "$cp" ] &&
      { echo "$ca" >>"$WORK/c.atelier"; echo "$cp" >>"$WORK/c.plain"; }
  fi
done
row_with_load "story maker start-up, 2 pictures" "plain main window shown" ms \
  <(pairs "$WORK/t.atelier" 1 "$WORK/t.plain" 1) "$load_before"
row_with_load "story maker start-up CPU time" "plain main window, CPU" ms \
  <(pairs "$WORK/c.atelier" 1 "$WORK/c.plain" 1) "$load_before"

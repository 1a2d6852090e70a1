#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release, in build-bench) and runs them all, printing one table:
# each figure of the program, the baseline measured in the same run, and their ratio.
# The in-process figures are medians of CPU time; the program figures are medians of wall
# time under a private Xvfb. Each row ends with the spread of its runs: the lowest and highest
# ratio of one run's figure to the baseline of the same run. Set BENCH_RUNS to change the
# number of program start-up runs (5), BENCH_MEMORY_RUNS the runs with a story open (3) and
# BENCH_CHECK_RUNS the checker's (3).
set -eu
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BENCH_BUILD:-$SOURCE/build-bench}
TARGETS=(korinda korinda-verifier korinda_bench_catalogue korinda_bench_pageturn
         korinda_bench_transition korinda_bench_description korinda_bench_minimal_window
         korinda_bench_framewatch korinda_bench_packs korinda_bench_share
         korinda_bench_plain_window korinda_bench_readaloud korinda-atelier
         korinda_bench_atelier_save)

[ -f "$BUILD/build.ninja" ] || cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j2 --target "${TARGETS[@]}" >/dev/null

printf "%-34s %13s   %-26s %13s   %6s   %s\n" figure value baseline value ratio spread
"$BUILD/bench/catalogue/korinda_bench_catalogue"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/pageturn/korinda_bench_pageturn"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/transition/korinda_bench_transition" | grep -v '^figure'
QT_QPA_PLATFORM=offscreen "$BUILD/bench/description/korinda_bench_description"
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$BUILD/bench/readaloud/korinda_bench_readaloud"
"$BUILD/bench/packs/korinda_bench_packs"
QT_QPA_PLATFORM=offscreen "$BUILD/bench/atelier/korinda_bench_atelier_save"
bash "$SOURCE/bench/program/ProgramBench.sh" "$BUILD"
bash "$SOURCE/bench/atelier/AtelierBench.sh" "$BUILD"
bash "$SOURCE/bench/share/ShareBench.sh" "$BUILD"

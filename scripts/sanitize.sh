#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs every unit and widget test there (the end-to-end tests, which drive
# the real program under Xvfb, run in the ordinary build). Any sanitizer report fails a test.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ ! -f build-asan/build.ninja ]; then
  # -O1 keeps the build and the runs short enough for CI while keeping useful stacks.
  cmake -S . -B build-asan -G Ninja -DKORINDA_SANITIZE=ON -DKORINDA_TESTS=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g"
fi
cmake --build build-asan -j2

# Leaks are checked, except those Qt, fontconfig and the audio libraries leave at exit by
# design (tests/sanitize/lsan.supp). Undefined behaviour stops the test at once.
export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan -LE e2e --output-on-failure -j2 --timeout 600

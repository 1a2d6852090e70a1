#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the story readers, the page-count syntax, story paths, cover bitmaps and story packs:
# builds tests/fuzz in build-fuzz/ with clang and runs each target for a short, fixed number of
# inputs (or ten minutes with --long). Exits non-zero when an input crashes a target; the input is
# left in build-fuzz/crashes/. Skipped when clang++-14 is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-runs=20000)
if [ "${1:-}" = "--long" ]; then
  limit=(-max_total_time=600)
fi

if ! command -v clang++-14 >/dev/null; then
  echo "fuzz.sh: clang++-14 not found, fuzzing skipped"
  exit 0
fi

if [ ! -f build-fuzz/build.ninja ]; then
  CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORINDA_FUZZ=ON -DKORINDA_TESTS=OFF -DKORINDA_SANITIZE=ON
fi
cmake --build build-fuzz -j2 --target fuzz_story_readers fuzz_page_count fuzz_story_path fuzz_bitmap fuzz_story_pack

# New inputs go to a scratch corpus; the committed seeds are only read.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/crashes
run() {  # target seeds
  mkdir -p "$work/$1"
  build-fuzz/tests/fuzz/fuzz_$1 "$work/$1" "$2" "${limit[@]}" \
    -max_len=4096 -timeout=10 -artifact_prefix=build-fuzz/crashes/$1-
}
run story_readers tests/fuzz/corpus
run page_count tests/fuzz/corpus-page-count
run story_path tests/fuzz/corpus-story-path
run bitmap tests/fuzz/corpus-bitmap
run story_pack tests/fuzz/corpus-story-pack

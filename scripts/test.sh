#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the unit, widget and
# end-to-end tests, the unit and widget tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then short fuzzing runs of the story readers and their helpers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build -LE e2e --output-on-failure -j2 --timeout 300
# Each end-to-end test drives its own X server and the real program with bounded waits: one at
# a time, so that they do not compete for the two cores, and a failed one is tried once more.
ctest --test-dir build -L e2e --output-on-failure -j1 --timeout 300 --repeat until-pass:2
bash scripts/sanitize.sh
bash scripts/fuzz.sh

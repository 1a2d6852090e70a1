#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the unit, widget and
# end-to-end tests, the unit and widget tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then short fuzzing runs of the story readers and their helpers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j2 --timeout 300
bash scripts/sanitize.sh
bash scripts/fuzz.sh

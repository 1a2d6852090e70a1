#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds everything and runs every test: the unit, widget and
# end-to-end tests, the unit and widget tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then short fuzzing runs of the story readers and their helpers.
#
# Each stage's full output goes to a log in build/test-logs/; the terminal gets one line per
# stage (what ran, its result, CTest's closing line for each CTest run, the time taken, the
# log), the end of the log of a stage that failed, and a closing summary. Exits non-zero when
# any stage fails.
set -uo pipefail
cd "$(dirname "$0")/.."
LOGS=build/test-logs
mkdir -p "$LOGS"
rm -f "$LOGS"/*.log
STAGES=0
FAILED=()
START=$SECONDS

# Runs one stage with its output in "$LOGS/NAME.log" and reports it on one line.
stage() {  # name description command [arguments...]
  local name=$1 what=$2 log="$LOGS/$1.log" began=$SECONDS status result detail
  shift 2
  "$@" >"$log" 2>&1
  status=$?
  STAGES=$((STAGES + 1))
  result=ok
  [ "$status" -eq 0 ] || { result="FAILED (exit $status)"; FAILED+=("$name"); }
  # CTest's closing line ("100% tests passed, 0 tests failed out of N") for each CTest run.
  detail=$(grep -E '^[0-9]+% tests passed' "$log" | paste -sd ';' | sed 's/;/; /g')
  [ -n "$detail" ] || detail=$(stage_detail "$name" "$log")
  printf '%-8s %-44s %-6s %5ss  %s%s\n' "$name" "$what" "${result%% *}" "$((SECONDS - began))" \
    "${detail:+$detail  }" "$log"
  if [ "$status" -ne 0 ]; then
    echo "    $result; the end of $log:"
    tail -n 40 "$log" | sed 's/^/    | /'
  fi
  return "$status"
}

# What a stage without CTest achieved, in a few words.
stage_detail() {  # name log
  case $1 in
    fuzz) grep -cE '^Done [0-9]+ runs' "$2" | sed 's/$/ fuzz targets run to their limit/' ;;
    build) grep -cE '^\[[0-9]+/[0-9]+\]' "$2" | sed 's/$/ build steps/' ;;
  esac
}

summary() {
  local took=$((SECONDS - START))
  if [ ${#FAILED[@]} -eq 0 ]; then
    echo "test.sh: all $STAGES stages passed in ${took}s (logs in $LOGS/)"
  else
    echo "test.sh: ${#FAILED[@]} of $STAGES stages FAILED (${FAILED[*]}) in ${took}s (logs in $LOGS/)"
  fi
}

# Nothing can be tested without the dependencies and the build.
if ! stage deps "install the Debian packages" bash scripts/install-deps.sh --tests ||
  ! stage build "build the program and its tests (build/)" bash scripts/build.sh -DKORINDA_TESTS=ON; then
  summary
  exit 1
fi
stage unit "unit and widget tests (ctest -LE e2e)" \
  ctest --test-dir build -LE e2e --output-on-failure -j2 --timeout 300
# Each end-to-end test drives its own X server and the real program with bounded waits: one at
# a time, so that they do not compete for the two cores, and a failed one is tried once more.
stage e2e "end-to-end tests (ctest -L e2e)" \
  ctest --test-dir build -L e2e --output-on-failure -j1 --timeout 300 --repeat until-pass:2
stage asan "unit and widget tests under ASan and UBSan" bash scripts/sanitize.sh
stage fuzz "short fuzzing of the readers (build-fuzz/)" bash scripts/fuzz.sh
summary
[ ${#FAILED[@]} -eq 0 ]

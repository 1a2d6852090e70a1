#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Eight copies of the program started at the same moment: exactly one runs; the seven others
# end with exit code 0 before they show any window. Argument: the built program.
source "$(dirname "${BASH_SOURCE[0]}")/../hostile/session.sh"

COPIES=8
start_xvfb 1024x768x24
install_program
mkdir -p "$PROG/stories/une"
printf '[TITLE]\r\nUne\r\n' >"$PROG/stories/une/une.KRN"

# Every copy waits on the open of one pipe; opening its other end releases them all at once.
mkfifo "$WORK/go"
pids=()
for n in $(seq "$COPIES"); do
  run_program "copy$n" sh -c ': <"$0"; exec "$@"' "$WORK/go"
  pids+=("$LAST_PID")
done
# Bounded wait until each starter is blocked on the pipe (it has not yet become the program).
end=$(deadline 20)
for pid in "${pids[@]}"; do
  until grep -q '^State:.*S' "/proc/$pid/status" 2>/dev/null &&
    [ "$(readlink "/proc/$pid/exe")" != "$PROG/korinda" ]; do
    before "$end" || fail "copy $pid never waited on the start signal"
    sleep 0.05
  done
done
sleep 0.5
: >"$WORK/go"

# Seven end with 0; windows are watched all along: none may belong to them.
end=$(deadline 120)
ended=()
windowed=()
while [ ${#ended[@]} -lt $((COPIES - 1)) ]; do
  before "$end" || fail "only ${#ended[@]} copies ended"
  for pid in "${pids[@]}"; do
    case " ${ended[*]} " in *" $pid "*) continue ;; esac
    if alive "$pid"; then
      [ -n "$(xdotool search --pid "$pid" 2>/dev/null)" ] && windowed+=("$pid")
    else
      wait "$pid"
      code=$?
      [ "$code" -eq 0 ] || fail "copy $pid ended with exit code $code"
      ended+=("$pid")
    fi
  done
  sleep 0.05
done
survivor=
for pid in "${pids[@]}"; do
  case " ${ended[*]} " in *" $pid "*) ;; *) survivor=$pid ;; esac
done
for pid in "${windowed[@]}"; do
  [ "$pid" = "$survivor" ] || fail "copy $pid showed a window before it ended"
done
alive "$survivor" || fail "no copy is left running"
wait_main_window "$survivor" 120
[ "$(visible_windows KORINDA | wc -l)" -eq 1 ] || fail "more than one main window"
alive "$survivor" || fail "the running copy ended"
quit_and_check "$survivor"
echo "race: passed"

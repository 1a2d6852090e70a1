#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The accessible names as a screen reader gets them: the built program with the sample
# stories, under its own Xvfb, D-Bus session and accessibility bus, read over AT-SPI.
# Arguments: the built program.
if [ "${KORINDA_A11Y_SESSION:-}" != 1 ]; then
  # A private session bus, ended with the script, so the accessibility bus is ours alone.
  KORINDA_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
HERE=$(dirname "$0")
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xsession.sh"
PROGRAM_BUILT=$1

start_xvfb 1024x768x24 -dpi 96

# A copy of the program folder: the program, its library, its help file and the samples.
install_program "$PROG" "$(dirname "$PROGRAM_BUILT")"/stories/*

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/at-spi.log" 2>&1 &
STARTED+=("$!")

run_logged korinda QT_ENABLE_HIGHDPI_SCALING=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  QT_ACCESSIBILITY=1 "$PROG/korinda"
pid=$LAST_PID
wait_window KORINDA 60 "$pid" >/dev/null

# The reader needs Debian's Python, where python3-pyatspi lives.
/usr/bin/python3 "$HERE/read_names.py" "$pid" >"$WORK/reader.log" 2>&1 ||
  fail "the accessible tree is not as expected"
cat "$WORK/reader.log"
alive "$pid" || fail "the program ended"
echo PASS

#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The About box of a program installed in a folder with accents (UTF-8 on disk) shows that
# folder as it is named, read over AT-SPI as a screen reader reads it.
# Argument: the built program.
if [ "${KORINDA_A11Y_SESSION:-}" != 1 ]; then
  # A private session bus, ended with the script, so the accessibility bus is ours alone.
  KORINDA_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
HERE=$(dirname "$0")
source "$HERE/../lib/xsession.sh"
PROGRAM_BUILT=$1
PROG="$WORK/Téléchargements/Korinda"

start_xvfb 1024x768x24 -dpi 96
install_program

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/at-spi.log" 2>&1 &
STARTED+=("$!")

run_logged korinda QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$PROG/korinda"
pid=$LAST_PID
wait_window KORINDA 60 "$pid" >/dev/null

# The reader needs Debian's Python, where python3-pyatspi lives.
/usr/bin/python3 "$HERE/about_path.py" "$pid" "$PROG/korinda" >"$WORK/reader.log" 2>&1 ||
  fail "the About box does not show the program's path"
cat "$WORK/reader.log"
alive "$pid" || fail "the program ended"
echo PASS

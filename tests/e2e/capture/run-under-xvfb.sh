#!/bin/bash
# Usage: run-under-xvfb.sh WIDTHxHEIGHTxDEPTH program
# Starts a private Xvfb with a black root window on a free display, runs the program against
# it with the screen's measures as arguments, and stops the server whatever happens.
set -u
screen=$1
program=$2
IFS=x read -r width height depth <<<"$screen"

fifo_dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -br -nolisten tcp 3>"$fifo_dir/display" 2>"$fifo_dir/xvfb.log" &
xvfb=$!
if ! read -r -t 20 number <"$fifo_dir/display"; then
  echo "Xvfb did not start:" >&2
  cat "$fifo_dir/xvfb.log" >&2
  exit 1
fi

DISPLAY=":$number" QT_QPA_PLATFORM=xcb "$program" "$width" "$height" "$depth"

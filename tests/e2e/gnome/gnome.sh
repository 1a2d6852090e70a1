#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program on Debian's default desktop: GNOME's compositor (mutter) on Wayland, here nested
# in Xvfb with one 1920 x 1080 screen, in a session that says what GNOME's says
# (XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP=GNOME, a Wayland display and GNOME's X server,
# XWayland). Places are read off the screen's pixels, whatever kind of window shows them.
#
# | check                                                                                  |
# |----------------------------------------------------------------------------------------|
# | the splash stands at the centre of the screen                                          |
# | the main window stands at the centre of the screen, named after the program's menu entry |
# | a double click on its title bar, then Super+Up, leave it where and as big as it was     |
# | Tab to "Lecture" and Enter open the viewer over the whole screen, page 1 at the centre  |
# | Escape leaves the story and the main window is back at its place                       |
#
# Skipped, with the reason, where mutter cannot start.
# Arguments: the built program, the splash picture.
source "$(dirname "$0")/../lib/xsession.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
PROGRAM_BUILT=$1
SPLASH=$2
FAIL_LOG_LINES=+1
skip() { echo "SKIPPED: $*"; exit 77; }
for tool in mutter Xwayland dbus-run-session; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

P1=200,30,30
P2=30,160,40
install_program
python3 "$HERE/../program/story.py" "$PROG/stories" couleurs.KRN "Trois couleurs" \
  --silent-first "$P1" "$P2" "$P1" || fail "cannot write the story"
start_xvfb 1920x1080x24 -dpi 96

# mutter with a session bus of its own; the command it runs in its session says where that
# session's displays are, then waits.
GNOME_RUNTIME=$WORK/gnome-runtime
mkdir -p "$GNOME_RUNTIME" "$WORK/home"
chmod 700 "$GNOME_RUNTIME"
cat >"$WORK/session.sh" <<'SESSION'
echo "$$ $PPID $DISPLAY $WAYLAND_DISPLAY $DBUS_SESSION_BUS_ADDRESS ${XAUTHORITY:-}" >"$1.tmp" &&
  mv "$1.tmp" "$1"
exec sleep 600
SESSION
env -i PATH=/usr/bin:/bin HOME="$WORK/home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$GNOME_RUNTIME" \
  MUTTER_DEBUG_DUMMY_MODE_SPECS=1920x1080 \
  dbus-run-session -- mutter --nested --wayland -- bash "$WORK/session.sh" "$WORK/session" \
  >>"$WORK/mutter.log" 2>&1 &
STARTED+=("$!")
end=$(deadline 30)
until [ -s "$WORK/session" ]; do
  before "$end" || { tail -n 20 "$WORK/mutter.log"; skip "mutter does not start here"; }
  sleep 0.1
done
read -r WAITER MUTTER XWAYLAND WAYLAND BUS XAUTH <"$WORK/session"
STARTED+=("$WAITER" "$MUTTER")

# The program as GNOME's session starts it: nothing says which toolkit platform to take.
run_gnome() {  # log-name
  env -i PATH=/usr/bin:/bin HOME="$WORK/home" XDG_RUNTIME_DIR="$GNOME_RUNTIME" \
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME WAYLAND_DISPLAY="$WAYLAND" \
    DISPLAY="$XWAYLAND" XAUTHORITY="$XAUTH" DBUS_SESSION_BUS_ADDRESS="$BUS" SDL_AUDIODRIVER=dummy \
    "$PROG/korinda" >>"$WORK/$1.log" 2>&1 &
  LAST_PID=$!
  STARTED+=("$LAST_PID")
}
keys() { xdotool key --delay 150 "$@" || fail "xdotool failed"; }

# Where the main window's 442 x 215 inside stands, from its cover (the story's yellow 80 x 80
# picture, whose top-left corner is 352, 14 inside the window); left in MX, MY.
COVER_X=352
COVER_Y=14
main_window_at() {
  local at
  at=$(python3 "$HERE/find_colour.py" 250,250,0 80) || return 1
  read -r MX MY <<<"$at"
  MX=$((MX - COVER_X)) MY=$((MY - COVER_Y))
}
wait_main_window() {  # seconds
  local end
  end=$(deadline "$1")
  until main_window_at; do
    alive "$program" || fail "the program ended"
    before "$end" || fail "the main window never showed its story's cover"
    sleep 0.3
  done
}

run_gnome korinda
program=$LAST_PID
# The splash (800 x 600) shows its picture at 560, 240 for more than two seconds.
end=$(deadline 30)
until python3 "$HERE/../wm/hidden_by.py" "$SPLASH" 560,240 560,240,800,600 >/dev/null; do
  alive "$program" || fail "the program ended before its splash showed"
  before "$end" || fail "the splash never showed at the centre of the screen (560, 240)"
  sleep 0.2
done

wait_main_window 60
# The frame is centred; GNOME's title bar is above the inside, so the inside's centre may lie
# lower than the screen's by up to half that bar.
centre_x=$((MX + 221)) centre_y=$((MY + 107))
[ "$centre_x" -ge 956 ] && [ "$centre_x" -le 964 ] && [ "$centre_y" -ge 536 ] &&
  [ "$centre_y" -le 570 ] || fail "the main window's inside stands at $MX, $MY, not at the centre"
export XAUTHORITY=$XAUTH
id=$(DISPLAY=$XWAYLAND xdotool search --onlyvisible --name '^KORINDA$' 2>/dev/null | head -n1)
[ -n "$id" ] || fail "no window KORINDA on GNOME's X server"
DISPLAY=$XWAYLAND xprop -id "$id" WM_CLASS | grep -q '"korinda"' ||
  fail "the main window's class is not korinda: $(DISPLAY=$XWAYLAND xprop -id "$id" WM_CLASS)"

# A double click on the title bar maximises a window that can be; this one keeps its place.
xdotool mousemove "$centre_x" "$((MY - 12))" click --repeat 2 --delay 120 1 ||
  fail "xdotool failed"
sleep 1
main_window_at || fail "the main window is gone after a double click on its title bar"
[ "$MX $MY" = "$((centre_x - 221)) $((centre_y - 107))" ] ||
  fail "a double click on the title bar moved the main window to $MX, $MY"
xdotool mousemove "$centre_x" "$centre_y"
keys super+Up
sleep 1
main_window_at || fail "the main window is gone after Super+Up"
[ "$MX $MY" = "$((centre_x - 221)) $((centre_y - 107))" ] ||
  fail "Super+Up moved the main window to $MX, $MY"

# The focus starts on "Quitter"; five steps on is "Lecture". The pointer, which GNOME draws on
# the screen, is put where no point is read.
xdotool mousemove 100 900
keys Tab Tab Tab Tab Tab Return
python3 "$HERE/../program/screen.py" wait 20 "560,240=$P1" "1359,839=$P1" "960,540=$P1" \
  "5,5=0,0,0" "559,239=0,0,0" "1914,1074=0,0,0" 2>>"$WORK/pixels.log" ||
  fail "the viewer never covered the screen with page 1 at its centre"
keys Escape
wait_main_window 15
[ "$MX $MY" = "$((centre_x - 221)) $((centre_y - 107))" ] ||
  fail "after the story the main window stands at $MX, $MY"
echo "PASS"

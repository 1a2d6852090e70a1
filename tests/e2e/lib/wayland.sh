# SPDX-License-Identifier: GPL-3.0-or-later
# A headless Wayland desktop (sway) for the end-to-end tests, over the work folder of
# xsession.sh (sourced first). sway refuses to run as root: run by root, sway, the program and
# the tools that talk to them (swaymsg, grim, wtype) run as an unprivileged user with a
# runtime folder of their own; the work folder is opened to that user.
#
# After start_sway:  as_user command...   runs a command in the session (no X display)
#                    run_in_session log [VAR=value...] command...   the same in the
#                    background, logged like run_logged; its id is left in LAST_PID
# At any time:       session_copy folder file...   copies files for that user to read into
#                    $WL_TOOLS/folder: the source tree may sit in a folder only its owner can
#                    enter (a home folder, a `mktemp -d`), so the session never reads it

WL_USER=nobody
WL_GROUP=nogroup
WL_RUNTIME=$WORK/wl-runtime
WL_HOME=$WORK/wl-home
WL_TOOLS=$WORK/wl-tools
WL_DISPLAY_NAME=
SWAY_SOCKET=

# The start of a command line that runs in the session, left in SESSION.
session_command() {
  SESSION=()
  [ "$(id -u)" -eq 0 ] && SESSION=(setpriv --reuid="$WL_USER" --regid="$WL_GROUP" --clear-groups)
  SESSION+=(env -i PATH=/usr/bin:/bin HOME="$WL_HOME" XDG_RUNTIME_DIR="$WL_RUNTIME")
  # Empty names would mislead sway itself, which takes its socket's path from SWAYSOCK.
  [ -n "$WL_DISPLAY_NAME" ] && SESSION+=(WAYLAND_DISPLAY="$WL_DISPLAY_NAME" SWAYSOCK="$SWAY_SOCKET")
  return 0
}

as_user() {
  session_command
  "${SESSION[@]}" "$@"
}

run_in_session() {  # log-name [VAR=value...] command [arguments...]
  local log=$1
  shift
  session_command
  "${SESSION[@]}" QT_QPA_PLATFORM=wayland "${PROGRAM_ENV[@]}" "$@" >>"$WORK/$log.log" 2>&1 &
  LAST_PID=$!
  STARTED+=("$LAST_PID")
}

session_copy() {  # folder file...
  local to=$WL_TOOLS/$1
  shift
  mkdir -p "$to" && cp "$@" "$to/" || fail "cannot copy $* for the session"
  chmod 755 "$WORK" "$WL_TOOLS" "$to" && chmod a+r "$to"/* || fail "cannot open $to to the session"
}

# sway with one headless output of the given size, no bar and no X server; returns once it
# answers.
start_sway() {  # WIDTHxHEIGHT
  local end socket display
  chmod 755 "$WORK"
  mkdir -p "$WL_RUNTIME" "$WL_HOME"
  chmod 700 "$WL_RUNTIME"
  [ "$(id -u)" -eq 0 ] && chown "$WL_USER:$WL_GROUP" "$WL_RUNTIME" "$WL_HOME"
  printf '%s\n' "output HEADLESS-1 resolution $1 position 0 0" "xwayland disable" \
    >"$WORK/sway.config"
  chmod 644 "$WORK/sway.config"
  WL_DISPLAY_NAME=
  SWAY_SOCKET=
  session_command
  "${SESSION[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$WORK/sway.config" >>"$WORK/sway.log" 2>&1 &
  STARTED+=("$!")
  end=$(deadline 30)
  for (( ; ; )); do
    socket=$(ls "$WL_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n1)
    display=$(cd "$WL_RUNTIME" && ls wayland-* 2>/dev/null | grep -v lock | head -n1)
    if [ -n "$socket" ] && [ -n "$display" ]; then
      WL_DISPLAY_NAME=$display SWAY_SOCKET=$socket
      as_user swaymsg -t get_version >/dev/null 2>&1 && return 0
      WL_DISPLAY_NAME= SWAY_SOCKET=
    fi
    before "$end" || fail "sway does not start"
    sleep 0.1
  done
}

# SPDX-License-Identifier: GPL-3.0-or-later
# A desktop on the private X server of xsession.sh: a stacking window manager (openbox) and a
# panel (tint2) along the bottom edge, each with its settings in the work folder. Sourced
# after xsession.sh; the started programs end with the test.

# The window manager has taken over once the root window names its check window.
start_window_manager() {
  local end
  mkdir -p "$WORK/home"
  run_logged openbox HOME="$WORK/home" openbox --sm-disable
  end=$(deadline 20)
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    alive "$LAST_PID" || fail "openbox ended at start"
    before "$end" || fail "openbox does not take over the screen"
    sleep 0.1
  done
}

# The panel's window along the bottom edge, 30 pixels high, kept above other windows and of
# a plain colour that no test picture uses, PANEL_RGB; its id is left in PANEL.
PANEL_RGB=255,215,0
start_panel() {
  local end
  mkdir -p "$WORK/home"
  cat >"$WORK/tint2rc" <<'RC'
rounded = 0
border_width = 0
background_color = #FFD700 100
border_color = #000000 0
panel_items = T
panel_size = 100% 30
panel_position = bottom center horizontal
panel_layer = top
panel_background_id = 1
strut_policy = follow_size
autohide = 0
RC
  run_logged tint2 HOME="$WORK/home" tint2 -c "$WORK/tint2rc"
  end=$(deadline 20)
  PANEL=
  until [ -n "$PANEL" ]; do
    alive "$LAST_PID" || fail "tint2 ended at start"
    before "$end" || fail "no panel after 20 s"
    sleep 0.1
    PANEL=$(xdotool search --onlyvisible --class tint2 2>/dev/null | head -n1)
  done
}

# Where a window lies on the screen, its frame left out: "x y width height".
window_rect() {  # id
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

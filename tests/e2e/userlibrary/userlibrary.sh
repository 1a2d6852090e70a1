#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A parent's story: the program installed from the .deb (unpacked into a scratch root), HOME
# a scratch folder whose "Documents/Histoires Korinda" holds one story of three solid-colour
# pages. The story is listed after the sample stories of the program's folder, and once chosen
# it opens and plays. A folder named on the command line that does not exist costs one French
# line on standard error; the program creates nothing in the user's folders.
# Argument: the build folder.
source "$(dirname "$0")/../program/lib.sh"
BUILD=$1
PROGRAM_BUILT=

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/packages" >"$WORK/cpack.log" 2>&1 ||
  fail "cpack -G DEB failed"
ROOT=$WORK/root
dpkg -x "$WORK"/packages/korinda_*.deb "$ROOT" || fail "cannot unpack the .deb"
INSTALLED=$ROOT/usr/lib/korinda/korinda
[ -x "$INSTALLED" ] || fail "no program in /usr/lib/korinda"

# The user's home: the documents folder is ~/Documents, as on a desktop without
# user-dirs.dirs.
HOME_DIR=$WORK/home
USER_FOLDER="$HOME_DIR/Documents/Histoires Korinda"
P1=200,30,30
P2=30,160,40
P3=40,60,210
python3 "$(dirname "$0")/../program/story.py" "$USER_FOLDER/couleurs" couleurs.KRN \
  "Trois couleurs" --silent-first "$P1" "$P2" "$P3" || fail "cannot write the story"
(cd "$HOME_DIR" && find . | sort) >"$WORK/home-before"

start_screen 24
run_logged korinda HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
  XDG_DATA_HOME="$HOME_DIR/.local/share" XDG_CACHE_HOME="$WORK/cache" \
  "$INSTALLED" "$WORK/absent"
program=$LAST_PID
main=$(wait_window KORINDA 60 "$program")

# The missing folder was reported once, in French.
grep -Fxq "korinda : le dossier « $WORK/absent » n'existe pas ; il est ignoré." \
  "$WORK/korinda.log" || fail "no French line for the missing folder"
[ "$(grep -c 'absent' "$WORK/korinda.log")" -eq 1 ] || fail "the missing folder was reported more than once"

# The list: the three sample stories of the program's folder, then the user's story. The last
# entry is chosen from the open list.
click $((MAIN_LEFT + 170)) $((MAIN_TOP + 20))
end=$(deadline 20)
until xdotool search --onlyvisible --pid "$program" 2>/dev/null | grep -vx "$main" >/dev/null; do
  before "$end" || fail "the title list does not open"
  sleep 0.1
done
xdotool key End
xdotool key Return

# Its cover (80 x 80, yellow) and its description show in the main window.
wait_screen 20 "the user's story's cover" "$((MAIN_LEFT + 360)),$((MAIN_TOP + 22))=250,250,0" \
  "$((MAIN_LEFT + 420)),$((MAIN_TOP + 80))=250,250,0"

click_lecture
viewer=$(wait_window Form2 20)
whole_page() {  # colour
  echo "112,84=$1" "911,683=$1" "512,384=$1" "5,5=0,0,0" "912,684=0,0,0"
}
# shellcheck disable=SC2046
wait_screen 20 "page 1 of the user's story" $(whole_page "$P1")
xdotool windowfocus "$viewer"
xdotool key Right
# shellcheck disable=SC2046
wait_screen 20 "page 2 of the user's story" $(whole_page "$P2")
wait_narration "on page 2" 15
xdotool windowfocus "$viewer"
xdotool key Escape
wait_no_window Form2 15
quit_and_check "$program"

# Nothing was added to the user's story folders.
(cd "$HOME_DIR" && find . | sort) >"$WORK/home-after"
diff "$WORK/home-before" "$WORK/home-after" | grep '^> ./Documents' >"$WORK/added" &&
  fail "the program created: $(cat "$WORK/added")"
echo "PASS"

#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A story that reached a family as a .zip, dropped as it is into the user's "Documents/Histoires
# Korinda": the pack holds the story's folder, its story file naming its pages with '\' and in
# another letter case, as Windows' compressed-folder command leaves it. The story is listed
# with its cover, "Lecture" shows page 1, Right shows page 2, the narration is heard; nothing is
# unpacked: the home folder and the temporary folder hold no new file afterwards.
# Argument: the built program.
source "$(dirname "$0")/../program/lib.sh"

P1=200,30,30
P2=30,160,40
HOME_DIR=$WORK/home
USER_FOLDER="$HOME_DIR/Documents/Histoires Korinda"
mkdir -p "$USER_FOLDER" "$WORK/tmp"

python3 "$(dirname "$0")/../program/story.py" "$WORK/source/Conte" conte.KRN "Conte en paquet" \
  "$P1" "$P2" || fail "cannot write the story"
python3 - "$WORK/source" "$USER_FOLDER/Conte.zip" <<'PY' || fail "cannot write the pack"
import os, sys, zipfile
source, pack = sys.argv[1:]
with open(os.path.join(source, "Conte", "conte.KRN"), "rb") as f:
    text = f.read()
# Windows' story files name their pages with '\' and in any letter case.
text = text.replace(b"conte-page", b"..\\Conte\\CONTE-PAGE")
with zipfile.ZipFile(pack, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Conte/conte.KRN", text)
    for name in sorted(os.listdir(os.path.join(source, "Conte"))):
        if name != "conte.KRN":
            z.write(os.path.join(source, "Conte", name), "Conte/" + name)
PY
rm -rf "$WORK/source"
install_program
(cd "$HOME_DIR" && find . -printf '%p %s %T@\n' | sort) >"$WORK/home-before"

start_screen 24
run_logged korinda HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" \
  XDG_DATA_HOME="$HOME_DIR/.local/share" XDG_CACHE_HOME="$WORK/cache" TMPDIR="$WORK/tmp" \
  "$PROG/korinda"
program=$LAST_PID
wait_window KORINDA 60 "$program" >/dev/null

# The one story is listed and selected: its cover (80 x 80, yellow) read from the pack.
wait_screen 20 "the packed story's cover" "$((MAIN_LEFT + 360)),$((MAIN_TOP + 22))=250,250,0" \
  "$((MAIN_LEFT + 420)),$((MAIN_TOP + 80))=250,250,0"

click_lecture
viewer=$(wait_window Form2 20 "$program")
whole_page() {  # colour
  echo "112,84=$1" "911,683=$1" "512,384=$1" "5,5=0,0,0" "912,684=0,0,0"
}
# shellcheck disable=SC2046
wait_screen 20 "page 1 of the packed story" $(whole_page "$P1")
wait_narration "on page 1" 15
xdotool windowfocus "$viewer"
xdotool key Right
# shellcheck disable=SC2046
wait_screen 20 "page 2 of the packed story" $(whole_page "$P2")
xdotool windowfocus "$viewer"
xdotool key Escape
wait_no_window Form2 15
quit_and_check "$program"

grep -q "Archive" "$WORK/korinda.log" && fail "the pack was refused: $(cat "$WORK/korinda.log")"
(cd "$HOME_DIR" && find . -printf '%p %s %T@\n' | sort) >"$WORK/home-after"
diff "$WORK/home-before" "$WORK/home-after" >"$WORK/home-diff" ||
  fail "the home folder changed: $(cat "$WORK/home-diff")"
[ -z "$(ls -A "$WORK/tmp")" ] || fail "the program wrote in the temporary folder: $(ls -A "$WORK/tmp")"
echo "PASS"

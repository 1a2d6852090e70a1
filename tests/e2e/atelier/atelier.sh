#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A class makes a two-page talking story in the story maker and plays it at once in the player.
# The player runs first, in a home without a documents folder. The story maker starts with two
# pictures on its command line, records page 1's voice from SDL's disk capture driver fed with
# a spoken sentence, and saves: the pack lands in "Documents/Histoires Korinda" (made by the
# save), the checker finds no error in it, and the running player lists its title without a
# restart and plays page 1 with its narration heard. Then a save of the same story is killed
# (SIGKILL) while its temporary file is being written: the previous pack is left as it was, and
# the next save removes the temporary the killed one left.
# Arguments: the built player, the built story maker, the built checker.
source "$(dirname "$0")/../program/lib.sh"
ATELIER=$2
VERIFIER=$3
HERE=$(dirname "$0")
RATE=48000

HOME_DIR=$WORK/home
mkdir -p "$HOME_DIR"
FOLDER="$HOME_DIR/Documents/Histoires Korinda"
PACK="$FOLDER/le-depart-de-zoe.zip"
P1=200,40,40
P2=40,150,60
convert -size 800x600 "xc:rgb($P1)" "$WORK/zoe-1.png" &&
  convert -size 800x600 "xc:rgb($P2)" "$WORK/zoe-2.png" || fail "cannot draw the pictures"
python3 "$HERE/spoken.py" "$WORK/voice.raw" "$RATE" "Zoé part en voyage avec son chat." \
  >/dev/null || fail "cannot make the spoken sentence"
home_env=(HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" XDG_DATA_HOME="$HOME_DIR/.local/share"
  XDG_CACHE_HOME="$WORK/cache")

start_screen 24
install_program
run_logged korinda "${home_env[@]}" "$PROG/korinda"
player=$LAST_PID
main=$(wait_window KORINDA 60 "$player")

# The story maker's window, by its process.
atelier_window() {  # pid
  local end id
  end=$(deadline 60)
  for (( ; ; )); do
    id=$(xdotool search --onlyvisible --pid "$1" --name "Atelier d'histoires Korinda" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    alive "$1" || fail "the story maker ended before its window showed"
    before "$end" || fail "no story maker window after 60 s"
    sleep 0.1
  done
}

run_logged atelier "${home_env[@]}" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN="$WORK/voice.raw" \
  SDL_DISKAUDIOFILE="$WORK/atelier-out.raw" "$ATELIER" "$WORK/zoe-1.png" "$WORK/zoe-2.png"
atelier=$LAST_PID
window=$(atelier_window "$atelier")
xdotool windowfocus --sync "$window"
# The title has the keyboard when a story starts. Typed in plain letters: xdotool types an
# accented letter by changing the server's keyboard map for it, which a second client does not
# always see in time (the accents' way into the story file has tests of its own).
xdotool type --delay 30 "Le depart de Zoe"
# One press starts the take, one ends it, once the sentence and the silence after it are heard.
xdotool key ctrl+r
sleep 4.5
xdotool key ctrl+r
sleep 0.5
xdotool key ctrl+s
end=$(deadline 60)
until [ -f "$PACK" ]; do
  alive "$atelier" || fail "the story maker ended while saving"
  before "$end" || fail "no pack $PACK after 60 s"
  sleep 0.2
done
sleep 0.5
unzip -l "$PACK" >"$WORK/pack-list.txt" || fail "the pack is no zip archive"
grep -q 'page1\.ogg' "$WORK/pack-list.txt" || fail "page 1's narration is not in the pack: $(cat "$WORK/pack-list.txt")"
grep -q 'page2\.ogg' "$WORK/pack-list.txt" && fail "page 2 was never recorded but has a narration"
[ "$(find "$FOLDER" -mindepth 1 | wc -l)" -eq 1 ] || fail "more than the pack in the folder: $(ls -A "$FOLDER")"
QT_QPA_PLATFORM=offscreen "$VERIFIER" "$PACK" >"$WORK/verifier.log" 2>&1 ||
  fail "the checker finds fault with the saved pack"
grep -q "^0 erreur" "$WORK/verifier.log" || fail "the checker reports an error"

# The running player lists the story: chosen from its list, its cover (page 1's picture) shows.
listed=
end=$(deadline 40)
while before "$end"; do
  xdotool windowraise "$main" 2>/dev/null
  xdotool windowfocus --sync "$main" 2>/dev/null
  click $((MAIN_LEFT + 170)) $((MAIN_TOP + 20))
  sleep 0.3
  xdotool key End Return
  if python3 "$SCREEN_PY" wait 2 "$((MAIN_LEFT + 360)),$((MAIN_TOP + 22))=$P1" \
    "$((MAIN_LEFT + 420)),$((MAIN_TOP + 80))=$P1" 2>/dev/null; then
    listed=1
    break
  fi
done
[ -n "$listed" ] || fail "the running player does not list the saved story"
xdotool windowraise "$main"
click_lecture
viewer=$(wait_window Form2 20)
wait_screen 20 "page 1 of the story made" "112,84=$P1" "911,683=$P1" "512,384=$P1"
wait_narration "on page 1 of the story made" 15
xdotool windowfocus "$viewer"
xdotool key Escape
wait_no_window Form2 15

# A save killed while its temporary file is written leaves the previous pack as it was. The
# story now has many pages of noise, so that the temporary file takes a while to write.
before_sum=$(sha256sum <"$PACK")
kill "$atelier"
wait_exit "$atelier" 20
pages=()
for i in $(seq 1 30); do
  convert -size 800x600 xc: +noise Random "$WORK/noise-$i.png" || fail "cannot draw noise"
  pages+=("$WORK/noise-$i.png")
done
run_logged atelier2 "${home_env[@]}" "$ATELIER" "${pages[@]}"
second=$LAST_PID
window=$(atelier_window "$second")
xdotool windowfocus --sync "$window"
xdotool type --delay 30 "Le depart de Zoe"
python3 "$HERE/killwatch.py" "$FOLDER" ".le-depart-de-zoe.zip" "$second" 120 >"$WORK/killwatch.log" &
watch=$!
sleep 0.3
xdotool key ctrl+s
wait "$watch" || fail "the save's temporary file never showed; the folder holds: $(ls -A "$FOLDER")"
wait_exit "$second" 10
[ "$(sha256sum <"$PACK")" = "$before_sum" ] || fail "the killed save changed the previous pack"
QT_QPA_PLATFORM=offscreen "$VERIFIER" "$PACK" >"$WORK/verifier2.log" 2>&1 ||
  fail "the previous pack no longer passes the checker"
ls -A "$FOLDER" | grep -v '^\.' | grep -vx 'le-depart-de-zoe.zip' >"$WORK/extra" &&
  fail "the killed save left a visible file: $(cat "$WORK/extra")"
# The story opened again from its pack and saved: the temporary the killed save left is gone,
# and the folder holds the pack alone.
ls -A "$FOLDER" | grep -q '^\.le-depart-de-zoe\.zip\.' || fail "the killed save left no temporary to find"
run_logged atelier3 "${home_env[@]}" "$ATELIER" "$PACK"
third=$LAST_PID
window=$(atelier_window "$third")
xdotool windowfocus --sync "$window"
before_time=$(stat -c %Y.%y "$PACK")
xdotool key ctrl+s
end=$(deadline 60)
until [ "$(stat -c %Y.%y "$PACK")" != "$before_time" ] && [ "$(ls -A "$FOLDER")" = "le-depart-de-zoe.zip" ]; do
  before "$end" || fail "after a new save the folder holds: $(ls -A "$FOLDER")"
  sleep 0.2
done
QT_QPA_PLATFORM=offscreen "$VERIFIER" "$PACK" >"$WORK/verifier3.log" 2>&1 ||
  fail "the pack saved again does not pass the checker"
kill "$third"
wait_exit "$third" 20
xdotool windowraise "$main"
quit_and_check "$player"
echo "PASS"

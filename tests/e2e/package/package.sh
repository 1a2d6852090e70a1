#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The packages: builds the .deb and the .tar.gz from the build folder, checks what each one
# installs (lintian and appstreamcli on the .deb), then starts each installed copy under Xvfb
# and checks that it finds the sample stories of its own folder and quits cleanly: the .deb
# installed by dpkg into a scratch root (twice, removed, installed again), the .tar.gz
# unpacked and then moved elsewhere, as onto a USB stick.
# Arguments: the build folder, 1 when korinda-verifier is built (else 0), 1 when the story
# maker korinda-atelier is built (else 0).
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xsession.sh"
BUILD=$1
WITH_VERIFIER=$2
WITH_ATELIER=${3:-0}
SOURCE=$(cd "$(dirname "$0")/../../.." && pwd)

for generator in DEB TGZ; do
  cpack --config "$BUILD/CPackConfig.cmake" -G "$generator" -B "$WORK/packages" \
    >"$WORK/cpack-$generator.log" 2>&1 || fail "cpack -G $generator failed"
done
debs=("$WORK"/packages/*.deb)
tgzs=("$WORK"/packages/*.tar.gz)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
[ ${#tgzs[@]} -eq 1 ] && [ -f "${tgzs[0]}" ] || fail "expected one .tar.gz, got: ${tgzs[*]}"
DEB=${debs[0]}
TGZ=${tgzs[0]}

# --- What a program folder holds, wherever it is.
check_program_folder() {  # folder
  local dir=$1 f runpath
  for f in korinda libVostrelWindows.so Korinda.hlp; do
    [ -f "$dir/$f" ] || fail "$dir: $f missing"
  done
  [ -x "$dir/korinda" ] || fail "$dir/korinda is not executable"
  if [ "$WITH_VERIFIER" = 1 ]; then
    [ -x "$dir/korinda-verifier" ] || fail "$dir: korinda-verifier missing"
  fi
  if [ "$WITH_ATELIER" = 1 ]; then
    [ -x "$dir/korinda-atelier" ] || fail "$dir: korinda-atelier missing"
    # It starts from there, finding every library it needs: its version needs no display.
    [ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$dir/korinda-atelier" --version)" = "korinda-atelier $(dpkg-deb -f "$DEB" Version)" ] ||
      fail "$dir/korinda-atelier --version: $(env -u DISPLAY "$dir/korinda-atelier" --version 2>&1)"
    ldd "$dir/korinda-atelier" | grep "not found" >"$WORK/ldd-atelier.txt" &&
      fail "$dir/korinda-atelier: $(cat "$WORK/ldd-atelier.txt")"
  fi
  # Every sample story, byte for byte.
  (cd "$SOURCE/stories" && find . -type f ! -name CMakeLists.txt) | sort >"$WORK/expected-stories"
  (cd "$dir/stories" && find . -type f) | sort >"$WORK/found-stories"
  diff -u "$WORK/expected-stories" "$WORK/found-stories" >&2 || fail "$dir: stories differ"
  grep -q '\.KRN$' "$WORK/found-stories" || fail "$dir: no story file"
  while read -r f; do
    cmp -s "$SOURCE/stories/$f" "$dir/stories/$f" || fail "$dir/stories/$f differs"
  done <"$WORK/found-stories"
  cmp -s "$SOURCE/resources/Korinda.hlp" "$dir/Korinda.hlp" || fail "$dir: Korinda.hlp differs"
  # The about-box library is found beside the program, through $ORIGIN alone.
  runpath=$(readelf -d "$dir/korinda" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [ "$runpath" = '$ORIGIN' ] || fail "$dir/korinda: run path \"$runpath\", expected \$ORIGIN"
  ldd "$dir/korinda" >"$WORK/ldd.txt"
  grep -q "libVostrelWindows.so => $dir/libVostrelWindows.so" "$WORK/ldd.txt" ||
    fail "$dir/korinda does not load its own libVostrelWindows.so: $(cat "$WORK/ldd.txt")"
  ! grep -q "not found" "$WORK/ldd.txt" || fail "$dir/korinda: $(grep "not found" "$WORK/ldd.txt")"
}

# --- Starts a program folder's copy: the main window shows, with the cover of the first
# sample story (so the stories below the folder were found), and "Quitter" ends it with 0.
# With a data folder given, the program runs as installed from the .deb: the window takes the
# icon that the package installed in that folder's hicolor theme.
check_runs() {  # folder [data folder]
  local dir=$1 data=${2:-} pid main x y
  # A home of its own, so that the user's real story folder plays no part.
  mkdir -p "$WORK/home"
  run_logged "run-$(basename "$dir")" QT_ENABLE_HIGHDPI_SCALING=0 HOME="$WORK/home" \
    XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_DIRS="${data:+$data:}/usr/share" "$dir/korinda"
  pid=$LAST_PID
  main=$(wait_window KORINDA 60 "$pid")
  if [ -n "$data" ]; then
    xprop -id "$main" _NET_WM_ICON >"$WORK/icon.txt" 2>&1
    grep -q "_NET_WM_ICON(CARDINAL) = " "$WORK/icon.txt" ||
      fail "the main window has no icon: $(head -c 200 "$WORK/icon.txt")"
  fi
  eval "$(xdotool getwindowgeometry --shell "$main")"
  x=$X y=$Y
  # The cover is drawn unscaled at (350, 12) of the window; the splash zoom may still be
  # settling when the window first maps, so look again for a while.
  convert "$SOURCE/stories/le-chat-et-la-lune/couverture.bmp" -depth 8 "$WORK/cover.ppm"
  local end diff
  end=$(deadline 20)
  while :; do
    import -window root -crop "80x80+$((x + 350))+$((y + 12))" +repage -depth 8 \
      "$WORK/shown.ppm" 2>/dev/null
    diff=$(compare -metric AE -fuzz 3% "$WORK/cover.ppm" "$WORK/shown.ppm" null: 2>&1) || true
    [ "$diff" = 0 ] && break
    before "$end" || fail "$dir: the main window does not show the first story's cover ($diff pixels differ)"
    sleep 0.2
  done
  xdotool mousemove $((x + 312)) $((y + 188)) click 1
  wait_exit "$pid" 15
  [ "$EXIT_CODE" -eq 0 ] || fail "$dir/korinda ended with exit code $EXIT_CODE"
}

# ===== The .deb
dpkg-deb -f "$DEB" Package | grep -qx korinda || fail "package name: $(dpkg-deb -f "$DEB" Package)"
depends=$(dpkg-deb -f "$DEB" Depends)
for p in libqt6widgets6 libqt6gui6 qt6-qpa-plugins libsdl2-mixer-2.0-0; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "the .deb does not depend on $p: $depends"
done

# Every library that the programs link is a dependency, at the version they need, as
# dpkg-shlibdeps works it out from the package's own tree (the dependencies are written by
# hand).
tree=$WORK/shlibs/debian/korinda
mkdir -p "$tree"
dpkg-deb -R "$DEB" "$tree" || fail "dpkg-deb -R failed"
printf 'Source: korinda\n\nPackage: korinda\nArchitecture: any\n' >"$WORK/shlibs/debian/control"
elves=()
for f in "$tree/usr/lib/korinda"/*; do
  [ -f "$f" ] && [ ! -L "$f" ] && [ "$(head -c 4 "$f")" = $'\x7fELF' ] && elves+=("${f#"$WORK/shlibs/"}")
done
[ ${#elves[@]} -ge 2 ] || fail "no programs found in /usr/lib/korinda of the .deb"
needed=$(cd "$WORK/shlibs" && dpkg-shlibdeps -O "${elves[@]}" 2>"$WORK/shlibdeps.log") ||
  fail "dpkg-shlibdeps: $(cat "$WORK/shlibdeps.log")"
while read -r need; do
  name=${need%% *}
  want=$(sed -n 's/.*(>= \(.*\)).*/\1/p' <<<"$need")
  have=$(sed 's/[,|]/\n/g' <<<"$depends" | sed 's/^ *//' | awk -v n="$name" '$1 == n' | head -n1)
  [ -n "$have" ] || fail "the .deb does not depend on $name, which ${elves[*]##*/} link"
  [ -z "$want" ] && continue
  got=$(sed -n 's/.*(>= \(.*\)).*/\1/p' <<<"$have")
  [ -n "$got" ] && dpkg --compare-versions "$got" ge "$want" ||
    fail "the .deb depends on \"$have\", its programs need \"$need\""
done < <(sed -n 's/^shlibs:Depends=//p' <<<"$needed" | tr ',' '\n' | sed 's/^ *//' | grep .)

# --- lintian: no error and no warning, and nothing overridden.
lintian --pedantic --info --show-overrides "$DEB" >"$WORK/lintian.log" 2>&1
grep -E '^[EW]: ' "$WORK/lintian.log" >"$WORK/lintian-problems" &&
  fail "lintian: $(cat "$WORK/lintian-problems")"
grep -E '^O: ' "$WORK/lintian.log" >"$WORK/lintian-overridden" &&
  fail "lintian tags overridden: $(cat "$WORK/lintian-overridden")"
[ "$(dpkg-deb -f "$DEB" Section)" = education ] || fail "section: $(dpkg-deb -f "$DEB" Section)"

# --- Installed by dpkg into a scratch root with its own package database: twice (the second
# over the first), removed leaving nothing but the database, and installed again.
ROOT=$WORK/root
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
: >"$ROOT/var/lib/dpkg/status"
DPKG=(dpkg --root="$ROOT" --force-depends --force-not-root)
for round in first second; do
  "${DPKG[@]}" -i "$DEB" >"$WORK/dpkg-$round.log" 2>&1 || fail "dpkg -i ($round time) failed"
  "${DPKG[@]}" -s korinda 2>/dev/null | grep -qx 'Status: install ok installed' ||
    fail "korinda not installed after the $round dpkg -i"
done
"${DPKG[@]}" -r korinda >"$WORK/dpkg-remove.log" 2>&1 || fail "dpkg -r failed"
(cd "$ROOT" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg' \
  ! -path './var/lib/dpkg/*') >"$WORK/left"
[ -s "$WORK/left" ] && fail "left behind after removal: $(head -n 20 "$WORK/left")"
"${DPKG[@]}" -s korinda 2>/dev/null | grep -q '^Status: install ok installed' &&
  fail "korinda still recorded as installed after removal"
ls "$ROOT/var/lib/dpkg/info" | grep '^korinda\.' >"$WORK/left" &&
  fail "dpkg still holds: $(cat "$WORK/left")"
"${DPKG[@]}" -i "$DEB" >"$WORK/dpkg-again.log" 2>&1 || fail "dpkg -i after removal failed"

# The program folder, its help file and stories being links into /usr/share/korinda.
PROGRAM_DIR=$ROOT/usr/lib/korinda
check_program_folder "$PROGRAM_DIR"
for link in Korinda.hlp stories; do
  [ "$(readlink "$PROGRAM_DIR/$link")" = "../../share/korinda/$link" ] ||
    fail "/usr/lib/korinda/$link: $(ls -l "$PROGRAM_DIR/$link")"
done

# Nothing else but the commands, menu entry, icons, AppStream file, manual pages and documents.
(cd "$ROOT" && find . -path ./var -prune -o \( -type f -o -type l \) -print | sort) >"$WORK/deb-files"
grep -v -E '^\./usr/lib/korinda/|^\./usr/share/korinda/|^\./usr/bin/korinda(-verifier|-atelier)?$|^\./usr/share/applications/korinda(-atelier)?\.desktop$|^\./usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/korinda(-atelier)?\.png$|^\./usr/share/icons/hicolor/scalable/apps/korinda-atelier\.svg$|^\./usr/share/metainfo/example\.vostrel\.korinda(\.atelier)?\.metainfo\.xml$|^\./usr/share/man/man1/korinda(-verifier|-atelier)?\.1\.gz$|^\./usr/share/doc/korinda/(copyright|changelog\.gz)$' \
  "$WORK/deb-files" >"$WORK/stray" && fail "unexpected files in the .deb: $(cat "$WORK/stray")"

launcher=$ROOT/usr/bin/korinda
[ -x "$launcher" ] || fail "/usr/bin/korinda missing or not executable"
sh -n "$launcher" || fail "/usr/bin/korinda is not a valid shell script"
grep -q '^exec "/usr/lib/korinda/korinda" "\$@"$' "$launcher" || fail "/usr/bin/korinda: $(cat "$launcher")"
# Folders named on the command line are taken from where the command is typed.
grep -q '^cd ' "$launcher" && fail "/usr/bin/korinda changes the current folder"
[ "$(readlink "$ROOT/usr/bin/korinda-verifier")" = ../lib/korinda/korinda-verifier ] ||
  fail "/usr/bin/korinda-verifier: $(ls -l "$ROOT/usr/bin/korinda-verifier")"
pages=(korinda korinda-verifier)
if [ "$WITH_ATELIER" = 1 ]; then
  pages+=(korinda-atelier)
  [ "$(readlink "$ROOT/usr/bin/korinda-atelier")" = ../lib/korinda/korinda-atelier ] ||
    fail "/usr/bin/korinda-atelier: $(ls -l "$ROOT/usr/bin/korinda-atelier")"
fi

# --- Manual pages: French, formatted without a warning, saying where stories go.
for page in "${pages[@]}"; do
  file=$ROOT/usr/share/man/man1/$page.1.gz
  [ -f "$file" ] || fail "manual page $page missing"
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" >"$WORK/man-$page.txt" \
    2>"$WORK/man-$page.log" || fail "man $page failed"
  [ -s "$WORK/man-$page.log" ] && fail "man $page: $(cat "$WORK/man-$page.log")"
  grep -q '^NOM' "$WORK/man-$page.txt" || fail "manual page $page: no NOM section"
  grep -q 'Histoires Korinda' "$WORK/man-$page.txt" || fail "manual page $page: no user's folder"
done
grep -q 'KORINDA_HISTOIRES' "$WORK/man-korinda.txt" || fail "man korinda does not name KORINDA_HISTOIRES"
if [ "$WITH_ATELIER" = 1 ]; then
  for section in SYNOPSIS DESCRIPTION OPTIONS FICHIERS 'VOIR AUSSI'; do
    grep -q "^$section" "$WORK/man-korinda-atelier.txt" || fail "man korinda-atelier: no $section section"
  done
  # The text as one line with single spaces: words are spread over lines and justified.
  flat=$(tr -s '[:space:]' ' ' <"$WORK/man-korinda-atelier.txt")
  for words in --help --version 'korinda(1)' 'korinda-verifier(1)' "Voir comme l'enfant" \
    'Enregistrer sous' 'ligne par ligne' 'Documents/Histoires Korinda/<titre>.zip'; do
    grep -qF -- "$words" <<<"$flat" || fail "man korinda-atelier does not say \"$words\""
  done
fi
for f in copyright changelog.gz; do
  [ -f "$ROOT/usr/share/doc/korinda/$f" ] || fail "/usr/share/doc/korinda/$f missing"
done

# --- AppStream: each file valid with no warning, naming its own menu entry and command, with
# French texts and a content rating; the player's with two screenshots.
check_metainfo() {  # file, menu entry, command
  local metainfo=$1 launchable
  appstreamcli validate --no-net --pedantic "$metainfo" >"$WORK/appstream.log" 2>&1 ||
    fail "appstreamcli: $(cat "$WORK/appstream.log")"
  grep -E '^[EW]: ' "$WORK/appstream.log" >"$WORK/appstream-problems" &&
    fail "appstreamcli: $(cat "$WORK/appstream-problems")"
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
  [ "$launchable" = "$2" ] || fail "$metainfo: menu entry \"$launchable\", expected $2"
  [ -f "$ROOT/usr/share/applications/$launchable" ] || fail "AppStream names a missing menu entry \"$launchable\""
  grep -q "<binary>$3</binary>" "$metainfo" || fail "$metainfo: does not provide $3"
  grep -q '<summary xml:lang="fr">' "$metainfo" || fail "$metainfo: no French summary"
  grep -q '<p xml:lang="fr">' "$metainfo" || fail "$metainfo: no French description"
  grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "$metainfo: no content rating"
}
metainfo=$ROOT/usr/share/metainfo/example.vostrel.korinda.metainfo.xml
check_metainfo "$metainfo" korinda.desktop korinda
[ "$(grep -c '<screenshot[ >]' "$metainfo")" -eq 2 ] || fail "AppStream: expected two screenshots"
if [ "$WITH_ATELIER" = 1 ]; then
  check_metainfo "$ROOT/usr/share/metainfo/example.vostrel.korinda.atelier.metainfo.xml" \
    korinda-atelier.desktop korinda-atelier
fi
# Screenshots are addresses on the maker's site, which the check without network cannot fetch:
# each one published there is the committed picture of the same name, of the size stated.
sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/]*\)</image>.*|\1x\2 \3|p' \
  "$metainfo" >"$WORK/screenshots"
[ "$(wc -l <"$WORK/screenshots")" -eq 2 ] || fail "AppStream: screenshots without a size"
while read -r size name; do
  shot=$SOURCE/packaging/screenshots/$name
  [ -f "$shot" ] || fail "AppStream screenshot $name is not in packaging/screenshots"
  [ "$(identify -format '%wx%h' "$shot")" = "$size" ] || fail "screenshot $name is not $size"
done <"$WORK/screenshots"

validate_desktop() {  # menu entry
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$1" >"$WORK/desktop-validate.log" 2>&1 ||
      fail "invalid menu entry: $(cat "$WORK/desktop-validate.log")"
  else
    echo "desktop-file-validate not found: checking the menu entry's keys only" >&2
  fi
}
entry() { sed -n "s/^$1=//p" "$desktop"; }
desktop=$ROOT/usr/share/applications/korinda.desktop
validate_desktop "$desktop"
[ "$(head -n1 "$desktop")" = "[Desktop Entry]" ] || fail "menu entry: no [Desktop Entry] group"
[ "$(entry Type)" = Application ] || fail "menu entry: Type $(entry Type)"
[ "$(entry Name)" = Korinda ] || fail "menu entry: Name $(entry Name)"
entry Comment | grep -qi "histoires" || fail "menu entry: Comment \"$(entry Comment)\" is not French"
[ "$(entry Exec)" = korinda ] || fail "menu entry: Exec $(entry Exec)"
[ "$(entry Icon)" = korinda ] || fail "menu entry: Icon $(entry Icon)"
entry Categories | grep -q '^Education;' || fail "menu entry: Categories $(entry Categories)"

icons=(korinda)
if [ "$WITH_ATELIER" = 1 ]; then
  # The story maker's entry: offered by « Ouvrir avec » on the pictures it makes pages of,
  # which it is given as arguments.
  desktop=$ROOT/usr/share/applications/korinda-atelier.desktop
  validate_desktop "$desktop"
  [ "$(entry Type)" = Application ] || fail "story maker's entry: Type $(entry Type)"
  [ "$(entry Name)" = "Atelier d'histoires Korinda" ] || fail "story maker's entry: Name $(entry Name)"
  [ "$(entry Exec)" = "korinda-atelier %F" ] || fail "story maker's entry: Exec $(entry Exec)"
  [ "$(entry Icon)" = korinda-atelier ] || fail "story maker's entry: Icon $(entry Icon)"
  entry Categories | grep -q '^Education;' || fail "story maker's entry: Categories $(entry Categories)"
  for type in image/png image/jpeg image/bmp; do
    entry MimeType | tr ';' '\n' | grep -qx "$type" ||
      fail "story maker's entry: MimeType \"$(entry MimeType)\" lacks $type"
  done
  icons+=(korinda-atelier)
  svg=$ROOT/usr/share/icons/hicolor/scalable/apps/korinda-atelier.svg
  python3 -c 'import sys, xml.etree.ElementTree as t
sys.exit(t.parse(sys.argv[1]).getroot().tag != "{http://www.w3.org/2000/svg}svg")' "$svg" \
    2>"$WORK/svg.log" || fail "korinda-atelier.svg is no SVG drawing: $(cat "$WORK/svg.log")"
fi
for name in "${icons[@]}"; do
  for n in 16 32 48 64 128 256; do
    icon=$ROOT/usr/share/icons/hicolor/${n}x${n}/apps/$name.png
    [ -f "$icon" ] || fail "icon $name ${n}x${n} missing"
    size=$(identify -format '%m %wx%h' "$icon") || fail "icon $name ${n}x${n} unreadable"
    [ "$size" = "PNG ${n}x${n}" ] || fail "icon $name ${n}x${n} is $size"
  done
done

start_xvfb 1024x768x24 -dpi 96
check_runs "$PROGRAM_DIR" "$ROOT/usr/share"

# ===== The .tar.gz: one folder, no system paths, a French read-me; runs where it is moved to.
tar -tzf "$TGZ" >"$WORK/tgz-files" || fail "cannot list the .tar.gz"
top=$(cut -d/ -f1 "$WORK/tgz-files" | sort -u)
[ "$(wc -l <<<"$top")" -eq 1 ] || fail "the .tar.gz has more than one top folder: $top"
grep -E '(^|/)(usr|opt|etc)/' "$WORK/tgz-files" >"$WORK/stray" &&
  fail "system paths in the .tar.gz: $(cat "$WORK/stray")"
grep -q -E '\.desktop$' "$WORK/tgz-files" && fail "the .tar.gz holds a menu entry"

mkdir -p "$WORK/unpacked" "$WORK/usb stick"
tar -xzf "$TGZ" -C "$WORK/unpacked" || fail "cannot unpack the .tar.gz"
mv "$WORK/unpacked/$top" "$WORK/usb stick/Korinda"
rmdir "$WORK/unpacked"
MOVED="$WORK/usb stick/Korinda"
check_program_folder "$MOVED"
readme=$MOVED/LISEZMOI.txt
[ -f "$readme" ] || fail "LISEZMOI.txt missing from the .tar.gz"
grep -q '\.KRN' "$readme" || fail "LISEZMOI.txt does not say how story files are named"
grep -q 'dossier du programme' "$readme" || fail "LISEZMOI.txt does not say where stories go"
grep -q '\./korinda' "$readme" || fail "LISEZMOI.txt does not say how to start the program"
grep -q 'Histoires Korinda' "$readme" || fail "LISEZMOI.txt does not name the user's story folder"
if [ "$WITH_ATELIER" = 1 ]; then
  grep -q '\./korinda-atelier' "$readme" || fail "LISEZMOI.txt does not say how to start the story maker"
fi
for page in "${pages[@]}"; do
  cmp -s "$SOURCE/packaging/man/$page.1" "$MOVED/man/$page.1" || fail ".tar.gz: man/$page.1 missing"
done
check_runs "$MOVED"
echo "PASS"

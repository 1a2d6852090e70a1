#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the sample story library under stories/ from scratch: three short French
# stories, each in its own folder, with its story file (*.KRN), its 80 x 80 cover
# (a 24-bit Windows bitmap), its 800 x 600 pages and its spoken narration.
#
#   le-chat-et-la-lune/  chat.KRN      BMP pages,                    OGG narration
#   le-petit-bateau/     bateau.KRN    PNG pages,                    WAV narration
#   le-herisson/le-herisson.zip  herisson.KRN  PNG pages in images\,        OGG narration in sons\
#
# The third one ships as a story pack: its folder zipped, as a family receives a story.
#
# Needs: bash, ImageMagick (convert), espeak-ng with its French voice, sox with
# Ogg Vorbis support, iconv, zip.  Re-running it replaces the three story folders.
#
# The texts below are written in UTF-8; the story files are written in
# Windows-1252 with CR LF line ends, as the program expects.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$ROOT/stories
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

for tool in convert espeak-ng sox iconv awk zip; do
  command -v "$tool" >/dev/null || { echo "make-stories: $tool is missing" >&2; exit 1; }
done
sox -h 2>/dev/null | grep -qw ogg || { echo "make-stories: sox cannot write Ogg Vorbis" >&2; exit 1; }

# ---------------------------------------------------------------------------
# Story files

# write_krn FILE LINE...: writes the lines, Windows-1252, each ended by CR LF.
write_krn() {
  local file=$1; shift
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t WINDOWS-1252 > "$file"
}

# ---------------------------------------------------------------------------
# Narration

# narrate OUTFILE TEXT: speaks TEXT in French, slowly, into a mono 22050 Hz
# recording; the format follows OUTFILE's extension (.wav 16-bit, .ogg Vorbis).
narrate() {
  local out=$1 text=$2
  espeak-ng -v fr -s 140 -w "$TMP/voice.wav" -- "$text"
  case $out in
    *.wav) sox -R "$TMP/voice.wav" -r 22050 -c 1 -b 16 "$out" norm -1 pad 0.2 0.4 ;;
    *.ogg) sox -R "$TMP/voice.wav" -r 22050 -c 1 -C 2 "$out" norm -1 pad 0.2 0.4 ;;
  esac
}

# ---------------------------------------------------------------------------
# Drawing: small MVG pieces, each drawn around an origin given by translate.

# star X Y R: a five-pointed star.
star() {
  awk -v x="$1" -v y="$2" -v r="$3" 'BEGIN {
    pi = atan2(0, -1); s = "polygon"
    for (i = 0; i < 10; i++) {
      a = -pi / 2 + i * pi / 5; rr = (i % 2 == 0) ? r : r * 0.45
      s = s sprintf(" %.1f,%.1f", x + rr * cos(a), y + rr * sin(a))
    }
    print s }'
}

# stars SEED COUNT MAXY: stars scattered over the sky, always the same for a seed.
stars() {
  local i x y r
  RANDOM=$1
  echo 'fill "#FFF8D0" stroke none'
  for ((i = 0; i < $2; i++)); do
    x=$((RANDOM % 780 + 10)); y=$((RANDOM % $3 + 10)); r=$((RANDOM % 5 + 4))
    star "$x" "$y" "$r"
  done
}

# Every piece below is drawn at the origin, scaled by S: "push X Y S" places it.
push() { echo "push graphic-context"; echo "translate $1,$2"; echo "scale $3,$3"; }
pop() { echo "pop graphic-context"; }

moon() {   # a full moon of radius 60
  cat <<'EOF'
fill "#FFF6C840" stroke none circle 0,0 85,0
fill "#FFF6C860" circle 0,0 72,0
fill "#FFF3B0" circle 0,0 60,0
fill "#EDE08E" circle -18,-14 -6,-14 circle 20,10 28,10 circle -4,26 1,26
EOF
}

sun() {    # a sun of radius 50 with rays
  echo 'stroke "#FFC83C" stroke-width 8 stroke-linecap round'
  awk 'BEGIN { pi = atan2(0, -1)
    for (i = 0; i < 12; i++) { a = i * pi / 6
      printf "line %.1f,%.1f %.1f,%.1f\n", 62*cos(a), 62*sin(a), 84*cos(a), 84*sin(a) } }'
  echo 'stroke none fill "#FFD84A" circle 0,0 50,0'
  echo 'fill "#FFE98A" circle -14,-14 4,-14'
}

cloud() {  # a white cloud about 180 wide, its base at y 0
  cat <<'EOF'
fill "#FFFFFF" stroke none
circle -50,-20 -20,-20 circle 0,-40 42,-40 circle 50,-22 80,-22
roundrectangle -85,-30 90,0 20,20
EOF
}

cat_sitting() {  # a grey cat sitting, facing us, about 150 high; ARG raise a paw
  cat <<'EOF'
fill none stroke "#6E6E7A" stroke-width 12 stroke-linecap round
path "M 28,-12 Q 80,-10 72,-62 Q 68,-80 82,-88"
stroke none fill "#8C8C99" ellipse 0,-48 40,48 0,360
fill "#C8C8D2" ellipse 0,-38 22,32 0,360
fill "#8C8C99" ellipse -18,-4 14,8 0,360 ellipse 18,-4 14,8 0,360
EOF
  cat <<'EOF'
stroke none fill "#8C8C99" circle 0,-108 32,-108
polygon -30,-118 -24,-154 -4,-134 polygon 30,-118 24,-154 4,-134
fill "#F2A7B8" polygon -24,-124 -21,-144 -10,-132 polygon 24,-124 21,-144 10,-132
fill "#F5E663" ellipse -12,-112 7,8 0,360 ellipse 12,-112 7,8 0,360
fill "#202020" ellipse -12,-112 2.5,6 0,360 ellipse 12,-112 2.5,6 0,360
fill "#F28CA0" polygon -4,-100 4,-100 0,-95
fill none stroke "#404040" stroke-width 1.5
path "M 0,-95 Q -4,-90 -8,-92" path "M 0,-95 Q 4,-90 8,-92"
line -10,-98 -36,-102 line -10,-95 -36,-92 line 10,-98 36,-102 line 10,-95 36,-92
EOF
  if [ "${1:-}" = raise ]; then   # a front paw stretched up to the right
    echo 'fill none stroke "#8C8C99" stroke-width 14 stroke-linecap round line 22,-62 62,-160'
    echo 'stroke none fill "#C8C8D2" circle 63,-163 71,-163'
  fi
}

cat_sleeping() {  # a grey cat curled up asleep, about 150 wide
  cat <<'EOF'
stroke none fill "#8C8C99" ellipse 0,-30 70,32 0,360
fill none stroke "#6E6E7A" stroke-width 12 stroke-linecap round
path "M 60,-16 Q 40,8 -30,4"
stroke none fill "#8C8C99" circle -52,-34 -24,-34
polygon -74,-46 -76,-76 -58,-58 polygon -36,-52 -30,-80 -48,-60
fill none stroke "#303030" stroke-width 2
path "M -64,-36 Q -60,-31 -56,-36" path "M -48,-36 Q -44,-31 -40,-36"
EOF
}

house() {  # a little house, its base at y 0, about 200 wide
  cat <<'EOF'
stroke none fill "#B5523B" rectangle 40,-230 66,-170
fill "#F4D9A6" rectangle -100,-150 100,0
fill "#C0392B" polygon -125,-145 0,-235 125,-145
fill "#7A4A2A" roundrectangle -20,-80 20,0 6,6
fill "#FFE37A" rectangle -80,-120 -40,-80 rectangle 40,-120 80,-80
stroke "#7A4A2A" stroke-width 3 line -60,-120 -60,-80 line 60,-120 60,-80
line -80,-100 -40,-100 line 40,-100 80,-100
EOF
}


tree() {  # a round tree, its base at y 0, about 260 high; ARG: leaf colours
  local c1=${1:-#3FA34D} c2=${2:-#2E8B3E}
  cat <<EOF
stroke none fill "#7B4F2C" polygon -18,0 18,0 12,-140 -12,-140
fill none stroke "#7B4F2C" stroke-width 10 stroke-linecap round
line 0,-110 -50,-160 line 0,-120 55,-170
stroke none fill "$c2" circle -70,-170 -20,-170 circle 70,-175 120,-175
fill "$c1" circle 0,-210 65,-210 circle -50,-160 -5,-160 circle 50,-160 95,-160
fill "$c2" circle 10,-240 45,-240
EOF
}

owl() {  # a brown owl, about 80 high, feet at y 0
  cat <<'EOF'
stroke none fill "#8B5A2B" ellipse 0,-38 28,38 0,360
polygon -24,-66 -20,-86 -8,-70 polygon 24,-66 20,-86 8,-70
fill "#D9B38C" ellipse 0,-24 17,20 0,360
fill "#FFFFFF" circle -11,-56 1,-56 circle 11,-56 21,-56
fill "#202020" circle -11,-56 -6,-56 circle 11,-56 16,-56
fill "#F0A030" polygon -4,-48 4,-48 0,-40
fill "#F0A030" ellipse -8,0 6,3 0,360 ellipse 8,0 6,3 0,360
EOF
}

boat() {  # a small red sailing boat, its waterline at y 0, about 180 wide
  cat <<'EOF'
stroke none fill "#D63A2F" polygon -90,-30 90,-30 60,10 -60,10
fill "#F6F1E4" rectangle -90,-34 90,-28
fill "#FFFFFF" circle -40,-12 -32,-12 circle 0,-12 8,-12 circle 40,-12 48,-12
fill none stroke "#6B4226" stroke-width 6 line 0,-30 0,-190
stroke none fill "#FFFDF5" polygon 6,-180 6,-40 80,-40
fill "#F1EBDD" polygon -6,-170 -6,-40 -70,-40
fill "#F2C12E" polygon 3,-190 3,-174 30,-182
fill "#202020" circle 22,-100 25,-100
EOF
}

sea() {  # the sea from y Y to the bottom, waves on its top
  local y=$1 x path="M 0,$1"
  for ((x = 0; x < 800; x += 80)); do
    path+=" Q $((x + 20)),$((y - 12)) $((x + 40)),$y Q $((x + 60)),$((y + 12)) $((x + 80)),$y"
  done
  echo "stroke none fill \"#2E86C1\" path \"$path L 800,600 L 0,600 Z\""
  echo 'fill none stroke "#AED6F1" stroke-width 3 stroke-linecap round'
  for ((x = 40; x < 800; x += 120)); do
    echo "path \"M $x,$((y + 40)) q 15,-10 30,0 q 15,10 30,0\""
    echo "path \"M $((x + 50)),$((y + 90)) q 15,-10 30,0 q 15,10 30,0\""
  done
}

seagull() {  # a gull in flight, about 60 wide
  echo 'fill none stroke "#3A3A3A" stroke-width 5 stroke-linecap round stroke-linejoin round'
  echo 'path "M -30,0 Q -16,-18 0,0 Q 16,-18 30,0"'
}

dolphin() {  # a jumping dolphin, about 160 wide
  cat <<'EOF'
stroke none fill "#5D8AA8"
path "M -80,10 C -50,-50 40,-60 75,-10 L 92,-22 L 88,2 L 98,18 L 72,6 C 40,30 -40,30 -80,10 Z"
polygon -10,-42 10,-70 20,-40
fill "#BFD7E6" path "M -70,14 C -30,30 30,28 60,8 C 30,18 -30,20 -70,14 Z"
fill "#202020" circle -50,-4 -46,-4
fill none stroke "#202020" stroke-width 2 path "M -80,10 Q -70,14 -62,10"
EOF
}

island() {  # a sandy island with a palm tree, its base at y 0
  cat <<'EOF'
stroke none fill "#F2D58A" ellipse 0,0 150,38 180,360
fill "#E6C46E" ellipse 40,-4 60,12 180,360
fill none stroke "#8B5A2B" stroke-width 16 stroke-linecap round
path "M -10,-20 Q 10,-110 -20,-190"
stroke none fill "#2E8B3E"
push graphic-context translate -20,-190 rotate -160 ellipse 45,0 50,14 0,360 pop graphic-context
push graphic-context translate -20,-190 rotate -110 ellipse 45,0 50,14 0,360 pop graphic-context
push graphic-context translate -20,-190 rotate -60 ellipse 45,0 50,14 0,360 pop graphic-context
push graphic-context translate -20,-190 rotate -20 ellipse 45,0 50,14 0,360 pop graphic-context
push graphic-context translate -20,-190 rotate 25 ellipse 45,0 50,14 0,360 pop graphic-context
push graphic-context translate -20,-190 rotate 160 ellipse 45,0 50,14 0,360 pop graphic-context
fill "#7B4F2C" circle -28,-182 -20,-182 circle -12,-180 -4,-180
EOF
}

hedgehog() {  # a hedgehog facing right, about 130 wide, feet at y 0
  local x pts="-70,-10"
  for ((x = -66; x <= 40; x += 12)); do
    # spikes around the back
    pts+=" $x,$(awk -v x="$x" 'BEGIN { printf "%.0f", -sqrt(1 - (x/70)^2) * 55 - 14 }')"
    pts+=" $((x + 6)),$(awk -v x="$((x + 6))" 'BEGIN { printf "%.0f", -sqrt(1 - (x/70)^2) * 55 + 2 }')"
  done
  cat <<EOF
stroke none fill "#5C3B1E" polygon $pts 52,-20 40,-4
fill "#7A5230" ellipse -6,-22 62,34 180,360
fill "#E8C9A0" path "M 30,-44 Q 62,-40 78,-14 Q 60,-2 30,-4 Z"
fill "#202020" circle 80,-14 86,-14 circle 52,-30 56,-30
fill "#FFFFFF" circle 53,-31 54,-31
fill "#F2A7B8" ellipse 40,-18 7,4 0,360
fill "#5C3B1E" ellipse -40,0 10,5 0,360 ellipse 20,0 10,5 0,360
EOF
}

hedgehog_ball() {  # a hedgehog rolled into a ball, about 100 wide
  local i
  echo 'stroke none fill "#5C3B1E"'
  awk 'BEGIN { pi = atan2(0, -1); s = "polygon"
    for (i = 0; i < 36; i++) { a = i * pi / 18; r = (i % 2 == 0) ? 56 : 44
      s = s sprintf(" %.1f,%.1f", r * cos(a), -46 + r * sin(a)) }
    print s }'
  echo 'fill "#7A5230" circle 0,-46 44,-46'
  echo 'fill "#E8C9A0" ellipse 14,-34 16,12 0,360'
  echo 'fill none stroke "#202020" stroke-width 2 path "M 8,-40 Q 12,-36 16,-40"'
  echo 'stroke none fill "#202020" circle 30,-32 33,-32'
}

leaf() {  # a leaf of colour ARG, about 30 long
  echo "stroke none fill \"$1\" path \"M -15,0 Q 0,-12 15,0 Q 0,12 -15,0 Z\""
  echo "fill none stroke \"#6B4226\" stroke-width 1.5 line -15,0 12,0"
}

# leaves SEED COUNT X0 Y0 W H: leaves of autumn colours scattered over a box.
leaves() {
  local i colours=("#E67E22" "#D35400" "#F1C40F" "#C0392B" "#E59866")
  RANDOM=$1
  for ((i = 0; i < $2; i++)); do
    echo "push graphic-context translate $(($3 + RANDOM % $5)),$(($4 + RANDOM % $6)) rotate $((RANDOM % 180))"
    leaf "${colours[RANDOM % 5]}"
    pop
  done
}

apple() {  # a red apple, about 36 wide
  cat <<'EOF'
stroke none fill "#D62828" circle -8,0 10,0 circle 8,0 26,0
fill "#F28B82" ellipse -10,-6 4,6 0,360
fill none stroke "#6B4226" stroke-width 3 line 0,-14 3,-26
stroke none fill "#3FA34D" path "M 3,-22 Q 14,-32 22,-24 Q 12,-16 3,-22 Z"
EOF
}

squirrel() {  # a red squirrel sitting, facing left, about 110 high
  cat <<'EOF'
stroke none fill "#C0622B" path "M 20,-10 C 90,-10 90,-110 40,-120 C 70,-90 60,-50 20,-40 Z"
fill "#D9773A" ellipse 0,-36 26,36 0,360
fill "#F5D3A8" ellipse -8,-30 12,22 0,360
fill "#D9773A" circle -6,-82 18,-82
polygon 2,-100 10,-120 16,-98
fill "#202020" circle -16,-86 -12,-86 circle -28,-78 -25,-78
fill "#D9773A" ellipse -14,-2 12,6 0,360
EOF
}

snow() {  # snowflakes over the picture, always the same for a seed
  local i
  RANDOM=$1
  echo 'fill "#FFFFFF" stroke none'
  for ((i = 0; i < $2; i++)); do
    local x=$((RANDOM % 800)) y=$((RANDOM % 520)) r=$((RANDOM % 3 + 2))
    echo "circle $x,$y $((x + r)),$y"
  done
}

flower() {  # a flower of colour ARG, its stem's foot at y 0, about 70 high
  cat <<EOF
fill none stroke "#3FA34D" stroke-width 4 line 0,0 0,-55
stroke none fill "#3FA34D" ellipse 8,-22 10,4 0,360
fill "$1" circle 0,-72 9,-72 circle 12,-62 21,-62 circle -12,-62 -3,-62
circle 8,-48 17,-48 circle -8,-48 1,-48
fill "#FFD84A" circle 0,-60 7,-60
EOF
}

nest() {  # a heap of dry leaves, about 160 wide, its base at y 0
  cat <<'EOF'
stroke none fill "#A0522D" ellipse 0,0 85,40 180,360
fill "#CD853F" ellipse -30,-8 40,20 180,360 ellipse 30,-6 45,22 180,360
fill "#E67E22" ellipse 0,-14 35,18 180,360
EOF
}

text_band() {  # the pale band behind the three text lines of the page
  echo 'stroke none fill "#FFFDF2E0" roundrectangle 40,526 756,597 14,14'
}

# page SIZE-BACKGROUND OUTFILE < MVG: draws an 800 x 600 page over a vertical
# gradient "TOP-BOTTOM"; the format follows OUTFILE's extension.
page() {
  local gradient=$1 out=$2
  cat > "$TMP/page.mvg"
  text_band >> "$TMP/page.mvg"
  case $out in
    *.bmp) convert -size 800x600 "gradient:$gradient" -draw "$(cat "$TMP/page.mvg")" \
             -alpha off -type TrueColor "BMP3:$out" ;;
    *.png) convert -size 800x600 "gradient:$gradient" -draw "$(cat "$TMP/page.mvg")" \
             -alpha off -strip -define png:exclude-chunks=date,time "PNG24:$out" ;;
  esac
}

# cover GRADIENT OUTFILE < MVG: draws a 240 x 240 picture and keeps it as an
# 80 x 80, 24-bit Windows bitmap.
cover() {
  local gradient=$1 out=$2
  cat > "$TMP/cover.mvg"
  convert -size 240x240 "gradient:$gradient" -draw "$(cat "$TMP/cover.mvg")" \
    -resize 80x80 -alpha off -type TrueColor "BMP3:$out"
}

# ---------------------------------------------------------------------------
# Story 1: Le chat et la lune (BMP pages, OGG narration)

make_cat_story() {
  local dir=$OUT/le-chat-et-la-lune
  rm -rf "$dir"; mkdir -p "$dir"
  local night="#0B1846-#3A4F9A"

  cover "$night" "$dir/couverture.bmp" <<EOF
$(stars 7 10 120)
$(push 160 70 0.8; moon; pop)
fill "#2F5E3A" stroke none rectangle 0,200 240,240
$(push 100 225 0.95; cat_sitting raise; pop)
EOF

  page "$night" "$dir/page1.bmp" <<EOF
$(stars 11 40 300)
$(push 620 120 1.2; moon; pop)
fill "#2F5E3A" stroke none path "M 0,430 Q 200,400 400,425 Q 600,450 800,420 L 800,600 L 0,600 Z"
$(push 210 470 1; house; pop)
$(push 480 500 1; cat_sitting; pop)
EOF

  page "$night" "$dir/page2.bmp" <<EOF
$(stars 12 40 300)
$(push 640 100 1.1; moon; pop)
fill "#2F5E3A" stroke none path "M 0,450 Q 200,420 400,445 Q 600,470 800,440 L 800,600 L 0,600 Z"
$(push 300 520 1.3; house; pop)
$(push 300 214 0.8; cat_sitting raise; pop)
EOF

  page "$night" "$dir/page3.bmp" <<EOF
$(stars 13 35 280)
$(push 690 90 0.9; moon; pop)
fill "#2F5E3A" stroke none path "M 0,440 Q 200,410 400,435 Q 600,460 800,430 L 800,600 L 0,600 Z"
$(push 230 480 1.3 ; tree "#2E7D3A" "#23652E"; pop)
$(push 320 286 1.1; owl; pop)
$(push 470 500 1; cat_sitting; pop)
fill "#1F4F8A" stroke "#8FB3E0" stroke-width 3 ellipse 640,480 110,28 0,360
fill "#FFF3B0" stroke none ellipse 640,478 26,12 0,360
EOF

  page "$night" "$dir/page4.bmp" <<EOF
$(stars 14 45 300)
$(push 600 110 1; moon; pop)
fill "#2F5E3A" stroke none path "M 0,420 Q 200,395 400,420 Q 600,445 800,415 L 800,600 L 0,600 Z"
fill "#1F4F8A" stroke "#8FB3E0" stroke-width 4 ellipse 470,470 190,45 0,360
fill "#FFF3B0" stroke none ellipse 470,466 40,16 0,360
fill none stroke "#CFE0F5" stroke-width 2 ellipse 470,466 60,22 0,360 ellipse 470,466 85,30 0,360
$(push 190 480 1; cat_sleeping; pop)
fill "#FFF8D0" stroke none $(star 250 385 10)
EOF

  local -a text=(
    "Il était une fois Minou, un petit chat gris."
    "Chaque soir, il regardait la lune briller."
    "« Comme elle est belle ! Je voudrais la toucher. »"

    "Minou grimpa tout en haut du toit."
    "Il tendit sa petite patte vers le ciel..."
    "Mais la lune était encore bien trop haute."

    "Une chouette se posa sur une branche."
    "« La lune est très loin, petit chat."
    "Mais regarde la mare : elle brille dans l'eau ! »"

    "Minou courut jusqu'à la mare."
    "Il toucha la lune du bout de la patte. Plouf !"
    "Puis il s'endormit, heureux, sous les étoiles."
  )
  local -a lines=(
    "[TITLE]" "Le chat et la lune"
    "[COMMENT]"
    "Minou, un petit chat gris, voudrait toucher la lune."
    "Une douce histoire du soir, pour les 4 à 8 ans."
    ""
    "[PICTURE]" "couverture.bmp"
    "[PAGECOUNT]" "4"
  )
  local n
  for n in 1 2 3 4; do
    local t1=${text[3 * n - 3]} t2=${text[3 * n - 2]} t3=${text[3 * n - 1]}
    narrate "$dir/page$n.ogg" "$t1 $t2 $t3"
    lines+=("" "[ITEM_$n]" "page$n.bmp" "page$n.ogg" "0" "$t1" "$t2" "$t3")
  done
  write_krn "$dir/chat.KRN" "${lines[@]}"
}

# ---------------------------------------------------------------------------
# Story 2: Le petit bateau qui cherchait son île (PNG pages, WAV narration)

make_boat_story() {
  local dir=$OUT/le-petit-bateau
  rm -rf "$dir"; mkdir -p "$dir"
  local day="#5DADE2-#D6EAF8"

  cover "$day" "$dir/couverture.bmp" <<EOF
$(push 200 40 0.5; sun; pop)
$(sea 170)
$(push 110 180 0.9; boat; pop)
EOF

  page "$day" "$dir/page1.png" <<EOF
$(push 690 90 1; sun; pop)
$(push 180 120 0.9; cloud; pop)
$(sea 380)
$(push 560 400 1; island; pop)
$(push 250 420 1; boat; pop)
EOF

  page "#7FB3D5-#D6EAF8" "$dir/page2.png" <<EOF
$(push 160 140 1; cloud; pop)
$(push 600 110 1.2; cloud; pop)
$(sea 390)
$(push 400 430 1; boat; pop)
$(push 560 230 1; seagull; pop)
EOF

  page "$day" "$dir/page3.png" <<EOF
$(push 120 100 1; sun; pop)
$(push 560 120 0.8; cloud; pop)
$(sea 390)
$(push 520 230 1.3; seagull; pop)
$(push 600 190 0.8; seagull; pop)
$(push 280 430 1; boat; pop)
EOF

  page "$day" "$dir/page4.png" <<EOF
$(push 700 80 0.8; sun; pop)
$(push 620 270 1.2; cloud; pop)
$(sea 380)
$(push 390 330 1; dolphin; pop)
fill none stroke "#D6EAF8" stroke-width 4 stroke-linecap round
path "M 300,380 q -10,-30 -30,-40" path "M 480,380 q 10,-30 30,-40"
$(push 160 440 0.9; boat; pop)
EOF

  page "#F5B041-#FAD7A0" "$dir/page5.png" <<EOF
$(push 400 380 1.3; sun; pop)
$(sea 380)
fill "#F8C471" stroke none rectangle 360,392 440,396 rectangle 330,420 470,424
$(push 560 410 1.2; island; pop)
$(push 300 440 0.9; boat; pop)
$(push 200 150 0.8; seagull; pop)
EOF

  local -a text=(
    "Plume était un petit bateau rouge."
    "Il vivait près d'une île au grand palmier."
    "Un matin, le vent l'emporta loin, très loin."

    "Autour de lui, il n'y avait que de l'eau."
    "« Où est mon île ? » demanda Plume, tout triste."
    "Alors une mouette blanche vint voler près de lui."

    "« Suis-moi ! dit la mouette. D'en haut, je vois loin. »"
    "Plume gonfla sa voile et partit derrière elle."
    "Le soleil brillait sur la mer bleue."

    "Un dauphin sauta au-dessus des vagues."
    "« Ton île est par là, derrière le nuage ! »"
    "Plume avança, avança, de toutes ses forces."

    "Enfin, Plume vit le grand palmier de son île."
    "Il était de retour à la maison !"
    "Ce soir-là, il s'endormit, bercé par les vagues."
  )
  local -a lines=(
    "[TITLE]" "Le petit bateau qui cherchait son île"
    "[COMMENT]"
    "Plume, un petit bateau rouge, a perdu son île."
    "Une mouette et un dauphin vont l'aider à la retrouver."
    "Pour les 4 à 8 ans."
    ""
    "[PICTURE]" "couverture.bmp"
    "[PAGECOUNT]" "5"
  )
  local n
  for n in 1 2 3 4 5; do
    local t1=${text[3 * n - 3]} t2=${text[3 * n - 2]} t3=${text[3 * n - 1]}
    narrate "$dir/page$n.wav" "$t1 $t2 $t3"
    lines+=("" "[ITEM_$n]" "page$n.png" "page$n.wav" "0" "$t1" "$t2" "$t3")
  done
  write_krn "$dir/bateau.KRN" "${lines[@]}"
}

# ---------------------------------------------------------------------------
# Story 3: Piquant le hérisson (PNG pages in images\, OGG narration in sons\)

make_hedgehog_story() {
  local dir=$OUT/le-herisson
  rm -rf "$dir"; mkdir -p "$dir/images" "$dir/sons"
  local autumn="#F9E79F-#FDF2E9"
  local ground='fill "#B9770E" stroke none path "M 0,450 Q 200,430 400,450 Q 600,470 800,445 L 800,600 L 0,600 Z"'

  cover "$autumn" "$dir/couverture.bmp" <<EOF
fill "#B9770E" stroke none rectangle 0,190 240,240
$(leaves 3 8 10 10 220 150)
$(push 110 205 1.3; hedgehog; pop)
EOF

  page "$autumn" "$dir/images/page1.png" <<EOF
$ground
$(push 150 470 1.1; tree "#E67E22" "#D35400"; pop)
$(push 650 460 0.9; tree "#F1C40F" "#E59866"; pop)
$(leaves 21 14 50 60 700 400)
$(push 400 500 1.2; hedgehog; pop)
EOF

  page "$autumn" "$dir/images/page2.png" <<EOF
$ground
$(push 620 470 1.2; tree "#D35400" "#C0392B"; pop)
fill "#7B4F2C" stroke none path "M 560,470 Q 540,500 500,505 L 560,505 Z" path "M 680,470 Q 700,500 740,505 L 680,505 Z"
$(push 640 500 0.8; nest; pop)
$(leaves 22 12 30 380 420 120)
$(push 280 500 1.2; hedgehog; pop)
$(push 306 452 1; leaf "#F1C40F"; pop)
EOF

  page "#AED6F1-#FDF2E9" "$dir/images/page3.png" <<EOF
$ground
$(push 300 470 1.3; tree "#3FA34D" "#2E8B3E"; pop)
$(push 230 250 1; apple; pop) $(push 360 220 1; apple; pop) $(push 300 300 1; apple; pop)
$(push 420 280 1; apple; pop) $(push 190 320 1; apple; pop)
$(push 520 495 1; apple; pop)
$(push 430 500 1.1; hedgehog; pop)
$(push 650 500 1; squirrel; pop)
EOF

  page "#1B2631-#5D6D7E" "$dir/images/page4.png" <<EOF
fill "#E5E8E8" stroke none path "M 0,450 Q 200,430 400,450 Q 600,470 800,445 L 800,600 L 0,600 Z"
$(push 680 100 0.6; moon; pop)
$(push 400 470 1.3; tree "#6E2C00" "#4A235A"; pop)
fill "#7B4F2C" stroke none path "M 360,470 Q 330,500 280,505 L 360,505 Z" path "M 440,470 Q 470,500 520,505 L 440,505 Z"
$(push 400 505 1.1; nest; pop)
$(push 400 480 0.8; hedgehog_ball; pop)
$(snow 31 70)
EOF

  page "#85C1E9-#EAF2F8" "$dir/images/page5.png" <<EOF
$(push 120 100 1; sun; pop)
fill "#58D68D" stroke none path "M 0,450 Q 200,430 400,450 Q 600,470 800,445 L 800,600 L 0,600 Z"
$(push 620 470 1.1; tree "#58D68D" "#28B463"; pop)
$(push 100 510 1; flower "#E74C3C"; pop) $(push 180 500 1; flower "#F7DC6F"; pop)
$(push 260 515 1; flower "#AF7AC5"; pop) $(push 470 505 1; flower "#F1948A"; pop)
$(push 730 515 1; flower "#5DADE2"; pop)
$(push 370 500 1.2; hedgehog; pop)
$(push 560 200 0.8; seagull; pop)
EOF

  local -a text=(
    "Dans la forêt, les feuilles devenaient rousses."
    "Piquant le hérisson sentit le vent frais."
    "« L'hiver arrive, je dois préparer mon nid ! »"

    "Il ramassa des feuilles sèches, une à une."
    "Des jaunes, des rouges et des orange."
    "Il les porta sous les racines du vieux chêne."

    "Sous le pommier, il trouva une belle pomme."
    "Un écureuil lui dit : « Mange bien, Piquant !"
    "Il faut être fort pour dormir tout l'hiver. »"

    "Le soir, les premiers flocons tombèrent."
    "Piquant se roula en boule dans son nid douillet."
    "« Bonne nuit, la forêt ! À bientôt ! »"

    "Quand le printemps revint, le soleil le réveilla."
    "Piquant s'étira et sortit de son nid."
    "« Bonjour, les fleurs ! Bonjour, les amis ! »"
  )
  local -a lines=(
    "[TITLE]" "Piquant le hérisson prépare l'hiver"
    "[COMMENT]"
    "L'automne arrive : Piquant doit préparer son nid."
    "Une histoire de feuilles, de pommes et d'amis."
    ""
    "[PICTURE]" "couverture.bmp"
    "[PAGECOUNT]" "5"
  )
  local n
  for n in 1 2 3 4 5; do
    local t1=${text[3 * n - 3]} t2=${text[3 * n - 2]} t3=${text[3 * n - 1]}
    narrate "$dir/sons/page$n.ogg" "$t1 $t2 $t3"
    lines+=("" "[ITEM_$n]" "images\\page$n.png" "sons\\page$n.ogg" "0" "$t1" "$t2" "$t3")
  done
  write_krn "$dir/herisson.KRN" "${lines[@]}"
}

# pack_story NAME: replaces the folder stories/NAME by the pack stories/NAME/NAME.zip holding
# it, its files in name order, without the extra fields of this system. The pack stays in a
# folder of its name, so the samples keep their order: files come before folders in the search.
pack_story() {
  (cd "$OUT" && rm -f "$1.zip" && find "$1" -type f | LC_ALL=C sort | zip -X -q -D "$1.zip" -@ &&
    rm -rf "$1" && mkdir "$1" && mv "$1.zip" "$1/$1.zip")
}

make_cat_story
make_boat_story
make_hedgehog_story
pack_story le-herisson
echo "make-stories: stories written under $OUT"

#!/usr/bin/env bash
# Draws the background pictures of the start screen and the test room into Data/bg:
# calm gradients with soft blurred shapes, coloured to suit the text colours each
# picture carries. Deterministic: fixed shapes and a fixed noise seed.
# Needs ImageMagick 6 (convert) and awk.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/Data/bg"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Shapes are drawn at half size and scaled up: the blur hides the scaling and costs a
# quarter of the time.
W=960
H=540
FINAL=1920x1080
QUALITY=80

# A filled wave across the picture: baseline y, amplitude, period and phase (pixels);
# the polygon closes along the bottom edge.
wave_points() {
  awk -v w="$W" -v h="$H" -v base="$1" -v amp="$2" -v period="$3" -v phase="$4" 'BEGIN {
    pi = 3.14159265358979
    for (x = -10; x <= w + 10; x += 10)
      printf "%d,%.1f ", x, base + amp * sin(2 * pi * (x + phase) / period)
    printf "%d,%d %d,%d", w + 10, h + 10, -10, h + 10
  }'
}

# Soft blobs: each argument is "cx cy r colour"; the layer is blurred by $1.
blobs() {
  local blur="$1" file="$2"
  shift 2
  local draws=()
  for item in "$@"; do
    read -r cx cy r colour <<<"$item"
    draws+=(-fill "$colour" -draw "circle $cx,$cy $((cx + r)),$cy")
  done
  convert -size ${W}x${H} xc:none "${draws[@]}" -blur 0x"$blur" "$file"
}

# Soft waves: each argument is "base amp period phase colour"; the layer is blurred by $1.
waves() {
  local blur="$1" file="$2"
  shift 2
  local draws=()
  for item in "$@"; do
    read -r base amp period phase colour <<<"$item"
    draws+=(-fill "$colour" -draw "polygon $(wave_points "$base" "$amp" "$period" "$phase")")
  done
  convert -size ${W}x${H} xc:none "${draws[@]}" -blur 0x"$blur" "$file"
}

# Soft clouds: each argument is "x y r" (left puff centre and radius); white, blurred
# by $1, then faded to opacity $2.
clouds() {
  local blur="$1" opacity="$2" file="$3"
  shift 3
  local draws=()
  for item in "$@"; do
    read -r x y r <<<"$item"
    local big=$((r * 13 / 10)) small=$((r * 9 / 10))
    draws+=(-draw "circle $x,$y $((x + r)),$y"
      -draw "circle $((x + r * 11 / 10)),$((y - r / 2)) $((x + r * 11 / 10 + big)),$((y - r / 2))"
      -draw "circle $((x + r * 12 / 5)),$((y - r / 10)) $((x + r * 12 / 5 + small)),$((y - r / 10))"
      -draw "roundrectangle $x,$((y - r / 3)) $((x + r * 12 / 5)),$((y + r)) $((r / 2)),$((r / 2))")
  done
  convert -size ${W}x${H} xc:none -fill white "${draws[@]}" -blur 0x"$blur" \
    -channel A -evaluate multiply "$opacity" +channel "$file"
}

# Background gradient (top to bottom colours) + layers, scaled up, a trace of grain
# against banding, saved as JPEG without metadata.
compose() {
  local name="$1" top="$2" bottom="$3"
  shift 3
  local layers=()
  for layer in "$@"; do layers+=("$layer" -composite); done
  convert -size ${W}x${H} gradient:"$top"-"$bottom" "${layers[@]}" \
    -resize "$FINAL"\! -seed 7 -attenuate 0.15 +noise Gaussian \
    -strip -sampling-factor 4:2:0 -interlace none -quality "$QUALITY" "$out/$name.jpg"
}

# 0: deep teal under white questions and a pale green answer box.
blobs 70 "$tmp/0g.png" \
  "160 110 200 rgba(70,170,150,0.35)" \
  "800 420 220 rgba(10,60,64,0.45)"
blobs 9 "$tmp/0b.png" \
  "90 80 46 rgba(170,235,215,0.16)" \
  "190 150 28 rgba(170,235,215,0.14)" \
  "860 110 60 rgba(170,235,215,0.12)" \
  "780 60 22 rgba(170,235,215,0.16)" \
  "900 300 34 rgba(170,235,215,0.1)" \
  "60 340 30 rgba(170,235,215,0.1)"
waves 3 "$tmp/0w.png" \
  "450 12 560 0 rgba(60,150,135,0.45)" \
  "478 12 430 150 rgba(25,105,98,0.7)" \
  "506 8 330 60 rgba(12,70,70,0.8)"
compose 0 "#1C6A66" "#0F4A4D" "$tmp/0g.png" "$tmp/0b.png" "$tmp/0w.png"

# 1: light mint and cream under black questions.
blobs 70 "$tmp/1g.png" \
  "170 120 200 rgba(255,244,205,0.85)" \
  "760 400 220 rgba(200,234,214,0.7)"
blobs 9 "$tmp/1b.png" \
  "90 80 46 rgba(255,255,255,0.55)" \
  "190 160 26 rgba(255,255,255,0.5)" \
  "860 100 56 rgba(214,242,226,0.6)" \
  "770 55 22 rgba(255,248,220,0.7)" \
  "905 290 32 rgba(214,242,226,0.5)" \
  "55 330 28 rgba(255,248,220,0.6)"
waves 3 "$tmp/1w.png" \
  "452 12 540 60 rgba(196,230,208,0.7)" \
  "480 12 420 220 rgba(170,218,190,0.7)" \
  "508 8 320 100 rgba(150,206,174,0.75)"
compose 1 "#F8FBEF" "#DDF0E3" "$tmp/1g.png" "$tmp/1b.png" "$tmp/1w.png"

# 2: deep purple and indigo under yellow questions, with a few faint stars.
blobs 70 "$tmp/2g.png" \
  "170 110 200 rgba(120,85,190,0.45)" \
  "790 420 230 rgba(30,20,80,0.5)"
blobs 9 "$tmp/2b.png" \
  "870 110 58 rgba(200,180,255,0.12)" \
  "780 200 26 rgba(200,180,255,0.12)" \
  "90 330 34 rgba(200,180,255,0.1)" \
  "180 60 24 rgba(200,180,255,0.12)"
blobs 1.2 "$tmp/2s.png" \
  "90 60 3 rgba(255,250,220,0.6)" \
  "310 40 2 rgba(255,250,220,0.5)" \
  "520 75 3 rgba(255,250,220,0.45)" \
  "700 35 2 rgba(255,250,220,0.55)" \
  "880 70 3 rgba(255,250,220,0.5)" \
  "40 250 2 rgba(255,250,220,0.45)" \
  "930 260 2 rgba(255,250,220,0.45)" \
  "420 20 2 rgba(255,250,220,0.4)"
waves 3 "$tmp/2w.png" \
  "450 12 560 30 rgba(110,85,180,0.45)" \
  "478 12 440 200 rgba(70,50,140,0.65)" \
  "506 8 330 90 rgba(36,24,86,0.85)"
compose 2 "#281C58" "#3E2B77" "$tmp/2g.png" "$tmp/2b.png" "$tmp/2s.png" "$tmp/2w.png"

# 3: light sky blue with soft clouds under black questions.
blobs 70 "$tmp/3g.png" \
  "780 90 200 rgba(255,250,225,0.55)"
clouds 5 0.85 "$tmp/3c.png" \
  "70 95 34" \
  "720 70 28" \
  "860 170 18"
waves 3 "$tmp/3w.png" \
  "452 12 540 0 rgba(170,218,242,0.7)" \
  "480 12 420 180 rgba(140,200,234,0.7)" \
  "508 8 330 70 rgba(112,184,226,0.75)"
compose 3 "#E8F5FD" "#BCE2F6" "$tmp/3g.png" "$tmp/3c.png" "$tmp/3w.png"

# begin: a mid-tone blue-green sky with clouds in the upper corners and soft hills at
# the bottom, leaving the middle even for the white title and the yellow, aqua and dark
# grey labels.
blobs 70 "$tmp/bg.png" \
  "480 300 260 rgba(80,155,170,0.3)"
clouds 5 0.8 "$tmp/bc.png" \
  "60 80 30" \
  "780 60 26" \
  "250 40 14"
waves 4 "$tmp/bh.png" \
  "468 16 700 80 rgba(110,180,120,0.95)" \
  "492 14 520 330 rgba(80,155,100,1)" \
  "516 8 380 120 rgba(60,130,86,1)"
compose begin "#2E76A8" "#4A9AAE" "$tmp/bg.png" "$tmp/bc.png" "$tmp/bh.png"

ls -l "$out"/*.jpg

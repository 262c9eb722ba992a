#!/usr/bin/env bash
# Synthesises the key sound of the test room's answer boxes into Data/systxt/tip.mp3:
# a soft 35 ms click, a quickly decaying tone with a touch of filtered noise at its
# start, mono 44.1 kHz. Needs sox and lame. Repeatable (sox -R fixes the noise).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/Data/systxt"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

RATE=44100
LENGTH=0.035

# The body: two soft partials dying away logarithmically.
sox -R -n -r "$RATE" -c 1 -b 16 "$tmp/tone.wav" \
  synth "$LENGTH" sine 1320 sine 2640 remix 1v0.75,2v0.25 fade l 0.0015 "$LENGTH" 0.032
# The tap: a few milliseconds of band-limited noise.
sox -R -n -r "$RATE" -c 1 -b 16 "$tmp/tap.wav" \
  synth 0.008 whitenoise vol 0.3 highpass 2500 lowpass 7000 fade t 0 0.008 0.007 pad 0 0.027
# Mixed, peaks a comfortable 9 dB below full scale, a short tail of silence.
sox -R -m "$tmp/tone.wav" "$tmp/tap.wav" "$tmp/click.wav" gain -n -9 pad 0 0.01

lame --quiet -m m -b 96 --resample 44.1 "$tmp/click.wav" "$out/tip.mp3"
ls -l "$out/tip.mp3"

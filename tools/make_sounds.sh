#!/usr/bin/env bash
# Synthesises the game's sound effects into assets/resources/Sounds and its background music
# into assets/resources/Music (which the game streams rather than decodes whole).
# Needs Debian's sox and libsox-fmt-all (Ogg Vorbis output). Running it again writes the same
# files: sox runs in repeatable mode, so even the noise in the collide snap is the same.
#
#   tools/make_sounds.sh [effects-folder [music-folder]]
set -euo pipefail

out=${1:-"$(cd "$(dirname "$0")/.." && pwd)/assets/resources/Sounds"}
music=${2:-"$out/../Music"}
mkdir -p "$out" "$music"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=44100
sx() { sox -R -q "$@"; }
calc() { awk "BEGIN { printf \"%.6f\", $* }"; }

# Semitones from A4 for a note name such as C5 or F#4.
semitone() {
  awk -v n="$1" 'BEGIN {
    split("C C# D D# E F F# G G# A A# B", names, " ")
    for (i = 1; i <= 12; i++) index_of[names[i]] = i - 10
    name = substr(n, 1, length(n) - 1); octave = substr(n, length(n))
    print index_of[name] + (octave - 4) * 12
  }'
}

# Effects share one level: peaks at -3 dBFS, then a per-sound trim so that long sounds do not
# stand out over short ones.
finish_effect() {  # name trim-dB
  sx "$work/$1.wav" -C 4 "$out/$1.ogg" gain -n -3 gain "$2"
}

# A soft mallet tone: a fast attack and a logarithmic decay over the whole note.
#   mallet out seconds "synth specs..." [extra effects...]
mallet() {
  local file=$1 len=$2 specs=$3
  shift 3
  # shellcheck disable=SC2086 # the specs are several words on purpose
  sx -n -r $rate -c 1 "$file" synth "$len" $specs fade q 0.002 fade l 0 "$len" "$(calc "$len - 0.002")" "$@"
}

# --- UI taps and pops ------------------------------------------------------------------------

mallet "$work/click.wav" 0.045 "sine 1500-900" lowpass 5000
finish_effect click 0

# Picking a colour: a rounder pop that rises.
sx -c 2 -r $rate -n "$work/color.wav" synth 0.09 sine 480-820 triangle 960-1640 \
  remix 1v0.8,2v0.2 fade q 0.004 fade l 0 0.09 0.08 lowpass 3500
finish_effect color 0

# A colour button: a lower, shorter tap than the pop, so the two are told apart.
mallet "$work/color_button.wav" 0.06 "triangle 760-560" lowpass 3000
finish_effect color_button 0

# --- collide: a gentle snap, a filtered noise tick over a small low thump ----------------------

sx -n -r $rate -c 1 "$work/snap_tick.wav" synth 0.025 pinknoise fade q 0.001 fade l 0 0.025 0.024 \
  highpass 1800 lowpass 6000
sx -n -r $rate -c 1 "$work/snap_body.wav" synth 0.08 sine 260-150 fade q 0.002 fade l 0 0.08 0.075
sx -m -v 0.6 "$work/snap_tick.wav" -v 1 "$work/snap_body.wav" "$work/collide.wav"
finish_effect collide 0

# --- completions: bell-like notes, each a sine with a quieter octave over it --------------------

# bell out note seconds
bell() {
  local s
  s=$(semitone "$2")
  sx -c 2 -r $rate -n "$1" synth "$3" sine "%$s" sine "%$((s + 12))" remix 1v0.8,2v0.2 \
    fade q 0.004 fade l 0 "$3" "$(calc "$3 - 0.004")"
}

# arpeggio out step-seconds last-note-seconds notes...
arpeggio() {
  local file=$1 step=$2 last=$3
  shift 3
  local inputs=() i=0 n=$#
  for note in "$@"; do
    i=$((i + 1))
    local len=0.32
    [ $i -eq $n ] && len=$last
    bell "$work/note$i.wav" "$note" "$len"
    inputs+=(-v 1 "|sox -R -q $work/note$i.wav -p pad $(calc "($i - 1) * $step")")
  done
  sx -m "${inputs[@]}" "$file"
}

arpeggio "$work/group_completion.wav" 0.11 0.45 C5 E5 G5
finish_effect group_completion -2

# Brighter: five notes up to C6, and a little triangle shimmer over the last one.
arpeggio "$work/fanfare_bells.wav" 0.09 0.8 G4 C5 E5 G5 C6
sx -n -r $rate -c 1 "$work/fanfare_shimmer.wav" synth 0.8 triangle E6 fade q 0.01 fade l 0 0.8 0.7 pad 0.36
sx -m -v 1 "$work/fanfare_bells.wav" -v 0.2 "$work/fanfare_shimmer.wav" "$work/shape_completion.wav"
finish_effect shape_completion -2

# --- background music -------------------------------------------------------------------------
# 90 bpm, 24 bars of C - Am - F - G (64 s). Soft detuned pads, a sine bass on beats one and three
# and a plucked melody. Everything after 64 s (pad releases, reverb) is folded back onto the
# start, so the loop point cannot be heard.

bpm=90
beat=$(calc "60 / $bpm")
bar=$(calc "4 * 60 / $bpm")
bars=24
loop_samples=$((bars * 4 * 60 * rate / bpm))

chords=("G3 C4 E4" "A3 C4 E4" "A3 C4 F4" "B3 D4 G4")
bass=(C3 A2 F2 G2)

# Melody phrases, one per four bars: "bar:beat:note" events.
phrase_a="0:0:E5 0:2:G5 0:3:E5 1:0:C5 1:2:E5 2:0:A4 2:1:C5 2:2:F5 3:0:D5 3:2:B4 3:3:D5"
phrase_b="0:0:G5 0:2:E5 1:0:A5 1:1.5:G5 1:2:E5 2:0:F5 2:2:A5 2:3:G5 3:0:G5 3:2:D5"
phrase_c="0:0:C6 0:2:G5 1:0:E5 1:2:A5 2:0:F5 2:1:E5 2:2:C5 3:0:D5 3:2:G4 3:3:B4"
phrases=("$phrase_a" "$phrase_b" "$phrase_a" "$phrase_c" "$phrase_b" "$phrase_c")

pad_inputs=()
bass_inputs=()
melody_inputs=()
for ((b = 0; b < bars; b++)); do
  start=$(calc "$b * $bar")
  chord=${chords[$((b % 4))]}
  # Each chord note twice, a few cents flat on the left and sharp on the right.
  specs=()
  for note in $chord; do
    s=$(semitone "$note")
    specs+=(triangle "%$(calc "$s - 0.06")" triangle "%$(calc "$s + 0.06")")
  done
  pad_len=$(calc "$bar + 1.6")
  pad_inputs+=("|sox -R -q -c 6 -r $rate -n -p synth $pad_len ${specs[*]} remix 1,3,5 2,4,6 \
lowpass 1100 fade h 0.9 $pad_len 1.8 pad $start")

  for half in 0 2; do
    note_start=$(calc "$start + $half * $beat")
    bass_inputs+=("|sox -R -q -n -r $rate -c 2 -p synth 1.3 sine ${bass[$((b % 4))]} \
fade q 0.02 1.3 1.1 pad $note_start")
  done
done

for ((p = 0; p < ${#phrases[@]}; p++)); do
  for event in ${phrases[$p]}; do
    IFS=: read -r in_bar at_beat note <<<"$event"
    note_start=$(calc "($p * 4 + $in_bar) * $bar + $at_beat * $beat")
    melody_inputs+=("|sox -R -q -n -r $rate -c 2 -p synth 1.4 pluck $note \
fade q 0.005 1.4 1.2 lowpass 4500 pad $note_start")
  done
done

sx -m "${pad_inputs[@]}" "$work/pads.wav"
sx -m "${bass_inputs[@]}" "$work/bass.wav"
sx -m "${melody_inputs[@]}" "$work/melody.wav"
for stem in pads bass melody; do
  sx "$work/$stem.wav" "$work/$stem.n.wav" gain -n -1
done

# Reverb on the whole mix, with room for its tail, before the fold.
sx -m -v 0.55 "$work/pads.n.wav" -v 0.3 "$work/bass.n.wav" -v 0.4 "$work/melody.n.wav" \
  "$work/mix.wav" reverb 40 50 80 pad 0 3
sx "$work/mix.wav" "$work/head.wav" trim 0 "${loop_samples}s"
sx "$work/mix.wav" "$work/tail.wav" trim "${loop_samples}s"
sx -m -v 1 "$work/head.wav" -v 1 "$work/tail.wav" "$work/folded.wav" trim 0 "${loop_samples}s"
# Quieter than the effects: peaks well below theirs, and pads have a lot of body.
sx "$work/folded.wav" -C 2 "$music/background.ogg" gain -n -3 gain -7

for f in "$out"/{click,color,color_button,collide,group_completion,shape_completion}.ogg "$music/background.ogg"; do
  printf '%-22s %6.2f s %7d bytes\n' "$(basename "$f")" "$(soxi -D "$f")" "$(stat -c %s "$f")"
done

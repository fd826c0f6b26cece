#!/usr/bin/env bash
# Kills a headless player with SIGKILL at random moments, again and again, and checks after each
# kill what the preference store kept. Bounded by the number of kills; not part of CI.
#
#   tools/kill_loop.sh [--kills N] [--build DIR] [--max-ms MS] [--seed S]
#
# The player (bloc-kill-player, built with the game) places parts of the shipped models and
# prints each save once it has returned; a save it printed must survive the kill. Prints the
# figures at the end and exits 1 if any saved part was lost or any store was damaged.
set -euo pipefail

kills=500
build="build/release"
max_ms=1500
seed=$$
while [[ $# -gt 0 ]]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --max-ms) max_ms="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done

player="$build/bin/bloc-kill-player"
if [[ ! -x "$player" ]]; then
  echo "no $player: build the game first (cmake --preset release && cmake --build --preset release)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
RANDOM=$seed

lost=0 damaged=0 cannot_save=0 wrong_resume=0 percent_behind=0 temporaries=0 left=0
saves=0 rounds=1 early=0

for ((i = 1; i <= kills; i++)); do
  "$player" play --data-dir "$data" >"$work/out" 2>"$work/err" &
  pid=$!
  # Anywhere from the store's opening to deep into play.
  delay_ms=$((RANDOM % max_ms + 1))
  sleep "$(printf '0.%03d' $((delay_ms % 1000)))"
  ((delay_ms >= 1000)) && sleep $((delay_ms / 1000))
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  if grep -q '^finished every model' "$work/out"; then
    # Every model is done: the next round starts from a new player's folder.
    rm -rf "$data" && mkdir -p "$data"
    rounds=$((rounds + 1))
    continue
  fi
  last=$(grep '^saved ' "$work/out" | tail -n 1 || true)
  count=$(grep -c '^saved ' "$work/out" || true)
  saves=$((saves + count))
  if [[ -z "$last" ]]; then
    early=$((early + 1))
    verdict=$("$player" check --data-dir "$data")
  else
    read -r _ model state <<<"$last"
    verdict=$("$player" check --data-dir "$data" --model "$model" --state "$state")
  fi
  for field in $verdict; do
    name=${field%%=*}
    value=${field#*=}
    case "$name" in
      lost) lost=$((lost + value)) ;;
      damaged) damaged=$((damaged + value)) ;;
      cannot_save) cannot_save=$((cannot_save + value)) ;;
      wrong_resume) wrong_resume=$((wrong_resume + value)) ;;
      percent_behind) percent_behind=$((percent_behind + value)) ;;
      temporaries) temporaries=$((temporaries + value)) ;;
      left) left=$((left + value)) ;;
    esac
  done
  if ((i % 50 == 0)); then echo "$i kills: $saves saves seen, $lost parts lost" >&2; fi
done

echo "kills: $kills (seed $seed, up to $max_ms ms each, $rounds rounds of the catalogue)"
echo "kills before the first save of a run: $early"
echo "saves seen before the kills: $saves"
echo "saved parts lost: $lost"
echo "damaged stores: $damaged"
echo "stores that could not be written: $cannot_save"
echo "wrong resume points: $wrong_resume"
echo "percents behind their parts: $percent_behind"
echo "stale temporary files found: $temporaries, left after the start-up sweep: $left"
((lost == 0 && damaged == 0 && wrong_resume == 0 && percent_behind == 0 && left == 0))

#!/usr/bin/env bash
# Sets everything up and runs every test: the format of the lines changed since .ci/format-base,
# bounded runs of the level-reader and voxel-model fuzzers (about a minute and a half), the test
# build (AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors) under CTest in
# parallel, then the release build: installed into a fresh prefix, run from there headless for a
# few frames, its desktop entry and AppStream file validated. Extra arguments go to CTest (for
# example -R Timing).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

# GCC 12's and clang 14's sanitizer runtimes misread some of glibc's dynamic TLS blocks (Mesa's
# threads have many), and LeakSanitizer's tracer then crashes at exit now and then ("Tracer caught
# signal 11") after a test has passed. Not intercepting __tls_get_addr avoids it; the test preset
# sets the same for CTest.
export ASAN_OPTIONS=intercept_tls_get_addr=0

bash scripts/check_format.sh

# The fuzzers need clang's libFuzzer. A fault's inputs are kept in build/fuzz/crashes/<target>/
# (git ignores build/) and printed in full, so a CI log alone is enough to reproduce it.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
corpus=$(mktemp -d)
prefix=$(mktemp -d)
trap 'rm -rf "$corpus" "$prefix"' EXIT

# run_fuzzer TARGET SECONDS WHAT CORPUS [SEEDS...]
run_fuzzer() {
  local target=$1 seconds=$2 what=$3
  shift 3
  local crashes=build/fuzz/crashes/$target
  local log=$corpus/$target.log started=$corpus/$target.started
  mkdir -p "$crashes" "$1"
  touch "$started"
  if "build/fuzz/bin/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$@" >"$log" 2>&1; then
    tail -n 6 "$log"
    echo "Fuzzing the $what found no fault."
    return
  fi
  cat "$log"
  find "$crashes" -type f -newer "$started" -print0 | while IFS= read -r -d '' input; do
    echo "== $input ($(stat -c %s "$input") bytes; run it again with: build/fuzz/bin/$target $input)"
    od -A x -t x1z -v "$input"
  done
  echo "Fuzzing the $what found a fault; its inputs are above and in $crashes/." >&2
  exit 1
}

run_fuzzer level_reader_fuzz "${BLOC_FUZZ_SECONDS:-60}" "level reader" "$corpus/level" fuzz/corpus
# The voxel-model reader, seeded with the sample models when they are beside the checkout.
seeds=()
[ -d ../shared/vox ] && seeds=(../shared/vox)
run_fuzzer vox_reader_fuzz "${BLOC_VOX_FUZZ_SECONDS:-20}" "voxel-model reader" "$corpus/vox" "${seeds[@]}"

cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
if ! ctest --preset test -j "$jobs" "$@"; then
  # Each failed test's own output once more, at the end, where a CI log's tail shows it.
  tested=build/test/Testing/Temporary
  cut -d: -f2- "$tested/LastTestsFailed.log" | while IFS= read -r name; do
    echo "== $name"
    awk -v name="$name" '
      !on && (at = index($0, " Testing: ")) { test = substr($0, at + 10); on = test == name || index(test, name " ") == 1 }
      on {print} on && /time elapsed/ {exit}' \
      "$tested/LastTest.log" | tail -n 60
  done
  exit 1
fi

# The release build is what ships: it is built here too, and it is the build that is installed.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"

# The installed game finds its assets in the prefix, not in the build tree.
cmake --install build/release --prefix "$prefix" >/dev/null
"$prefix/bin/bloc" --version
"$prefix/bin/bloc" --headless --frames 10 --data-dir "$prefix/data"
test -f "$prefix/data/Json Files/0/0.json" || { echo "The installed game did not install its levels." >&2; exit 1; }
# A first model plays the tutorial clip, which needs the video module installed beside the game.
"$prefix/bin/bloc" --headless --frames 30 --play 0 --data-dir "$prefix/tutorial"
grep -q "Video: module loaded from $prefix/lib/bloc/" "$prefix/tutorial/logs/bloc.log" ||
  { echo "The installed game did not load its video module." >&2; exit 1; }
"$prefix/bin/bloc-author" --help >/dev/null
for size in 16 24 32 48 64 128 256 512; do
  test -f "$prefix/share/icons/hicolor/${size}x${size}/apps/com.blocgames.bloc.png"
done
desktop-file-validate "$prefix/share/applications/com.blocgames.bloc.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/com.blocgames.bloc.metainfo.xml"
echo "The installed game runs from its prefix; its desktop entry and AppStream file are valid."

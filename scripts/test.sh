#!/usr/bin/env bash
# Sets everything up and runs every test: a bounded run of the level-reader fuzzer (about a
# minute), then the test build (AddressSanitizer and UndefinedBehaviorSanitizer) under CTest in
# parallel, then the installed game: installed into a fresh prefix, run from there headless for
# a few frames, its desktop entry and AppStream file validated. Extra arguments go to CTest (for
# example -R Timing).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

# The fuzzer needs clang's libFuzzer; it starts from the fixture seeds.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
corpus=$(mktemp -d)
prefix=$(mktemp -d)
trap 'rm -rf "$corpus" "$prefix"' EXIT
build/fuzz/bin/level_reader_fuzz -max_total_time="${BLOC_FUZZ_SECONDS:-60}" -print_final_stats=1 \
  "$corpus" fuzz/corpus 2>&1 | tail -n 6
echo "Fuzzing the level reader found no fault."
# The voxel-model reader, seeded with the sample models when they are beside the checkout.
seeds=()
[ -d ../shared/vox ] && seeds=(../shared/vox)
mkdir -p "$corpus/vox"
build/fuzz/bin/vox_reader_fuzz -max_total_time="${BLOC_VOX_FUZZ_SECONDS:-20}" -print_final_stats=1 \
  "$corpus/vox" "${seeds[@]}" 2>&1 | tail -n 3
echo "Fuzzing the voxel-model reader found no fault."

cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs" "$@"

# The installed game finds its assets in the prefix, not in the build tree.
cmake --install build/test --prefix "$prefix" >/dev/null
"$prefix/bin/bloc" --version
"$prefix/bin/bloc" --headless --frames 10 --data-dir "$prefix/data"
test -f "$prefix/data/Json Files/0/0.json" || { echo "The installed game did not install its levels." >&2; exit 1; }
"$prefix/bin/bloc-author" --help >/dev/null
for size in 16 24 32 48 64 128 256 512; do
  test -f "$prefix/share/icons/hicolor/${size}x${size}/apps/com.blocgames.bloc.png"
done
desktop-file-validate "$prefix/share/applications/com.blocgames.bloc.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/com.blocgames.bloc.metainfo.xml"
echo "The installed game runs from its prefix; its desktop entry and AppStream file are valid."

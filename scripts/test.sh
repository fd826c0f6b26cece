#!/usr/bin/env bash
# Sets everything up and runs every test: a bounded run of the level-reader fuzzer (about a
# minute), then the test build (AddressSanitizer and UndefinedBehaviorSanitizer) under CTest in
# parallel. Extra arguments go to CTest (for example -R Timing).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

# The fuzzer needs clang's libFuzzer; it starts from the fixture seeds.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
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

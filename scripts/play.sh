#!/usr/bin/env bash
# Sets everything up, builds the game in release mode and starts it. Arguments go to the game
# (see: build/release/bin/bloc --help).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/bin/bloc "$@"

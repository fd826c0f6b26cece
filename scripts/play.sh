#!/usr/bin/env bash
# Sets everything up, builds the game in release mode and starts it on its home screen.
# Arguments go to the game (see: build/release/bin/bloc --help), for example
# `scripts/play.sh --play 12` to go straight to model 12.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/bin/bloc "$@"

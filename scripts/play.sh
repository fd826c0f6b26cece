#!/usr/bin/env bash
# Sets everything up, builds the game in release mode and starts it on model 0 of the shipped
# catalogue. Arguments go to the game instead (see: build/release/bin/bloc --help), for example
# `scripts/play.sh --play 12` for another model.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
[ $# -gt 0 ] || set -- --play 0
exec build/release/bin/bloc "$@"

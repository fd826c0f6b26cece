#!/usr/bin/env bash
# Installs the Debian packages Bloc builds, runs and tests with. Safe to run again: only
# missing packages are installed, and apt is not touched when nothing is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ clang libclang-rt-14-dev clang-format pkg-config
  # window, input, GL context, audio
  libsdl2-dev libgles-dev libegl-dev libsdl2-mixer-dev
  # fonts; text is drawn from them with stb_truetype (libstb-dev, below)
  fonts-comfortaa fonts-dejavu-core fonts-material-design-icons-iconfont
  # math, images, JSON, tweens, preferences, web fetch, video, tool UI, command lines
  libglm-dev libstb-dev libtinyobjloader-dev libsimdjson-dev nlohmann-json3-dev libtweeny-dev libsqlite3-dev
  libcurl4-openssl-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libimgui-dev libcli11-dev
  # content tools: sound synthesis, video encoding (tests make their clips with it too)
  sox libsox-fmt-all ffmpeg
  # tests and benchmarks; the desktop entry's and the AppStream file's validators
  libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -ne 0 ]; then
  echo "Bloc needs these Debian packages. Run as root:" >&2
  echo "  sudo apt-get update && sudo ${cmd[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
"${cmd[@]}"

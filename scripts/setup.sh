#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when missing.
# Usage: scripts/setup.sh play|test
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libfreetype-dev
  libfontconfig-dev fonts-ipafont-gothic libvorbis-dev timgm6mb-soundfont libpng-dev)
if [ "${1:-play}" = test ]; then
  packages+=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev libx11-dev xvfb xauth xdotool x11-utils
    imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

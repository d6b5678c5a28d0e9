#!/usr/bin/env bash
# Builds everything and starts the game in a window.
# Saves live in the run folder, outside the build tree, so they survive rebuilds.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" play

build="$top/build/release"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target Quillon game_data game_art

run="${XDG_DATA_HOME:-$HOME/.local/share}/quillon"
mkdir -p "$run/save"
# The game never creates its settings file: start windowed with the default pad map.
if [ ! -f "$run/save/fullscreen" ]; then
  printf '\0\0\0\0\4\0\0\0\5\0\0\0\6\0\0\0\7\0\0\0\10\0\0\0\11\0\0\0\12\0\0\0' > "$run/save/fullscreen"
fi
if [ -d "$build/data" ]; then
  ln -sfn "$build/data" "$run/data"
fi
cd "$run"
exec "$build/Quillon"

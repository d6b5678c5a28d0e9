#!/usr/bin/env bash
# Builds everything and starts the game in a window.
# The launcher keeps saves in the run folder, outside the build tree.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" play

build="$top/build/release"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target Quillon game_data game_art

exec "$build/quillon"

#!/usr/bin/env bash
# A long fuzzing campaign for whoever hunts faults; not part of the test command.
# Every target runs for the given minutes, all at once, from a random seed, and
# grows its own corpus outside the tree (started from the checked-in seeds).
# Usage: tests/fuzz/campaign.sh [MINUTES] [CORPUS_DIR]
#   builds the fuzz targets in build/fuzz first; CORPUS_DIR defaults to
#   ${XDG_CACHE_HOME:-~/.cache}/quillon-fuzz. Failing inputs land in
#   CORPUS_DIR/<target>-failures/; once mended, add each to tests/fuzz/seeds/<target>/.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
minutes=${1:-10}
store=${2:-${XDG_CACHE_HOME:-$HOME/.cache}/quillon-fuzz}
build="$top/build/fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DQUILLON_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" || exit 1

shopt -s nullglob
pids=()
for t in "$build"/tests/fuzz/fuzz_*; do
  name=$(basename "$t")
  mkdir -p "$store/$name" "$store/$name-failures"
  seeds=()
  [ -d "$top/tests/fuzz/seeds/$name" ] && seeds=("$top/tests/fuzz/seeds/$name")
  (cd "$store/$name-failures" && exec "$t" -max_total_time=$((minutes * 60)) -rss_limit_mb=2048 \
    -timeout=2 -artifact_prefix="$store/$name-failures/" "$store/$name" "${seeds[@]}") \
    >"$store/$name.log" 2>&1 &
  pids+=("$!:$name")
done
echo "fuzzing ${#pids[@]} targets for $minutes minutes; logs in $store"
status=0
for entry in "${pids[@]}"; do
  if wait "${entry%%:*}"; then
    echo "${entry#*:}: no failure"
  else
    echo "${entry#*:}: FAILED, see $store/${entry#*:}.log"
    status=1
  fi
done
exit $status

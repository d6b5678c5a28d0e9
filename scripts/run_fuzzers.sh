#!/usr/bin/env bash
# The test command's fuzz stage: every built fuzz target replays its checked-in
# seed corpus (tests/fuzz/seeds/<target>, which holds every input that ever
# failed) and then makes a fixed number of runs from a fixed seed, several
# targets at once. Nothing here depends on how fast the machine is: the same
# build gives the same runs, so a green stage stays green.
# Usage: scripts/run_fuzzers.sh BUILD_DIR
# Failing inputs are kept in BUILD_DIR/fuzz-failures/<target>/; add them to the
# target's seed folder once the fault is mended.
set -uo pipefail
build=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
[ ${#targets[@]} -eq 0 ] && { echo "no fuzz targets"; exit 0; }

seed=20261219
default_runs=20000
# Targets whose every run starts a field or decodes a whole file make fewer runs,
# so that no target takes much longer than the others.
declare -A runs_of=(
  [fuzz_event_run]=3000
  [fuzz_bmp_canvas]=8000
  [fuzz_save]=10000
  [fuzz_enemy_file]=10000
)
# Only a guard against an input that never ends; the stage never depends on it.
hang_seconds=300

# Everything the targets write goes under one folder (in memory where it can),
# removed at the end whatever happened.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
work=$(mktemp -d "$shm/quillon-fuzz-stage-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"
failures="$build/fuzz-failures"
rm -rf "$failures"
pids=()
for t in "${targets[@]}"; do
  name=$(basename "$t")
  # New inputs go into an empty folder of this run only, so every run starts
  # from the checked-in seeds alone.
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  seeds=()
  [ -d "$top/tests/fuzz/seeds/$name" ] && seeds=("$top/tests/fuzz/seeds/$name")
  (cd "$work/$name" && exec "$t" -seed="$seed" -runs="${runs_of[$name]:-$default_runs}" \
    -rss_limit_mb=2048 -timeout="$hang_seconds" -artifact_prefix="$work/$name/artifacts/" \
    -print_final_stats=1 corpus "${seeds[@]}") >"$work/$name.log" 2>&1 &
  pids+=("$!:$name")
done
failed=0
for entry in "${pids[@]}"; do
  pid=${entry%%:*}
  name=${entry#*:}
  if wait "$pid"; then
    echo "fuzz $name: passed ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" |
      grep -o '[0-9]*$') runs)"
  else
    echo "fuzz $name: FAILED"
    tail -n 40 "$work/$name.log"
    mkdir -p "$failures/$name"
    cp "$work/$name.log" "$failures/$name/"
    cp "$work/$name/artifacts/"* "$failures/$name/" 2>/dev/null
    echo "fuzz $name: the failing input and the log are in $failures/$name"
    failed=$((failed + 1))
  fi
done
passed=$((${#targets[@]} - failed))
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless: a fixed number of runs of
# every fuzz target from a fixed seed, the unit and integration tests and the
# end-to-end test of the real binary under Xvfb, then that whole suite again built
# with AddressSanitizer and UndefinedBehaviorSanitizer (its ctest summary closes
# the run). QUILLON_SKIP_FUZZ=1 leaves out both sanitizer stages, for a quick check.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh" test
"$top/scripts/check_includes.sh"
jobs=$(nproc)

build="$top/build/test"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

if command -v clang++ >/dev/null 2>&1 && [ "${QUILLON_SKIP_FUZZ:-0}" != 1 ]; then
  fuzz="$top/build/fuzz"
  CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz" -DQUILLON_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$fuzz" -j"$jobs"
  "$top/scripts/run_fuzzers.sh" "$fuzz"
else
  echo "clang not found: fuzz targets skipped"
fi

(cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 600)

if [ "${QUILLON_SKIP_FUZZ:-0}" != 1 ]; then
  "$top/scripts/run_sanitized.sh" "$top/build/sanitize" "$jobs"
fi

#!/usr/bin/env bash
# The test command's sanitizer stage: builds the game, its tools and its tests with
# AddressSanitizer and UndefinedBehaviorSanitizer (QUILLON_SANITIZE) and runs the
# whole ctest suite there. Every report ends its program, so it fails its test;
# leak detection is on, with only the system libraries' leaks at exit suppressed
# (tests/lsan_suppressions.txt).
# Usage: scripts/run_sanitized.sh BUILD_DIR JOBS
set -euo pipefail
build=$1
jobs=$2
top=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$top" -B "$build" -DQUILLON_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$top/tests/lsan_suppressions.txt":print_suppressions=0
cd "$build" && ctest --output-on-failure -j"$jobs" --timeout 900

#!/usr/bin/env bash
# The harness itself: a missed checkpoint fails the run and is named with its
# line; the same replay with the same seed gives the same report and pictures.
# Usage: check_harness.sh QUILLON_PLAY REPLAY_DIR
set -uo pipefail
play=$1
dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "play_harness: FAIL: $*"; exit 1; }
# failing_run REPLAY REPORT WHAT: the replay must fail (exit code 1); its report is kept.
failing_run() {
  "$play" "$dir/$1" >"$work/$2" 2>&1
  local rc=$?
  cat "$work/$2"
  [ "$rc" -eq 1 ] || fail "$3 gave exit code $rc"
}

failing_run wrong_checkpoint.replay wrong.txt "a wrong checkpoint"
grep -q '^FAIL .*wrong_checkpoint.replay:6  check money = 999: money is 0$' "$work/wrong.txt" ||
  fail "the report does not name the missed checkpoint"
grep -q '^state at frame [0-9]*: field; map 0' "$work/wrong.txt" || fail "the report has no state"
grep -q '^result: FAIL at .*wrong_checkpoint.replay:6 (1 of 3 checkpoints met)$' "$work/wrong.txt" ||
  fail "the result line does not name the line"
echo "play_harness: a wrong checkpoint fails and is named"

failing_run loops.replay loops.txt "a loop that never ends"
grep -q '^done .*loops.replay:8  until pos 10 7 max 5: 3 rounds$' "$work/loops.txt" ||
  fail "the walking loop did not end after its three rounds"
grep -q '^done .*loops.replay:12  until pos 12 7 max 2: 2 rounds$' "$work/loops.txt" ||
  fail "the outer loop did not end after its two rounds"
grep -q '^FAIL .*loops.replay:19  until map 5 max 3: still not met after 3 rounds; map is 0$' "$work/loops.txt" ||
  fail "the endless loop was not named with its line and rounds"
grep -q '^result: FAIL at .*loops.replay:19 (2 of 3 checkpoints met)$' "$work/loops.txt" ||
  fail "the result line of the endless loop is wrong"
echo "play_harness: loops end when their condition holds, and one that never does is named"

for run in 1 2; do
  mkdir -p "$work/run$run"
  "$play" "$dir/town.replay" --out "$work/run$run" >"$work/report$run.txt" 2>&1 ||
    { cat "$work/report$run.txt"; fail "run $run of town.replay failed"; }
done
cmp -s "$work/report1.txt" "$work/report2.txt" ||
  { diff "$work/report1.txt" "$work/report2.txt"; fail "two runs gave different reports"; }
shots=0
for f in "$work"/run1/*.png; do
  cmp -s "$f" "$work/run2/$(basename "$f")" || fail "$(basename "$f") differs between two runs"
  shots=$((shots + 1))
done
[ "$shots" -ge 4 ] || fail "only $shots pictures were written"
echo "play_harness: two runs with one seed gave the same report and $shots identical pictures"

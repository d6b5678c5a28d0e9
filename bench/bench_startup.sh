#!/usr/bin/env bash
# What a player pays to start the real game in a real window (under Xvfb):
# time from launch to the first frame shown, resident memory and CPU use per
# second while it idles at the title. Prints min / median / max of the runs.
# Usage: bench_startup.sh BUILD_DIR [RUNS]   (BUILD_DIR holds Quillon and data)
set -uo pipefail
build=$(realpath "$1")
runs=${2:-5}
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run/save"
printf '\0\0\0\0\4\0\0\0\5\0\0\0\6\0\0\0\7\0\0\0\10\0\0\0\11\0\0\0\12\0\0\0' > "$work/run/save/fullscreen"
ln -s "$build/data" "$work/run/data"

exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
exec 3>&-
export DISPLAY=":$(head -n1 "$work/displayfd")"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
tick=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
stats() {  # min median max of the numbers on stdin
  sort -g | awk '{v[NR]=$1} END{printf "min %s  median %s  max %s", v[1], v[int((NR+1)/2)], v[NR]}'
}

: >"$work/first"; : >"$work/rss"; : >"$work/cpu"
for i in $(seq "$runs"); do
  start=$(date +%s.%N)
  (cd "$work/run" && QUILLON_REPORT_FIRST_FRAME=1 exec "$build/Quillon") 2>"$work/game.log" &
  game_pid=$!
  for _ in $(seq 500); do grep -q "first frame shown" "$work/game.log" && break; sleep 0.01; done
  shown=$(sed -n 's/^first frame shown at //p' "$work/game.log")
  [ -n "$shown" ] || { cat "$work/game.log"; echo "no frame shown"; exit 1; }
  echo "$shown $start" | awk '{printf "%.1f\n", ($1 - $2) * 1000}' >>"$work/first"
  sleep 3  # at the title
  c0=$(cpu_ticks "$game_pid"); t0=$(date +%s.%N)
  sleep 5
  c1=$(cpu_ticks "$game_pid"); t1=$(date +%s.%N)
  awk '/VmRSS/{printf "%.1f\n", $2 / 1024}' "/proc/$game_pid/status" >>"$work/rss"
  echo "$c0 $c1 $t0 $t1 $tick" | awk '{printf "%.3f\n", ($2 - $1) / $5 / ($4 - $3)}' >>"$work/cpu"
  kill "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=
done
echo "start-up to first frame (ms):    $(stats <"$work/first")  (target 150 or less)"
echo "resident at the title (MiB):     $(stats <"$work/rss")  (target 64 or less)"
echo "CPU idle at the title (s per s): $(stats <"$work/cpu")  (target 0.10 or less)"

#!/usr/bin/env bash
# End-to-end test of the real game binary in a real window under Xvfb:
# it shows a 640x480 window, answers keys, and ends with exit code 0 both
# when its window is closed and when the player quits with Esc twice.
# Usage: run_e2e.sh QUILLON_BINARY BUILD_DIR
set -uo pipefail
bin=$(realpath "$1")
build=$(realpath "$2")
closer="$build/tests/x11_close"
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "e2e: FAIL: $*"; exit 1; }

# A run folder as the play command lays it out: windowed, default pad map.
mkdir -p "$work/run/save"
printf '\0\0\0\0\4\0\0\0\5\0\0\0\6\0\0\0\7\0\0\0\10\0\0\0\11\0\0\0\12\0\0\0' > "$work/run/save/fullscreen"
[ -d "$build/data" ] && ln -s "$build/data" "$work/run/data"

exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
exec 3>&-
[ -s "$work/displayfd" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/displayfd")"
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy

start_game() {
  (cd "$work/run" && exec "$bin") >"$work/game.log" 2>&1 &
  game_pid=$!
  win=
  for _ in $(seq 150); do
    win=$(xdotool search --pid "$game_pid" --onlyvisible 2>/dev/null | head -n1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { cat "$work/game.log"; fail "no window appeared"; }
}

wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game_pid" 2>/dev/null && fail "$1: the game did not end"
  wait "$game_pid"
  rc=$?
  game_pid=
  [ "$rc" -eq 0 ] || { cat "$work/game.log"; fail "$1: exit code $rc"; }
}

# 1. The window: 640x480 client area, a screenshot of it, closed by its close box.
start_game
geom=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w"x"h}')
[ "$geom" = "640x480" ] || fail "window is $geom, not 640x480"
# The title menu's box (window face colour) stands over the dimmed map. On a
# loaded machine the first frames can take a while: look again for up to 15 s.
face=
for _ in $(seq 75); do
  sleep 0.2
  import -window "$win" "$work/shot.png" 2>/dev/null || fail "screenshot failed"
  face=$(convert "$work/shot.png" -format '%[hex:p{130,70}]' info:)
  [ "$face" = "FFFFC0" ] && break
done
size=$(identify -format '%wx%h' "$work/shot.png")
[ "$size" = "640x480" ] || fail "screenshot is $size"
[ -n "${QUILLON_E2E_SHOTS:-}" ] && cp "$work/shot.png" "$QUILLON_E2E_SHOTS/window.png"
[ "$face" = "FFFFC0" ] || fail "no title menu in the window (pixel $face)"
"$closer" "$win" || fail "could not ask the window to close"
wait_exit "close box"
echo "e2e: window 640x480 shown, closed by its close box with exit code 0"

# 2. Esc opens the quit confirmation; Esc again quits.
start_game
sleep 0.5
xdotool key --window "$win" Escape
sleep 0.3
kill -0 "$game_pid" 2>/dev/null || fail "the first Esc ended the game"
xdotool key --window "$win" Escape
wait_exit "Esc twice"
echo "e2e: Esc, Esc quits with exit code 0"
echo "e2e: 2 passed, 0 failed"

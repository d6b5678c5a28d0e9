#!/usr/bin/env bash
# End-to-end test of the real game binary in a real window under Xvfb:
# it shows a 640x480 window, answers keys, and ends with exit code 0 both
# when its window is closed and when the player quits with Esc twice; a player
# starts a new game (title music and a cursor effect heard through SDL's disk
# audio driver), names the hero, walks from the hill into the town, talks, saves
# and quits, then continues from that slot in the same place. Each step is
# checked by a known pixel of the screenshot.
# Usage: run_e2e.sh QUILLON_BINARY BUILD_DIR
set -uo pipefail
bin=$(realpath "$1")
build=$(realpath "$2")
closer="$build/tests/x11_close"
level="$build/tests/audio_level"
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
  (cd "$work/run" && exec "$bin") >>"$work/game.log" 2>&1 &
  game_pid=$!
  win=
  # A loaded machine can take a while to open the window (the soundfont loads first).
  for _ in $(seq 600); do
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

# Pixels of the screens and scenes the walk-through passes, as the game draws them.
FACE=FFFFC0      # a window's face colour
DIMMED=3E6222    # the hill's grass under the title's dimming
GRASS=5CA444     # the hill's grass in play
ROOF=B8382C      # the town's red roof, top left of the screen
ROAD=C8A870      # a path tile with nobody on it

pixel() {  # pixel X Y: the colour of the window's pixel now
  import -window "$win" "$work/now.png" 2>/dev/null || fail "screenshot failed"
  convert "$work/now.png" -format "%[hex:p{$1,$2}]" info:
}
# expect WHAT X Y COLOUR [!]: waits up to 15 s for the pixel to be (or, with !, not to be) the colour.
expect() {
  local what=$1 x=$2 y=$3 want=$4 negate=${5:-} got=
  for _ in $(seq 60); do
    got=$(pixel "$x" "$y")
    if [ -z "$negate" ]; then [ "$got" = "$want" ] && break; else [ "$got" != "$want" ] && break; fi
    sleep 0.25
  done
  [ -n "${QUILLON_E2E_SHOTS:-}" ] && cp "$work/now.png" "$QUILLON_E2E_SHOTS/$what.png"
  if [ -z "$negate" ]; then
    [ "$got" = "$want" ] || fail "$what: pixel ($x, $y) is $got, not $want"
  else
    [ "$got" != "$want" ] || fail "$what: pixel ($x, $y) is still $want"
  fi
  echo "e2e:   $what"
}
# tap KEY...: each key down for a few frames, then up (a field step needs the key
# held across a frame; a menu takes the press at once). The keys go through the
# XTEST extension to the focused window: they carry the server's time, so a release
# followed by the next press of the same key is never taken for an auto-repeat
# (sent events all carry time 0). A busy machine can still let a field step slip,
# so walks step until the picture shows the hero there.
tap() {
  for k in "$@"; do
    xdotool keydown "$k"
    sleep 0.1
    xdotool keyup "$k"
    sleep 0.35
  done
}
# step_until WHAT KEY X Y COLOUR TRIES: steps with KEY until the pixel is no longer
# COLOUR. Each step is given 2 s to show (a busy machine walks slowly) before the
# next tap, so a step still under way is never doubled; the hold is shorter than
# a step, so a tap never chains a second one.
step_until() {
  local what=$1 key=$2 x=$3 y=$4 colour=$5 tries=$6
  for _ in $(seq "$tries"); do
    tap "$key"
    for _ in $(seq 8); do
      [ "$(pixel "$x" "$y")" != "$colour" ] && break 2
      sleep 0.25
    done
  done
  expect "$what" "$x" "$y" "$colour" !
}
bytes() { stat -c %s "$work/audio.raw" 2>/dev/null || echo 0; }

# 3. A new game in a real window, with the sound captured by SDL's disk driver.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
start_game
xdotool windowfocus --sync "$win" || fail "the window cannot take the keyboard focus"
expect title 130 70 $FACE
sleep 1.5
music=$("$level" "$work/audio.raw" 0 "$(bytes)")
[ "$music" -gt 1000 ] || fail "the title music is silent (peak $music)"
echo "e2e:   title music plays (peak $music)"
# 設定: music off, a moment of quiet, then the cursor's effect alone.
tap Down Down c
expect settings 250 95 $FACE
tap c
sleep 2
quiet_from=$(bytes)
sleep 1
quiet_to=$(bytes)
quiet=$("$level" "$work/audio.raw" "$quiet_from" "$quiet_to")
tap Down
sleep 0.6
cursor=$("$level" "$work/audio.raw" "$quiet_to" "$(bytes)")
[ "$quiet" -lt 200 ] || fail "music off is not quiet (peak $quiet)"
[ "$cursor" -gt 500 ] || fail "the cursor effect is silent (peak $cursor)"
echo "e2e:   music off is quiet (peak $quiet), the cursor effect sounds (peak $cursor)"
tap Up z
# はじめから, the hero's sex, a name typed on the grid: カ (down), イ (up, right), 終.
tap Up c
expect "hero sex" 100 95 $FACE
tap c
expect "name entry" 500 130 $FACE
tap Down c Up Right c Up Up Left c
expect "the hill" 200 30 $GRASS
expect "the greeting" 90 458 $FACE
tap c
# Down the path to its bend, then east until the town comes into view.
step_until "at the bend" Down 336 240 $ROAD 8
for _ in $(seq 14); do
  [ "$(pixel 200 30)" = "$ROOF" ] && break
  tap Right
done
expect "the town" 200 30 $ROOF
expect "the gatekeeper's welcome" 90 458 $FACE
tap c
sleep 1
# One step east, face the gatekeeper to the north, talk.
step_until "one step into town" Right 80 240 $ROAD 5
tap Up c
expect "the gatekeeper talks" 90 458 $FACE
tap c
sleep 1
# Save in slot 0: menu, システム, セーブ, the slot, yes.
tap x Up c c c c
sleep 1
save="$work/run/save/save0"
[ -s "$save" ] || fail "no save file in slot 0"
head=$(od -A n -t d4 -N 32 "$save" | tr -s ' ' | sed 's/^ //')
set -- $head
[ "$1" -eq 257 ] || fail "the save's first word is $1, not version 1 at location 1"
[ "$4" -eq 1 ] || fail "the save names map $4, not the town"
[ "$7" -eq 1 ] && [ "$8" -eq 9 ] || fail "the save puts the hero at ($7, $8), not the town's gate (1, 9)"
name=$(od -A n -t x1 -j 52 -N 8 "$save" | tr -d ' \n')
[ "$name" = "03283300c3000208" ] || fail "the save's hero name is $name, not カイ"
echo "e2e:   saved in slot 0: the town, its gate, the hero カイ"
xdotool key --window "$win" Escape
sleep 0.3
xdotool key --window "$win" Escape
wait_exit "quit after saving"
echo "e2e: new game, name, hill, town, talk, save and quit"

# 4. Start again and continue from slot 0: the town, at its gate, welcomed already.
export SDL_AUDIODRIVER=dummy
start_game
xdotool windowfocus --sync "$win" || fail "the window cannot take the keyboard focus"
expect title 130 70 $FACE
tap c
expect "load slots" 100 95 $FACE
tap c c
expect "the town again" 200 30 $ROOF
expect "the hero at the gate" 48 240 $ROAD !
sleep 1
[ "$(pixel 90 458)" != "$FACE" ] || fail "the gatekeeper welcomes the hero a second time"
echo "e2e:   no second welcome"
xdotool key --window "$win" Escape
sleep 0.3
xdotool key --window "$win" Escape
wait_exit "quit after continuing"
echo "e2e: continued from slot 0 in the same place"
echo "e2e: 4 passed, 0 failed"

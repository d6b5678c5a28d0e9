#!/usr/bin/env bash
# The launcher's run folder: every data entry is linked except the enemy files,
# which are copied once and copied again only when the game's own file changes;
# what the game writes there never reaches the game's data.
# Usage: launcher_test.sh LAUNCHER_TEMPLATE
set -euo pipefail
template=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

data="$work/game/data"
mkdir -p "$data/enemy" "$data/map"
printf A > "$data/enemy/enemy001.ene"
printf B > "$data/enemy/enemy002.ene"
printf M > "$data/map/map0000.map"
printf C > "$data/cursor"
# The "game" writes what a battle taught into enemy 1, as the battle does.
cat > "$work/game/program" <<'PROGRAM'
#!/usr/bin/env bash
[ -n "${LEARN:-}" ] && printf '%s' "$LEARN" >> data/enemy/enemy001.ene
exit 0
PROGRAM
chmod +x "$work/game/program"
sed -e "s|@QUILLON_LAUNCH_PROGRAM@|\"$work/game/program\"|" -e "s|@QUILLON_LAUNCH_DATA@|\"$data\"|" \
  "$template" > "$work/launcher"
export XDG_DATA_HOME="$work/home"
run="$work/home/quillon"

# A run folder from before, whose data was one link to all of the game's data.
mkdir -p "$run"
ln -s "$data" "$run/data"

LEARN=+k bash "$work/launcher"
[ -d "$run/data/enemy" ] && [ ! -L "$run/data/enemy" ] || fail "enemy is not a folder of its own"
[ -L "$run/data/map" ] && [ -L "$run/data/cursor" ] || fail "other data is not linked"
[ "$(cat "$run/data/map/map0000.map")" = M ] || fail "the map does not read through the link"
[ "$(cat "$run/data/enemy/enemy001.ene")" = A+k ] || fail "the battle's knowledge is not in the run copy"
[ "$(cat "$data/enemy/enemy001.ene")" = A ] || fail "the game's data was written into"
[ -f "$run/save/fullscreen" ] || fail "no settings file"

# A rebuild that writes the same files again keeps what the player learned...
touch "$data/enemy/"*
bash "$work/launcher"
[ "$(cat "$run/data/enemy/enemy001.ene")" = A+k ] || fail "an unchanged rebuild lost the knowledge"

# ...and a changed enemy, a new one and new data entries come in; a removed entry goes.
printf B2 > "$data/enemy/enemy002.ene"
printf N > "$data/enemy/enemy003.ene"
mkdir "$data/help"
rm "$data/cursor"
bash "$work/launcher"
[ "$(cat "$run/data/enemy/enemy001.ene")" = A+k ] || fail "another enemy's change reset enemy 1"
[ "$(cat "$run/data/enemy/enemy002.ene")" = B2 ] || fail "a changed enemy was not copied again"
[ "$(cat "$run/data/enemy/enemy003.ene")" = N ] || fail "a new enemy was not copied"
[ -L "$run/data/help" ] || fail "a new data folder was not linked"
[ ! -e "$run/data/cursor" ] && [ ! -L "$run/data/cursor" ] || fail "a removed entry is still linked"
echo "launcher: passed"

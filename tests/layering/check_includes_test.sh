#!/usr/bin/env bash
# The include check on small trees: each case is one file with one #include line,
# and the check must pass, or fail naming that file and line.
# Usage: check_includes_test.sh CHECK_SCRIPT
set -uo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file | include line (on line 3) | pass or fail
cases=(
  'battle/prize.cpp|#include "menus/screen_common.h"|fail'
  'battle/prize.cpp|#include "core/screen_text.h"|pass'
  'battle/battle.h|  #  include "field/field.h"|fail'
  'menus/unit_status.cpp|#include "battle/battle_unit.h"|pass'
  'core/game.h|#include "battle/battle.h"|fail'
  'core/game.cpp|#include <tonvox/tonvox.h>|pass'
  'framework/winmain.cpp|#include "core/game.h"|fail'
  'platform/window.cpp|#include <tonvox/tonvox.h>|fail'
  'sound/tonvox.cpp|#include "framework/dx_system.h"|fail'
  'world/items.cpp|#include "core/tables.h"|pass'
  'world/items.cpp|#include "core/game_state.h"|fail'
  'field/field.cpp|#include "world/weapon_classes.h"|pass'
  'tools/art/pictures.cpp|#include "core/tables.h"|fail'
  'game/game_objects.cpp|#include "menus/screen_common.h"|fail'
  'battle/prize.cpp|#include <vector>|pass'
)

for c in "${cases[@]}"; do
  IFS='|' read -r file include expect <<<"$c"
  tree="$work/tree"
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// fixture\n\n%s\n' "$include" >"$tree/$file"
  out=$(bash "$check" "$tree" 2>&1)
  rc=$?
  if [ "$expect" = pass ]; then
    [ $rc -eq 0 ] || { echo "FAIL: $file with '$include' should pass; got: $out"; failures=1; }
  else
    [ $rc -ne 0 ] && grep -q "^$file:3: " <<<"$out" ||
      { echo "FAIL: $file with '$include' should fail naming $file:3; got ($rc): $out"; failures=1; }
  fi
done

# A clean file beside a bad one: only the bad one is named.
tree="$work/two"
mkdir -p "$tree/battle" "$tree/menus"
printf '#include "battle/battle.h"\n' >"$tree/battle/a.cpp"
printf '#include "core/game.h"\n#include "menus/item_list.h"\n' >"$tree/battle/b.cpp"
printf '#include "battle/battle.h"\n' >"$tree/menus/c.cpp"
out=$(bash "$check" "$tree" 2>&1)
[ "$out" = "battle/b.cpp:2: battle may not include menus/item_list.h" ] ||
  { echo "FAIL: expected exactly battle/b.cpp:2 named; got: $out"; failures=1; }

[ $failures -eq 0 ] && echo "include check: ${#cases[@]} cases and the two-file tree as expected"
exit $failures

#!/usr/bin/env bash
# Fails when a source file includes a header of a subsystem its library may not
# use, naming file:line. Reads the #include lines of every .h and .cpp under the
# library folders of ROOT (default: the repository).
# Usage: check_includes.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# What each library may include: itself and the libraries it links, directly or
# not. world only holds the rows of the tables core declares, so of core it reads
# just those declarations. tools/play drives the whole game.
core_uses="core framework platform sound world"
declare -A may=(
  [platform]="platform"
  [sound]="sound platform"
  [framework]="framework platform"
  [world]="world core/tables.h core/locations.h"
  [core]="$core_uses"
  [battle]="battle $core_uses"
  [field]="field $core_uses"
  [menus]="menus battle $core_uses"
  [game]="game battle field $core_uses"
  [tools]="tools battle field $core_uses"
  [tools/art]="tools/art platform"
  [tools/play]="tools/play tools menus game battle field $core_uses"
)

folders=()
for f in "${!may[@]}"; do [ -d "$f" ] && [[ $f != */* ]] && folders+=("$f"); done
[ ${#folders[@]} -gt 0 ] || { echo "check_includes: no library folders under $root" >&2; exit 2; }
rules=""
for unit in "${!may[@]}"; do rules+="$unit=${may[$unit]};"; done

find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 -r awk -v rules="$rules" '
    # The library of a path: its folder, or tools/<folder> for the tools own ones.
    function unit_of(path,   parts, n) {
      n = split(path, parts, "/")
      if (n < 2) return ""
      if (parts[1] == "tools" && n >= 3 && (parts[2] == "art" || parts[2] == "play"))
        return "tools/" parts[2]
      return parts[1]
    }
    BEGIN {
      n = split(rules, list, ";")
      for (i = 1; i <= n; ++i) {
        if (list[i] == "") continue
        eq = index(list[i], "=")
        may[substr(list[i], 1, eq - 1)] = " " substr(list[i], eq + 1) " "
      }
    }
    match($0, /^[ \t]*#[ \t]*include[ \t]*("[^"]+"|<[^>]+>)/) {
      h = substr($0, RSTART, RLENGTH)
      sub(/^[ \t]*#[ \t]*include[ \t]*/, "", h)
      angle = substr(h, 1, 1) == "<"
      h = substr(h, 2, length(h) - 2)
      # <tonvox/...> is the interface of the sound library; other <...> are the system.
      # A header named without a folder is one beside the file.
      if (angle) { if (h !~ /^tonvox\//) next; h = "sound/" h }
      if (h !~ /\//) next
      unit = unit_of(FILENAME)
      allowed = may[unit]
      if (index(allowed, " " h " ") || index(allowed, " " unit_of(h) " ")) next
      printf "%s:%d: %s may not include %s\n", FILENAME, FNR, unit, h
      bad = 1
    }
    END { exit bad }' && echo "includes: every library includes only what it may use"

#!/usr/bin/env bash
# Checks the house's layout in the source tree given (src/ by default):
#  1. every #include "..." points to the including file's own room or to a room below it;
#  2. no circle runs through the includes, a header and its source counting as one piece;
#  3. each global of the program is written only in the room that owns it.
# Prints each breach and exits 1 if there is any; exits 0, printing what it checked, otherwise.
set -euo pipefail
src=${1:-src}
cd "$src"

# The rooms from the bottom up, each with its rank: a file may include its own room and any room of
# a lower rank. core and audio stand side by side at the bottom and know nothing of each other, as
# app's own files and the text of a recorded flight (app/flightlog) do above the scene.
rank_of() {
  case $1 in
    core/*) echo "0 core" ;;
    audio/*) echo "0 audio" ;;
    model/*) echo "1 model" ;;
    scene/*) echo "2 scene" ;;
    app/flightlog/*) echo "3 app/flightlog" ;;
    app/platform/*) echo "4 app/platform" ;;
    app/flight/*) echo "5 app/flight" ;;
    app/overlay/*) echo "6 app/overlay" ;;
    app/input/*) echo "7 app/input" ;;
    app/shell/*) echo "8 app/shell" ;;
    app/*/*) echo "unknown" ;;
    app/*) echo "3 app" ;;
    *) echo "unknown" ;;
  esac
}

breaches=0
breach() {
  echo "$*"
  breaches=$((breaches + 1))
}

files=$(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
includes=0
for file in $files; do
  read -r from_rank from_room <<<"$(rank_of "$file")"
  if [ "$from_rank" = unknown ]; then
    breach "$file: in no room of the layout"
    continue
  fi
  while IFS= read -r target; do
    includes=$((includes + 1))
    if [ ! -f "$target" ]; then
      breach "$file includes $target, which is not in $src"
      continue
    fi
    read -r to_rank to_room <<<"$(rank_of "$target")"
    if [ "$to_room" != "$from_room" ] && [ "$to_rank" -ge "$from_rank" ]; then
      breach "$file ($from_room) includes $target ($to_room): a room includes only itself and rooms below it"
    fi
    from_piece=${file%.*}
    to_piece=${target%.*}
    [ "$from_piece" != "$to_piece" ] && echo "$from_piece $to_piece" >>"$edges"
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done

# tsort names the pieces of a circle on standard error.
if ! circle=$(tsort "$edges" 2>&1 >/dev/null); then
  breach "a circle of includes: $(echo "$circle" | sed -n 's/^tsort: //p' | grep -v 'input contains a loop' | sort -u | tr '\n' ' ')"
fi

# Each global and the files of its owner, the only ones that may write it (globals.cpp defines
# every one of them with its first value).
owners=(
  "xeye yeye zeye xref yref zref Vx Vy Vz vangle dnear dfar:app/flight/camera.cpp"
  "flight helispeed height:app/flight/animations.cpp app/flight/CFlightState.cpp"
  "moving xBegin yBegin:app/input/input.cpp app/input/controlruns.cpp"
  "windowAspect:app/platform/window.cpp"
)
globals=0
app_files=$(echo "$files" | grep '^app/' | grep -v '^app/globals.cpp$')
for entry in "${owners[@]}"; do
  names=${entry%%:*}
  allowed=" ${entry#*:} "
  for name in $names; do
    globals=$((globals + 1))
    # An assignment, a compound assignment or an increment of the name; not a member of the same
    # name (World keeps its own copy of the eye), not a comparison, and not a local of the same
    # name being declared.
    pattern="(^|[^.>[:alnum:]_])$name[[:space:]]*([-+*/]?=[^=]|\+\+|--)|(\+\+|--)$name([^[:alnum:]_]|$)"
    declaration="(^|[^[:alnum:]_])(const|auto|bool|int|long|float|double|GLint|GLfloat|GLdouble)[&*]?[[:space:]]+$name[[:space:]]*="
    for file in $(grep -lE "$pattern" $app_files || true); do
      [[ $allowed == *" $file "* ]] && continue
      while IFS= read -r line; do
        breach "$file writes $name, which only${allowed% } writes: $line"
      done < <(grep -nE "$pattern" "$file" | sed 's|//.*||' | grep -E "$pattern" |
        grep -vE "$declaration" || true)
    done
  done
done

if [ "$breaches" -gt 0 ]; then
  echo "$breaches breach(es) of the layout"
  exit 1
fi
echo "$(echo "$files" | wc -l) files, $includes includes, $globals globals: every include points down or" \
  "within its room, no circle, every global written by its owner alone"

#!/usr/bin/env bash
# Fails on an include that runs from a lower layer to a higher one, between
# two folders of the same layer, or from the core to Qt (to Widgets from the
# port). A file's layer is its top folder under src/, tools/ above them all.
#   layer_check.sh [SOURCE_ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

layer_of() {
  case $1 in
    image) echo 0 ;;
    model) echo 1 ;;
    settings | serial | import | editing) echo 2 ;;
    port) echo 3 ;;
    ui) echo 4 ;;
    tools) echo 5 ;;
    *) echo "" ;;
  esac
}

faults=0
fault() {
  echo "$1" >&2
  faults=$((faults + 1))
}

while IFS= read -r file; do
  if [[ $file == tools/* ]]; then from=tools; else from=${file#src/}; from=${from%%/*}; fi
  from_layer=$(layer_of "$from")
  [ -n "$from_layer" ] || { fault "$file: folder $from has no layer"; continue; }
  while IFS=: read -r line text; do
    if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([a-z_]+)/[^\"]+\" ]]; then
      to=${BASH_REMATCH[1]}
      to_layer=$(layer_of "$to")
      [ -n "$to_layer" ] || continue   # a file beside it in tools/
      if ((to_layer > from_layer)); then
        fault "$file:$line: $from (layer $from_layer) includes $to (layer $to_layer): ${text#*include }"
      elif ((to_layer == from_layer)) && [ "$to" != "$from" ]; then
        fault "$file:$line: $from includes $to of the same layer: ${text#*include }"
      fi
    elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z]*)[/\>] ]]; then
      module=${BASH_REMATCH[1]}
      if ((from_layer < 3)); then
        fault "$file:$line: the core includes Qt: ${text#*include }"
      elif [ "$from" = port ] && [[ $module == QtWidgets || $module =~ ^Q(Widget|Dialog|Application|MainWindow|MessageBox) ]]; then
        fault "$file:$line: the port includes Qt Widgets: ${text#*include }"
      fi
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find src tools -name '*.h' -o -name '*.cpp' | sort)

if ((faults > 0)); then
  echo "layer check: $faults include(s) break the layers" >&2
  exit 1
fi
echo "layer check: every include keeps to the layers"

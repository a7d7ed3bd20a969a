#!/usr/bin/env bash
# cmake --install into a scratch prefix, then the installed tree as a desktop
# expects it: programs, help, examples, desktop entry, icons, metainfo and man
# pages, and the programs run from there.
# Usage: installed_tree.sh BUILD_DIR SOURCE_DIR VERSION
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
version=$3
work=$(mktemp -d)
trap 'kill "${gui_pid:-}" "${sim_pid:-}" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (scripts/test installs it)"; exit 1; }; }
need desktop-file-validate
need appstreamcli
need help2man

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
id=org.sendolin.Sendolin

for program in sendolin sendolin-tool sendolin-receiver-sim; do
  [ -x "$prefix/bin/$program" ] || { fail "bin/$program not installed"; continue; }
  got=$("$prefix/bin/$program" --version 2>&1)
  [ "$got" = "$program $version" ] || fail "$program --version: \"$got\", expected \"$program $version\""
done

cmp -s "$source/help/vorlak.hlp" "$prefix/share/sendolin/vorlak.hlp" || fail "share/sendolin/vorlak.hlp differs or is missing"
for example in "$source"/examples/*; do
  name=$(basename "$example")
  cmp -s "$example" "$prefix/share/sendolin/examples/$name" || fail "example $name not installed"
done
"$prefix/bin/sendolin-tool" info "$prefix/share/sendolin/examples/demo-ci.bin" >"$work/info.txt" 2>&1 ||
  fail "sendolin-tool info on the installed demo-ci.bin: $(head -c 300 "$work/info.txt")"

desktop=$prefix/share/applications/$id.desktop
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" >"$work/desktop.txt" 2>&1 || fail "desktop entry: $(cat "$work/desktop.txt")"
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$prefix/bin/$exec_program" ] || fail "desktop entry starts \"$exec_program\", which is not installed"
  grep -qx "Icon=$id" "$desktop" || fail "desktop entry's icon is not $id"
  # A file opened with the editor from a file manager reaches it as its FILE.
  grep -qx "Exec=sendolin %f" "$desktop" || fail "desktop entry does not pass the file: $(grep ^Exec= "$desktop")"
else
  fail "share/applications/$id.desktop not installed"
fi
metainfo=$prefix/share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >"$work/metainfo.txt" 2>&1 || fail "metainfo: $(cat "$work/metainfo.txt")"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo does not launch $id.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
else
  fail "share/metainfo/$id.metainfo.xml not installed"
fi

icons=$prefix/share/icons/hicolor
grep -q "<svg" "$icons/scalable/apps/$id.svg" 2>/dev/null || fail "scalable icon missing"
for size in 16 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  [ -f "$png" ] || { fail "${size}x${size} icon missing"; continue; }
  # PNG header: width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "${size}x${size} icon is ${w}x${h}"
done

# The man pages are made from --help; a text that changed without them fails here.
mkdir -p "$work/man"
"$source/scripts/man-pages" "$build" "$work/man" >/dev/null 2>&1 || fail "scripts/man-pages failed"
for program in sendolin sendolin-tool sendolin-receiver-sim; do
  page=$prefix/share/man/man1/$program.1.gz
  [ -f "$page" ] || { fail "man page $program.1.gz not installed"; continue; }
  gzip -dc "$page" | diff -q "$work/man/$program.1" - >/dev/null ||
    fail "man page $program.1 is not the one --help makes now: run scripts/man-pages"
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "$program" || fail "man page $program.1 does not show"
done

# man sendolin says where the files are, how to change the language and what the first start asks.
MANWIDTH=200 man -l "$prefix/share/man/man1/sendolin.1.gz" 2>/dev/null >"$work/sendolin-man.txt"
for words in "FILES" "~/.local/share/sendolin" "LANGUAGE" "language= in vorlak.reg" "FIRST START" \
  "Please enter the receiver type you use"; do
  grep -qF -- "$words" "$work/sendolin-man.txt" || fail "man sendolin lacks \"$words\""
done

# Started from the installed tree the editor makes the user's folder and keeps
# nothing in the folder it was started in.
mkdir -p "$work/cwd" "$work/home"
(cd "$work/cwd" && HOME="$work/home" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=offscreen \
   exec "$prefix/bin/sendolin" >"$work/gui.txt" 2>&1) &
gui_pid=$!
for _ in $(seq 200); do [ -d "$work/data/sendolin" ] && break; sleep 0.1; done
[ -d "$work/data/sendolin" ] || fail "the installed editor did not make \$XDG_DATA_HOME/sendolin: $(head -c 300 "$work/gui.txt")"
kill "$gui_pid" 2>/dev/null; wait "$gui_pid" 2>/dev/null
[ -z "$(ls -A "$work/cwd")" ] || fail "the installed editor wrote into its working folder: $(ls "$work/cwd")"

# A backup by the installed tool keeps its received copy and the transfer log
# in the same user's folder as the window, not in the working folder.
data=$work/data-backup
"$prefix/bin/sendolin-receiver-sim" --sessions=1 --link="$work/rx" \
  "$prefix/share/sendolin/examples/demo-ad.bin" >/dev/null 2>"$work/sim.txt" &
sim_pid=$!
for _ in $(seq 100); do [ -L "$work/rx" ] && break; sleep 0.1; done
(cd "$work/cwd" && HOME="$work/home" XDG_DATA_HOME="$data" \
   timeout 120 "$prefix/bin/sendolin-tool" backup --port "$work/rx" "$work/backup.bin") >"$work/backup.txt" 2>&1 ||
  fail "backup from the simulator: $(tail -c 300 "$work/backup.txt")"
kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null
cmp -s "$work/backup.bin" "$prefix/share/sendolin/examples/demo-ad.bin" || fail "the backup is not the image served"
ls "$data/sendolin/received/"*.bin >/dev/null 2>&1 || fail "no received copy in \$XDG_DATA_HOME/sendolin/received: $(ls -R "$data" 2>&1 | head -5)"
[ -f "$data/sendolin/vorlak_error.txt" ] || fail "no transfer log in \$XDG_DATA_HOME/sendolin"
[ -z "$(ls -A "$work/cwd")" ] || fail "the installed tool wrote into its working folder: $(ls "$work/cwd")"

[ "$failures" -eq 0 ] && echo "installed tree: all checks passed"
exit $((failures > 0))

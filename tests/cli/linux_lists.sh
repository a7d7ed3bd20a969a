#!/usr/bin/env bash
# VDR and Enigma2 lists, the VDR export and the sort and move-to lines as a
# user runs them: bash linux_lists.sh TOOL SOURCE_DIR
set -uo pipefail
tool=$1
source_dir=$2
examples=$source_dir/examples
fixtures=$source_dir/tests/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDERR_PATTERN -- command...
expect() {
    local status=$1 pattern=$2
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" = "$status" ] || fail "exit $got, not $status: $* ($(cat "$work/err"))"
    [ -z "$pattern" ] || grep -q -- "$pattern" "$work/err" || fail "stderr lacks \"$pattern\": $* ($(cat "$work/err"))"
}
has() { grep -qx -- "$1" "$work/out" || fail "output lacks \"$1\": $(head -c 600 "$work/out")"; }

# The groups are the satellites of the file, the skipped lines are counted.
expect 0 "" -- "$tool" import-list "$fixtures/channels.conf"
has "1 19.2E"
has "2 13.0E"
has "2 group separators"
has "2 not from a satellite (cable, terrestrial)"
has "1 on a DVB-S2 transponder (the receiver tunes DVB-S only)"
expect 0 "" -- "$tool" import-list "$fixtures/lamedb"
has "1 19.2E"
has "   2 Das Erste"
has "2 malformed"
# A lamedb is known by its first line, whatever its name.
cp "$fixtures/lamedb" "$work/settings-backup"
expect 0 "" -- "$tool" import-list "$work/settings-backup"
has "1 19.2E"
expect 1 "" -- "$tool" import-list "$fixtures/lamedb" --analog

# Import a group, then export the image as channels.conf: the channels are in it.
expect 0 "" -- "$tool" import "$examples/demo-ad.bin" "$fixtures/lamedb" -o "$work/imported.bin" \
    --sat 1 --group 1 --select all --to tv
expect 0 "" -- "$tool" export "$work/imported.bin" "$work/imported.conf" --sat 1
grep -q '^Sky Cinema:11837:HC56M2S0:' "$work/imported.conf" ||
    fail "the exported channels.conf lacks the imported channel: $(head -c 600 "$work/imported.conf")"

# Replace all finds the satellites by the sources' orbital positions (19.2E, 13.0E).
expect 0 "2 group separators" -- "$tool" import "$examples/demo-ad.bin" "$fixtures/channels.conf" \
    -o "$work/replaced.bin" --replace-all
grep -q "of 2 satellites (1, 2) by 7 channels" "$work/out" ||
    fail "replace all with channels.conf: $(cat "$work/out")"

# Every channel exported reads back (the format follows the name, or --format).
expect 0 "" -- "$tool" export "$examples/demo-ci.bin" "$work/all.list" --format vdr
written=$(sed -n 's/^\([0-9]*\) channels written.*/\1/p' "$work/out")
cp "$work/all.list" "$work/all.conf"
expect 0 "" -- "$tool" import-list "$work/all.conf"
items=$(awk '/^Group 0:/{g=1; next} /^Group /{g=2; next} /^Positions:/{g=0} g==2' "$work/out" | wc -l)
[ -n "$written" ] && [ "$written" -gt 0 ] && [ "$items" = "$written" ] ||
    fail "import-list lists $items channels of the channels.conf, export wrote $written"

# reorder takes a channel list as the reference too, and says what it did.
expect 0 "" -- "$tool" reorder "$examples/demo-ad.bin" "$examples/channels.dvb" -o "$work/r.bin"
has 'Satellite 1 Astra 19.2E after "Astra 1": 3 channels matched, 3 moved, 19 left in their order.'
expect 0 "" -- "$tool" reorder "$examples/demo-ad.bin" "$fixtures/lamedb" -o "$work/r.bin"
has 'Satellite 1 Astra 19.2E after "19.2E": 2 channels matched, 0 moved, 20 left in their order.'
# An image ordered like its own CSV export keeps every byte.
expect 0 "" -- "$tool" export "$examples/demo-ci.bin" "$work/own.csv"
expect 0 "" -- "$tool" reorder "$examples/demo-ci.bin" "$work/own.csv" -o "$work/own.bin"
cmp -s "$examples/demo-ci.bin" "$work/own.bin" || fail "ordering an image like its own CSV changed it"
printf 'name,frequency\nARD,11836\n' >"$work/foreign.csv"
expect 1 "no channel list of Sendolin" -- "$tool" reorder "$examples/demo-ad.bin" "$work/foreign.csv" -o "$work/x.bin"

# Sort and move-to lines: one step each, refused lines stop the script.
printf 'view digital\nselect dtv 2\nsort name\nmove-to 1\nsort fta\n' >"$work/order.txt"
expect 0 "" -- "$tool" edit "$examples/demo-ad.bin" "$work/order.txt" -o "$work/sorted.bin"
cmp -s "$examples/demo-ad.bin" "$work/sorted.bin" && fail "sort and move-to changed nothing"
# order-like in a script does what reorder does, and undoes as one step.
printf 'order-like %s\nundo\nredo\n' "$examples/channels.dvb" >"$work/like.txt"
expect 0 "" -- "$tool" edit "$examples/demo-ad.bin" "$work/like.txt" -o "$work/like.bin"
has 'Satellite 1 Astra 19.2E after "Astra 1": 3 channels matched, 3 moved, 19 left in their order.'
expect 0 "" -- "$tool" reorder "$examples/demo-ad.bin" "$examples/channels.dvb" -o "$work/reordered.bin"
cmp -s "$work/like.bin" "$work/reordered.bin" || fail "order-like and reorder wrote different images"
printf 'view digital\nsort size\n' >"$work/bad.txt"
expect 1 '"size" is not one of name, frequency, sid, fta' -- \
    "$tool" edit "$examples/demo-ad.bin" "$work/bad.txt" -o "$work/bad.bin"
printf 'view digital\nselect dtv 1\nmove-to 9999\n' >"$work/past.txt"
expect 1 "has no row 9999; it has rows 1 to" -- \
    "$tool" edit "$examples/demo-ad.bin" "$work/past.txt" -o "$work/past.bin"

[ "$failures" -eq 0 ] && echo "all linux list checks passed"
exit $((failures > 0))

#!/usr/bin/env bash
# Export and reorder as a user runs them: bash list_formats.sh TOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh" "$@"

# expect STATUS STDERR_PATTERN -- command...
expect() {
    local status=$1 pattern=$2
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" = "$status" ] || fail "exit $got, not $status: $* ($(cat "$work/err"))"
    [ -z "$pattern" ] || grep -q -- "$pattern" "$work/err" || fail "stderr lacks \"$pattern\": $* ($(cat "$work/err"))"
}

# DVB2000 export of every active satellite reads back with one group per satellite.
expect 0 "" -- "$tool" export "$examples/demo-ad.bin" "$work/all.dvb"
written=$(sed -n 's/^\([0-9]*\) channels written.*/\1/p' "$work/out")
[ -n "$written" ] && [ "$written" -gt 0 ] || fail "export wrote no channels: $(cat "$work/out")"
expect 0 "" -- "$tool" import-list "$work/all.dvb"
items=$(awk '/^Group 0:/{g=1; next} /^Group /{g=2; next} /^Positions:/{g=0} g==2' "$work/out" | wc -l)
[ "$items" = "$written" ] || fail "import-list lists $items channels after the headings, export wrote $written"

# One satellite alone; the format follows the name unless --format says otherwise.
expect 0 "" -- "$tool" export "$examples/demo-ad.bin" "$work/one" --sat 1 --format dvb
expect 0 "" -- "$tool" import-list "$work/one"
groups=$(sed -n '/^Groups:/,/^Group 0:/p' "$work/out" | grep -c '^[0-9]')
[ "$groups" = 2 ] || fail "--sat 1 gave $groups groups, not Satellite 1 and one heading"

# CSV: a spreadsheet's reader takes it as a table of 20 columns with one row per channel.
expect 0 "" -- "$tool" export "$examples/demo-ad.bin" "$work/all.csv"
csv_rows=$(sed -n 's/^\([0-9]*\) channels written.*/\1/p' "$work/out")
if command -v python3 >/dev/null; then
    python3 - "$work/all.csv" "$csv_rows" <<'PY' || fail "the CSV does not read back as a table"
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))
assert rows[0][:5] == ["sat", "satellite", "list", "number", "name"], rows[0]
assert all(len(r) == 20 for r in rows), set(len(r) for r in rows)
assert len(rows) - 1 == int(sys.argv[2]), (len(rows), sys.argv[2])
assert {r[2] for r in rows[1:]} <= {"TV", "radio", "analog TV", "analog radio"}
PY
    # --sat takes the satellite info numbers, in a table too.
    expect 0 "" -- "$tool" export "$examples/demo-ad.bin" "$work/hotbird.csv" --sat 2
    python3 - "$work/hotbird.csv" <<'PY' || fail "export --sat 2 as CSV is not Hotbird alone"
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f))[1:]
assert rows and {(r[0], r[1].strip()) for r in rows} == {("2", "Hotbird 13.0E")}, rows[:3]
PY
else
    echo "python3 not found: the CSV read-back is not checked"
fi

# Usage errors.
expect 2 "--format takes dvb, csv or vdr" -- "$tool" export "$examples/demo-ad.bin" "$work/x" --format xml
expect 2 "--sat takes a satellite from 1 to 50" -- "$tool" export "$examples/demo-ad.bin" "$work/x" --sat 51
expect 2 "--sat takes a satellite from 1 to 50" -- "$tool" export "$examples/demo-ad.bin" "$work/x" --sat 0
expect 2 "reorder needs -o OUT" -- "$tool" reorder "$examples/demo-ad.bin" "$examples/demo-ad.bin"
expect 1 "" -- "$tool" export /nonexistent.bin "$work/x"

# Reordering an image like itself changes no byte and places every channel.
expect 0 "" -- "$tool" reorder "$examples/demo-ad.bin" "$examples/demo-ad.bin" -o "$work/same.bin"
"$tool" resave "$examples/demo-ad.bin" "$work/resaved.bin" >/dev/null 2>&1 || fail "resave failed"
cmp -s "$work/same.bin" "$work/resaved.bin" || fail "reordering like itself changed the image"
grep -q "^Satellite 1 Astra 19.2E: .* placed in the order of reference satellite 1\.$" "$work/out" || fail "reorder printed no summary: $(cat "$work/out")"
while read -r line; do
    placed=$(echo "$line" | sed -n 's/.*: \([0-9]*\) of \([0-9]*\) channels.*/\1 \2/p')
    set -- $placed
    [ "$1" = "$2" ] || fail "like itself, not every channel was placed: $line"
done < <(grep "channels placed" "$work/out")

# An .sdx list of our own: read by its content when its name does not say it.
cp "$source_dir/tests/fuzz/seeds/fuzz_sdx/small.sdx" "$work/list"
expect 0 "" -- "$tool" import-list "$work/list"
grep -q "^1 TV not in MPEG-2" "$work/out" || fail "import-list shows no skip counts: $(cat "$work/out")"
expect 0 "" -- "$tool" import "$examples/demo-ad.bin" "$work/list" -o "$work/imported.bin" --replace-all

finish "all list format checks passed"

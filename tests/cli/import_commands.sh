#!/usr/bin/env bash
# The import commands as a user runs them: bash import_commands.sh TOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh" "$@"

# expect STATUS STDERR_PATTERN -- command...
expect() {
    local status=$1 pattern=$2
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" = "$status" ] || fail "exit $got, not $status: $*"
    [ -z "$pattern" ] || grep -q -- "$pattern" "$work/err" || fail "stderr lacks \"$pattern\": $* ($(cat "$work/err"))"
}

# The examples are what their generator writes.
generator=$(dirname "$tool")/sendolin-import-examples
if [ -x "$generator" ]; then
    mkdir "$work/examples"
    "$generator" "$work/examples" || fail "generator failed"
    for f in channels.dvb channels.txt channels.shtml; do
        cmp -s "$work/examples/$f" "$examples/$f" || fail "examples/$f differs from the generator's output"
    done
else
    fail "no example generator at $generator: the examples are not checked"
fi

# Groups, items and positions as the dialog lists them.
expect 0 "" -- "$tool" import-list "$examples/channels.dvb"
cat >"$work/expected" <<'LIST'
Groups:
0 Satellite 1
1 Astra 1
2 Hot Bird 13
3 Thor
Group 0:
  12 NRK1
  13 NRK P1
Group 1:
   2 Das Erste
   3 ZDF
   4 Sky Cinema
   5 Bayern 3
   6 Klassik Radio
Group 2:
   8 Rai 1
   9 Canal Plus
  10 Radio Maria
Group 3:
  12 NRK1
  13 NRK P1
Positions:
0 -192
1 -192
2 -130
3 8
LIST
diff "$work/expected" "$work/out" >/dev/null || fail "import-list of channels.dvb: $(diff "$work/expected" "$work/out")"

expect 0 "" -- "$tool" import-list --analog "$examples/channels.txt"
[ "$(sed -n 2p "$work/out")" = "0 Satellite 1" ] && grep -qx '   3 Radio 21' "$work/out" || fail "analog listing of channels.txt"
expect 0 "" -- "$tool" import-list "$examples/channels.shtml"
[ "$(sed -n 2p "$work/out")" = "0 Astra 1" ] || fail "web page groups begin with the first heading"

"$tool" demo --variant ad "$work/demo.bin" >/dev/null || { echo "FAIL: demo image"; exit 1; }
row() { "$tool" info "$1" >"$work/info" && awk -v n="$2" '$1 == n' "$work/info"; }
before_astra=$(row "$work/demo.bin" 1)

# Free TV channels of group 1 into satellite 1's TV list: 15 + 2.
expect 0 "" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/tv.bin" --sat 1 --group 1 --select tvfta --to tv
row "$work/tv.bin" 1 | grep -q ' 17 \+7 \+' || fail "tvfta into tv: $(row "$work/tv.bin" 1)"
"$tool" dump "$work/tv.bin" >"$work/dump.json"; grep -q '"Das Erste"' "$work/dump.json" || fail "Das Erste not in the saved image"

# Every item of group 2 into the radio list, with the check boxes.
expect 0 "" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/radio.bin" --receiver 2 --sat 2 --group 2 --select all --to radio --force-sid0 --pcr-vpid
row "$work/radio.bin" 2 | grep -q ' 8 \+6 \+' || fail "all into radio: $(row "$work/radio.bin" 2)"

# Analog channels of a text list into satellite 1's analog radio list: 3 + 3.
expect 0 "" -- "$tool" import "$work/demo.bin" "$examples/channels.txt" -o "$work/analog.bin" --analog --sat 1 --group 0 --select all --to radio
row "$work/analog.bin" 1 | grep -q ' 7 \+6 \+15 ' || fail "analog into radio: $(row "$work/analog.bin" 1)"
# An analog record keeps 7 of the 16 name characters of the list.
"$tool" dump "$work/analog.bin" >"$work/analog.json"
grep -q '"name": "Premier",' "$work/analog.json" || fail "analog names are cut to 7 characters in the image"

# Replace all: Astra gets group 1 (3 TV, 2 radio on 4 transponders), Thor group 3.
expect 0 "" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/replaced.bin" --replace-all
row "$work/replaced.bin" 1 | grep -q ' 3 \+2 \+4 ' || fail "replace all, Astra: $(row "$work/replaced.bin" 1)"
row "$work/replaced.bin" 4 | grep -q ' 1 \+1 \+1 ' || fail "replace all, Thor: $(row "$work/replaced.bin" 4)"
row "$work/replaced.bin" 3 | grep -q ' 6 \+3 \+3 ' || fail "replace all left Astra 28.2E alone"

# Refusals leave OUT as it was.
printf 'keep' >"$work/keep.bin"
head -c 100 /dev/zero >"$work/short.dvb"
expect 1 "Wrong file format" -- "$tool" import "$work/demo.bin" "$work/short.dvb" -o "$work/keep.bin" --sat 1 --group 0 --select all --to tv
expect 1 "File not found" -- "$tool" import "$work/demo.bin" "$work/none.dvb" -o "$work/keep.bin" --sat 1 --group 0 --select all --to tv
expect 1 "not active in the digital view" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/keep.bin" --sat 6 --group 0 --select all --to tv
expect 1 "not active in the analog view" -- "$tool" import "$work/demo.bin" "$examples/channels.txt" -o "$work/keep.bin" --analog --sat 2 --group 0 --select all --to tv
expect 1 "satellite 51 does not exist; satellites are 1 to 50" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/keep.bin" --sat 51 --group 0 --select all --to tv
expect 1 "satellite 0 does not exist" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/keep.bin" --sat 0 --group 0 --select all --to tv
expect 1 "group -1 does not exist" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/keep.bin" --sat 1 --group -1 --select all --to tv
expect 1 "group 4 does not exist" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/keep.bin" --sat 1 --group 4 --select all --to tv
expect 1 "Wrong file format" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/keep.bin" --analog --sat 1 --group 0 --select all --to tv
[ "$(cat "$work/keep.bin")" = keep ] || fail "a refused import changed OUT"
[ "$(row "$work/demo.bin" 1)" = "$before_astra" ] || fail "the input image changed"
expect 1 "Wrong file format" -- "$tool" import-list "$work/short.dvb"

# Usage errors.
expect 2 "" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/x.bin" --sat 1 --group 0 --select all
expect 2 "exclude each other" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/x.bin" --replace-all --pcr0 --pcr-vpid
expect 2 "--select takes" -- "$tool" import "$work/demo.bin" "$examples/channels.dvb" -o "$work/x.bin" --sat 1 --group 0 --select some --to tv
expect 2 "" -- "$tool" import-list
[ ! -e "$work/x.bin" ] || fail "a usage error wrote OUT"

finish "all import command checks passed"

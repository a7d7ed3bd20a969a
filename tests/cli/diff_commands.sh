#!/usr/bin/env bash
# sendolin-tool diff on images made by edit scripts and imports, and the
# warning for files of another size, as a user runs them.
# Usage: diff_commands.sh TOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh" "$@"

# expect_diff A B STATUS EXPECTED-LINES
expect_diff() {
  "$tool" diff "$1" "$2" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$3" ] || fail "diff $1 $2: exit $got, expected $3 ($(cat err.txt))"
  printf '%s' "$4" >want.txt
  diff -u want.txt out.txt >/dev/null || fail "diff $1 $2 printed: $(cat out.txt)"
}

demo=$examples/demo-ad.bin
expect_diff "$demo" "$demo" 0 ""

printf 'sat 1\nview digital\nselect dtv 2\ncut\nselect dradio 1\ncut\n' >cut.txt
"$tool" edit "$demo" -o cut.bin cut.txt || fail "edit cut.txt"
expect_diff "$demo" cut.bin 1 'satellite 1 (Astra 19.2E): digital TV channels removed: "arte"
satellite 1 (Astra 19.2E): digital radio channels removed: "Bayern 3"
'
# Backwards the same channels come back.
expect_diff cut.bin "$demo" 1 'satellite 1 (Astra 19.2E): digital TV channels added: "arte"
satellite 1 (Astra 19.2E): digital radio channels added: "Bayern 3"
'

printf 'sat 1\nview digital\nselect dtv 4\ncut\nselect dtv 1\npaste\n' >move.txt
"$tool" edit "$demo" -o move.bin move.txt || fail "edit move.txt"
expect_diff "$demo" move.bin 1 'satellite 1 (Astra 19.2E): digital TV channels moved: "ZDF"
'

"$tool" import "$demo" "$examples/channels.dvb" -o import.bin --sat 2 --group 0 --select radio \
  --to radio 2>err.txt || fail "import: $(cat err.txt)"
expect_diff "$demo" import.bin 1 'satellite 2 (Hotbird 13.0E): digital radio channels added: "NRK P1"
satellite 2 (Hotbird 13.0E): transponders added: "11229 MHz V"
'

# A changed channel says which field changed, from what to what; a rename is one.
printf 'sat 1\nview digital\nselect dtv 1\nclick lbl_dfav\ntype txt_dchname Erstes\nselect dtv 2\nclick lbl_dlocked\n' >fields.txt
"$tool" edit "$demo" -o fields.bin fields.txt || fail "edit fields.txt"
expect_diff "$demo" fields.bin 1 'satellite 1 (Astra 19.2E): digital TV channel "arte" changed: locked: off → on
satellite 1 (Astra 19.2E): digital TV channel renamed: name: Das Erste → Erstes, fav: off → on
'
"$tool" diff --json "$demo" fields.bin >fields.json
grep -qF '"item": "Erstes"' fields.json && grep -qF '"field": "fav"' fields.json &&
  grep -qF '"old": "off"' fields.json && grep -qF '"new": "on"' fields.json ||
  fail "diff --json lacks the changed fields: $(cat fields.json)"

# --json carries the same lines.
"$tool" diff --json "$demo" import.bin >out.json
got=$?
[ "$got" -eq 1 ] || fail "diff --json: exit $got"
grep -qF '"line": "satellite 2 (Hotbird 13.0E): transponders added: \"11229 MHz V\""' out.json ||
  fail "diff --json: $(cat out.json)"
grep -qF '"sat": 2,' out.json || fail "diff --json numbers Hotbird 2 as its lines do: $(cat out.json)"
grep -qF '"identical": false' out.json || fail "diff --json identical: $(cat out.json)"

# Usage errors exit 2.
"$tool" diff "$demo" >/dev/null 2>&1
[ $? -eq 2 ] || fail "diff with one image: not exit 2"
"$tool" diff --bogus "$demo" "$demo" >/dev/null 2>&1
[ $? -eq 2 ] || fail "diff --bogus: not exit 2"

# A file of another size: loaded as an AD image, with one warning on stderr.
{ cat "$demo"; head -c 2352 /dev/zero; } >odd.bin
for command in "info odd.bin" "resave odd.bin resaved.bin"; do
  # shellcheck disable=SC2086
  "$tool" $command >out.txt 2>err.txt || fail "$command: exit $?"
  [ "$(grep -c 'The file is 150000 bytes long, so it is probably no receiver image' err.txt)" -eq 1 ] ||
    fail "$command: warning: $(cat err.txt)"
done
"$tool" info "$demo" >out.txt 2>err.txt
[ -s err.txt ] && fail "info of an image warned: $(cat err.txt)"

finish "all diff command checks passed"

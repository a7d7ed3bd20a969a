#!/usr/bin/env bash
# sendolin-tool find, and the undo and redo lines of edit scripts, as a user
# runs them: the saved bytes after undos equal those of the shorter script.
# Usage: find_undo_commands.sh TOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh" "$@"

# edit NAME IMAGE SCRIPT: runs the script, expecting success.
edit() {
  printf "$3" | "$tool" edit "$2" -o "$1" - 2>err.txt || fail "edit $1: $(cat err.txt)"
}

# A cut, a paste, a drag and a value edit; undone in part the bytes are the
# shorter script's; redone, the whole one's.
steps='view digital\nsat 2\nselect dtv 2\ncut\nsat 3\npaste\nmove dtv 1 dradio end\nclick lbl_22khz\n'
edit all.bin "$examples/demo-ad.bin" "$steps"
edit two.bin "$examples/demo-ad.bin" 'view digital\nsat 2\nselect dtv 2\ncut\nsat 3\npaste\n'
cmp -s all.bin two.bin && fail "the drag and the value edit changed no byte"
edit undone.bin "$examples/demo-ad.bin" "${steps}undo\nundo\n"
cmp -s undone.bin two.bin || fail "two undos do not give the bytes of the first two steps"
edit redone.bin "$examples/demo-ad.bin" "${steps}undo\nundo\nview all\nredo\nredo\n"
cmp -s redone.bin all.bin || fail "two redos do not give the bytes of all four steps"
"$tool" resave "$examples/demo-ci.bin" ci-resave.bin
edit ci-undone.bin "$examples/demo-ci.bin" 'select dradio 2\nduplicate\nundo\nundo\n'
edit ci-two.bin "$examples/demo-ci.bin" 'select dradio 2\nduplicate\n'
cmp -s ci-two.bin ci-resave.bin && fail "CI: the selection and the duplicate changed no byte"
cmp -s ci-undone.bin ci-resave.bin || fail "CI: undoing a selection and a duplicate changed bytes"

printf 'view digital\nundo\n' | "$tool" edit "$examples/demo-ad.bin" -o x.bin - 2>err.txt
[ $? -eq 1 ] || fail "undo with nothing to undo should exit 1"
grep -qF '<stdin>:2: "undo": there is nothing to undo' err.txt || fail "undo refusal: $(cat err.txt)"

# find: one line a match and nothing else; exit 1 when nothing is found.
"$tool" find "$examples/demo-ad.bin" RAI\ 2 >out.txt 2>err.txt || fail "find RAI 2: exit $?"
grep -q "Rai Radio 2" out.txt && fail "find RAI 2 matched Rai Radio 2"
printf 'sat 2 "Hotbird 13.0E" digital TV 2 "Rai 2"\n' >want.txt
cmp -s out.txt want.txt || fail "find RAI 2: $(cat out.txt)"
[ -s err.txt ] && fail "find wrote on stderr: $(cat err.txt)"
"$tool" find "$examples/demo-ad.bin" tv1000 --json >out.txt || fail "find --json: exit $?"
grep -q '"list": "analog TV"' out.txt || fail "find --json: $(cat out.txt)"
grep -q '"sat": 4,' out.txt || fail "find --json does not number Thor 4 as info does: $(cat out.txt)"
"$tool" find "$examples/demo-ad.bin" "no such channel" >out.txt
[ $? -eq 1 ] || fail "find with no match should exit 1"
[ -s out.txt ] && fail "find with no match printed: $(cat out.txt)"
"$tool" find "$examples/demo-ad.bin" >/dev/null 2>&1
[ $? -eq 2 ] || fail "find without TEXT should be a usage error"

finish "all find and undo checks passed"

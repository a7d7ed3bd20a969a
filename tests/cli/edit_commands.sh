#!/usr/bin/env bash
# sendolin-tool edit and duplicates as a user runs them: scripts from a file
# and from standard input checked through dump, refused lines, the saved
# bytes, and the duplicate groups.
# Usage: edit_commands.sh TOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh" "$@"

# expect STATUS DESCRIPTION -- COMMAND...: runs it with stdin from in.txt
# when that exists, and checks the exit status.
expect() {
  local want=$1 what=$2; shift 3
  if [ -e in.txt ]; then "$@" <in.txt >out.txt 2>err.txt; else "$@" </dev/null >out.txt 2>err.txt; fi
  local got=$?
  rm -f in.txt
  [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want ($(head -c 300 err.txt))"
}

dump() {  # dump IMAGE OUT.json
  "$tool" dump "$1" >"$2" || fail "dump $1 exit $?"
}

# --help names every line of the language with an example.
expect 0 "edit --help" -- "$tool" edit --help
contains out.txt "Usage: sendolin-tool edit IMAGE [SCRIPT | -] -o OUT [--receiver N]" "edit --help"
[ -s err.txt ] && fail "edit --help wrote on stderr"
for line in "sat N" "sat-add analog|digital" "sat-del analog|digital" "sat-move ROW ROW|end" \
  "view all|analog|digital" "display dec|hex" "select LIST ROWS" "cut" "copy" "paste" "duplicate" \
  "move LIST ROW LIST ROW|end" "select-scrambled" "tp-new" "tp-delete" "delete-all" \
  "click CONTROL [right] [shift] [ctrl]" "type CONTROL TEXT" "choose CONTROL INDEX" "undo" "redo"; do
  grep -qxF "  $line" out.txt || fail "edit --help lacks the line \"$line\""
done
[ "$(grep -c '      example: ' out.txt)" -eq 24 ] || fail "edit --help should give 24 examples"
contains out.txt "receiver type 0 (none) to 8" "edit --help"
expect 0 "duplicates --help" -- "$tool" duplicates --help
contains out.txt "Usage: sendolin-tool duplicates IMAGE" "duplicates --help"

# An AD image, the script from a file: a channel cut on Thor and pasted at
# the top of Astra's analog TV list, a digital channel duplicated on Hotbird.
cat >ad-edits.txt <<'EOF'
# analog first
view analog
sat 4          # Thor 0.8W
select atv 2   # TV1000
cut

sat 1
paste
view digital
sat 2
select dtv 2   # Rai 2
duplicate
EOF
expect 0 "edit AD from a file" -- "$tool" edit "$examples/demo-ad.bin" -o ad-out.bin ad-edits.txt
[ -s err.txt ] && fail "edit AD wrote on stderr: $(cat err.txt)"
dump ad-out.bin ad.json
expect_json ad.json "TV3" satellites 3 analog_tv_channels 0 name
expect_json ad.json "TV 2" satellites 3 analog_tv_channels 1 name
expect_json ad.json "2" satellites 3 analog_record tv_count
expect_json ad.json "TV1000" satellites 0 analog_tv_channels 0 name
expect_json ad.json "ARD" satellites 0 analog_tv_channels 1 name
expect_json ad.json "9" satellites 1 digital_list_header tv_count
expect_json ad.json "Rai 2" satellites 1 digital_tv_channels 1 name
expect_json ad.json "Rai 2" satellites 1 digital_tv_channels 2 name
expect_json ad.json "Rai 3" satellites 1 digital_tv_channels 3 name

# A CI image, the script from standard input ("-" and no SCRIPT alike): a
# radio channel chosen is remembered as the satellite's last channel.
printf 'select dradio 3\n' >in.txt
expect 0 "edit CI from -" -- "$tool" edit "$examples/demo-ci.bin" -o ci-out.bin -
dump ci-out.bin ci.json
expect_json ci.json "2" satellites 0 digital_record last_channel
expect_json ci.json "ON" satellites 0 digital_record last_was_radio
printf 'sat 3\nselect dtv 3\n' >in.txt
expect 0 "edit CI from stdin without SCRIPT" -- "$tool" edit "$examples/demo-ci.bin" -o ci-stdin.bin
dump ci-stdin.bin ci-stdin.json
expect_json ci-stdin.json "2" satellites 2 digital_record last_tv_channel
expect_json ci-stdin.json "0" satellites 0 digital_record last_channel

# The saved bytes. No edit saves what resave saves; a CI selection of TV row
# 3 changes exactly the low bytes of the last channel and last TV channel;
# two scripts that make the same edit write the same file.
expect 0 "resave AD" -- "$tool" resave "$examples/demo-ad.bin" ad-resave.bin
expect 0 "resave CI" -- "$tool" resave "$examples/demo-ci.bin" ci-resave.bin
printf '# nothing\n\n' >in.txt
expect 0 "empty script AD" -- "$tool" edit "$examples/demo-ad.bin" -o ad-none.bin -
cmp -s ad-none.bin ad-resave.bin || fail "an empty script on AD differs from resave"
printf 'view all\nsat 4\nview digital\n' >in.txt
expect 0 "views only CI" -- "$tool" edit "$examples/demo-ci.bin" -o ci-none.bin -
cmp -s ci-none.bin ci-resave.bin || fail "switching views on CI changed bytes"
printf 'select dtv 3\n' >in.txt
expect 0 "CI select" -- "$tool" edit "$examples/demo-ci.bin" -o ci-row3.bin -
[ "$(cmp -l ci-resave.bin ci-row3.bin | awk '{print $2 ":" $3}' | tr '\n' ' ')" = "0:2 0:2 " ] ||
  fail "CI select dtv 3 should change two bytes from 0 to 2: $(cmp -l ci-resave.bin ci-row3.bin | head -5)"
printf 'view digital\nselect dtv 3\nduplicate\nsat-move 1 3\n' >in.txt
expect 0 "duplicate and drag" -- "$tool" edit "$examples/demo-ad.bin" -o way1.bin -
printf 'view digital\nselect dtv 3\ncopy\npaste\nsat-move 2 1\n' >in.txt
expect 0 "copy, paste and the other drag" -- "$tool" edit "$examples/demo-ad.bin" -o way2.bin -
cmp -s way1.bin way2.bin || fail "duplicate + sat-move 1 3 and copy/paste + sat-move 2 1 differ"
cmp -s way1.bin ad-resave.bin && fail "the edits changed nothing"

# --receiver reaches the save: type 1 sets the satellite-count byte to 50.
expect 0 "edit --receiver 1" -- "$tool" edit "$examples/demo-ci.bin" -o r1.bin --receiver 1
[ "$(byte_at r1.bin 131237)" = 50 ] || fail "receiver 1: satellite-count byte is $(byte_at r1.bin 131237)"

# The value editor's lines, one script per page, against the bytes the
# page's rules give. changes A B lists "offset old new" (0-based, decimal)
# for every byte that differs.
changes() {
  cmp -l "$1" "$2" | awk 'function oct(s,  v, i) { v = 0; for (i = 1; i <= length(s); i++) v = v * 8 + substr(s, i, 1); return v }
    { print $1 - 1, oct($2), oct($3) }'
}
raw() {  # raw DUMP SLOT analog_record|digital_record
  json "$1" GET satellites "$2" "$3" raw
}

# Satellite page, AD image, view of all satellites: both records of Thor.
# Longitude 359.2 (0.8 w) + 100 wraps to 9.2 e: 0xE08 becomes 0x05C in the
# high nibble of byte 4 and in byte 15; LOF high 4 -> 5; 22 kHz on (A bit 5,
# B bit 1); a right click on 12 V does nothing; the name is taken whole.
cat >sat-ad.txt <<'END'
sat 4
click lbl_longitude shift ctrl
click lbl_lofhigh
click lbl_22khz
click lbl_12v right
type txt_asatname Thor 1 West
END
expect 0 "satellite page AD" -- "$tool" edit "$examples/demo-ad.bin" -o sat-ad.bin sat-ad.txt
dump sat-ad.bin sat-ad.json
[ "$(raw sat-ad.json 3 analog_record)" = 0000000A000D0301000052265A5AD05C ] ||
  fail "satellite page AD: analog record $(raw sat-ad.json 3 analog_record)"
[ "$(raw sat-ad.json 3 digital_record)" = 0000020506D2000000000000005A5A5C ] ||
  fail "satellite page AD: digital record $(raw sat-ad.json 3 digital_record)"
expect_json sat-ad.json "Thor 1 West" satellites 3 name

# Satellite page, CI image: DiSEqC 3 steps back to 2 (Shift makes no larger
# step there); a radio channel chosen, then a right click on 12 V, which the
# field ignores, closes the page, and the satellite selection that follows
# chooses the first TV channel again: only the DiSEqC byte differs.
printf 'click lbl_diseqc right shift\nselect dradio 2\nclick lbl_12v right\n' >in.txt
expect 0 "satellite page CI" -- "$tool" edit "$examples/demo-ci.bin" -o sat-ci.bin -
dump sat-ci.bin sat-ci.json
[ "$(raw sat-ci.json 0 digital_record)" = 0000020402D0000000000000005A5AC0 ] ||
  fail "satellite page CI: digital record $(raw sat-ci.json 0 digital_record)"
[ "$(changes ci-resave.bin sat-ci.bin | wc -l)" -eq 1 ] ||
  fail "satellite page CI changed more than the DiSEqC byte: $(changes ci-resave.bin sat-ci.bin)"

# General settings page, AD image: the east limit steps from "No limits" to
# 1000, so a position of 1234 lies inside the limits and is stored; the PIN
# (0x3039), the banner time, GMT; a right click on the loop does nothing.
cat >gen-ad.txt <<'END'
click lbl_limiteast
type txt_position 1234
type txt_pin 12345
choose cmb_banner 6
click lbl_gmt
click lbl_loop right
END
expect 0 "general page AD" -- "$tool" edit "$examples/demo-ad.bin" -o gen-ad.bin gen-ad.txt
changes ad-resave.bin gen-ad.bin >got.txt
cat >want.txt <<'END'
131219 0 48
131220 0 57
131236 1 6
131243 0 1
131282 19 3
131283 136 232
131286 0 4
131287 0 210
END
cmp -s got.txt want.txt || fail "general page AD changed: $(tr '\n' ';' <got.txt)"
dump gen-ad.bin gen-ad.json
expect_json gen-ad.json "2345" general_settings pin
expect_json gen-ad.json "1234" general_settings positioner_position

# Configuration page: the receiver type chosen steers the save as --receiver
# does (type 1 sets the satellite-count byte to 50); the empty last item is
# type 8; the serial settings do not reach the image; a colour is refused.
printf 'click chk_flush\ntype txt_sleep 10\nchoose cmb_receiver 0\n' >in.txt
: >empty-script.txt # a script is a regular file; /dev/null is refused
expect 0 "configuration page" -- "$tool" edit "$examples/demo-ci.bin" -o con1.bin -
expect 0 "edit --receiver 1" -- "$tool" edit "$examples/demo-ci.bin" -o r1-empty.bin --receiver 1 empty-script.txt
cmp -s con1.bin r1-empty.bin || fail "choose cmb_receiver 0 saves unlike --receiver 1"
printf 'choose cmb_receiver 7\n' >in.txt
expect 0 "receiver type 8" -- "$tool" edit "$examples/demo-ci.bin" -o con8.bin --receiver 1 -
cmp -s con8.bin ci-resave.bin || fail "receiver type 8 should save as resave does"
expect 0 "edit --receiver 8" -- "$tool" edit "$examples/demo-ci.bin" -o r8.bin --receiver 8 empty-script.txt
cmp -s r8.bin ci-resave.bin || fail "--receiver 8 should save as resave does"
printf 'click chk_toggle\nclick lbl_con_horlow\n' >in.txt
expect 1 "colour label" -- "$tool" edit "$examples/demo-ci.bin" -o bad-out.bin -
[ "$(cat err.txt)" = 'sendolin-tool: <stdin>:2: "click lbl_con_horlow": lbl_con_horlow opens the colour chooser, which a script cannot answer (the list colours do not reach the image)' ] ||
  fail "colour label message: $(cat err.txt)"
printf 'type txt_pin 12a\n' >in.txt
expect 1 "invalid integer" -- "$tool" edit "$examples/demo-ad.bin" -o bad-out.bin -
[ "$(cat err.txt)" = "sendolin-tool: <stdin>:1: \"type txt_pin 12a\": '12a' is not a valid integer value." ] ||
  fail "invalid integer message: $(cat err.txt)"
[ -e bad-out.bin ] && fail "a refused value line wrote OUT"

# A refused line: one line on stderr naming it, exit 1, no OUT.
cat >bad.txt <<'EOF'
select dtv 2
# the next satellite is analog only
sat 6
cut
EOF
expect 1 "refused line" -- "$tool" edit "$examples/demo-ad.bin" -o bad-out.bin bad.txt
[ -e bad-out.bin ] && fail "a refused script wrote OUT"
[ "$(cat err.txt)" = 'sendolin-tool: bad.txt:1: "select dtv 2": the digital TV list is not shown in the view of all satellites' ] ||
  fail "refused line message: $(cat err.txt)"
printf 'view digital\n\nsat 6   # analog only\n' >in.txt
expect 1 "refused line from stdin" -- "$tool" edit "$examples/demo-ad.bin" -o bad-out.bin
[ -e bad-out.bin ] && fail "a refused script from stdin wrote OUT"
[ "$(cat err.txt)" = 'sendolin-tool: <stdin>:3: "sat 6   # analog only": satellite 6 is not listed in the digital view' ] ||
  fail "refused stdin line message: $(cat err.txt)"
echo "keep me" >keep.bin
printf 'view analog\n' >in.txt
expect 1 "CI has no analog view" -- "$tool" edit "$examples/demo-ci.bin" -o keep.bin -
[ "$(cat keep.bin)" = "keep me" ] || fail "a refused script replaced an existing OUT"
expect 1 "missing script" -- "$tool" edit "$examples/demo-ad.bin" -o bad-out.bin no-such-script.txt
[ -e bad-out.bin ] && fail "a missing script wrote OUT"
contains err.txt "no-such-script.txt" "missing script"
expect 1 "missing image" -- "$tool" edit no-such.bin -o bad-out.bin ad-edits.txt
[ "$(wc -l <err.txt)" -eq 1 ] || fail "missing image: stderr should be one line: $(cat err.txt)"

# Usage errors: exit 2.
expect 2 "edit without -o" -- "$tool" edit "$examples/demo-ad.bin" ad-edits.txt
expect 2 "edit with two scripts" -- "$tool" edit "$examples/demo-ad.bin" -o x.bin a.txt b.txt
expect 2 "edit with a bad receiver" -- "$tool" edit "$examples/demo-ad.bin" -o x.bin --receiver 9
expect 2 "edit with an unknown option" -- "$tool" edit "$examples/demo-ad.bin" -o x.bin --bogus
expect 2 "duplicates without IMAGE" -- "$tool" duplicates
[ -e x.bin ] && fail "a usage error wrote OUT"

# duplicates: none in the demo; three copies of arte on Astra's transponder
# 1, and a radio pair moved next to each other, are one group each.
expect 0 "duplicates of the demo" -- "$tool" duplicates "$examples/demo-ad.bin"
[ "$(cat out.txt)" = "no duplicates" ] || fail "demo duplicates: $(cat out.txt)"
printf 'view digital\nselect dtv 2\nduplicate\nduplicate\nsat 4\nselect dradio 1\ncopy\npaste\n' >in.txt
expect 0 "make duplicates" -- "$tool" edit "$examples/demo-ad.bin" -o dups.bin -
expect 0 "duplicates" -- "$tool" duplicates dups.bin
printf 'sat 1 tv: 2 3 4\nsat 4 radio: 1 2\n' >want.txt
cmp -s out.txt want.txt || fail "duplicate groups: $(cat out.txt)"

# A refused line is echoed with its control characters escaped.
printf 'bogus\033[2J\tx\r\n' >in.txt
expect 1 "a line with control characters" -- "$tool" edit "$examples/demo-ad.bin" -o esc.bin -
contains err.txt '<stdin>:1: "bogus\x1B[2J\tx": ' "a line with control characters"

finish "all edit checks passed"

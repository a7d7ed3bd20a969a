#!/usr/bin/env bash
# sendolin-tool resave and demo as a user runs them: exit statuses, file
# sizes, repeatable saves, and refusals that leave OUT as it was.
# Usage: image_resave.sh TOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh" "$@"

# expect STATUS DESCRIPTION -- COMMAND...: runs it, checks the status and, on
# a refusal, that stderr is one line.
expect() {
  local want=$1 what=$2; shift 3
  "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want ($(head -c 300 err.txt))"
  if [ "$want" -eq 1 ] && [ "$(wc -l <err.txt)" -ne 1 ]; then
    fail "$what: stderr should be one line, got: $(cat err.txt)"
  fi
}

# Demo images, and resaving them: a demo is itself a saved image, so every
# resave gives the same bytes again.
for variant in ad ci; do
  expect 0 "demo $variant" -- "$tool" demo --variant "$variant" "demo-$variant.bin"
  want_size=147648; [ "$variant" = ci ] && want_size=133248
  [ "$(size_of "demo-$variant.bin")" -eq "$want_size" ] || fail "demo $variant is $(size_of "demo-$variant.bin") bytes"
  cmp -s "demo-$variant.bin" "$examples/demo-$variant.bin" || fail "demo $variant differs from examples/demo-$variant.bin"
  expect 0 "resave $variant" -- "$tool" resave "demo-$variant.bin" "once-$variant.bin"
  expect 0 "resave $variant again" -- "$tool" resave "once-$variant.bin" "twice-$variant.bin"
  cmp -s "demo-$variant.bin" "once-$variant.bin" || fail "resave of demo $variant changed bytes"
  cmp -s "once-$variant.bin" "twice-$variant.bin" || fail "second resave of $variant differs from the first"
done

# Receiver type 1 sets the satellite-count byte (0x200A5 = 131237) to 50 and
# changes nothing else.
expect 0 "resave --receiver 1" -- "$tool" resave demo-ci.bin type1.bin --receiver 1
[ "$(byte_at type1.bin 131237)" = 50 ] || fail "receiver 1: satellite-count byte is $(byte_at type1.bin 131237)"
[ "$(cmp -l demo-ci.bin type1.bin | wc -l)" -eq 1 ] || fail "receiver 1 changed more than the satellite-count byte"

# Type 8, the empty last item of the receiver list, is accepted and has no
# rule of its own.
expect 0 "resave --receiver 8" -- "$tool" resave demo-ci.bin type8.bin --receiver 8
cmp -s demo-ci.bin type8.bin || fail "receiver 8 changed bytes"

# A file of any size but 133248 is an AD image and is saved at 147648 bytes;
# a second resave gives the same file.
head -c 140000 demo-ad.bin >short.bin
expect 0 "resave of a short AD file" -- "$tool" resave short.bin short-out.bin
[ "$(size_of short-out.bin)" -eq 147648 ] || fail "short AD file saved as $(size_of short-out.bin) bytes"
expect 0 "resave of the resaved short file" -- "$tool" resave short-out.bin short-again.bin
cmp -s short-out.bin short-again.bin || fail "short AD file: second resave differs"

# Replacing OUT as cp does: an existing file, a folder, a link.
echo "old content" >existing.bin
expect 0 "resave over an existing file" -- "$tool" resave demo-ad.bin existing.bin
cmp -s demo-ad.bin existing.bin || fail "existing OUT was not replaced"
mkdir folder
expect 0 "resave into a folder" -- "$tool" resave demo-ci.bin folder
cmp -s demo-ci.bin folder/demo-ci.bin || fail "resave into a folder did not write folder/demo-ci.bin"
echo "old content" >target.bin
ln -s target.bin link.bin
expect 0 "resave through a link" -- "$tool" resave demo-ci.bin link.bin
[ -L link.bin ] && cmp -s demo-ci.bin target.bin || fail "resave through a link did not write the link's target"

# Images the editor cannot hold whole. 50 analog TV lists of 255 channels
# each (count bytes at 0x208C6 + 16*s) exceed the 700 analog records.
cp demo-ad.bin too-many-analog.bin
for s in $(seq 0 49); do
  printf '\xff' | dd of=too-many-analog.bin bs=1 seek=$((0x208C6 + 16 * s)) conv=notrunc status=none
  printf '\x00\x00' | dd of=too-many-analog.bin bs=1 seek=$((0x208C2 + 16 * s)) conv=notrunc status=none
done
# Slot 0 claims 700 digital TV channels (count at 0x0054), more than a list holds.
cp demo-ad.bin long-list.bin
printf '\x02\xbc' | dd of=long-list.bin bs=1 seek=$((0x54)) conv=notrunc status=none
head -c 200001 /dev/zero >too-large.bin
: >empty.bin
mkdir in-folder.bin

echo "keep me" >keep.bin
cp keep.bin keep.orig
refuse() {  # refuse DESCRIPTION -- ARGS...: exit 1 and OUT untouched
  local what=$1; shift 2
  expect 1 "$what" -- "$tool" "$@"
  cmp -s keep.bin keep.orig || { fail "$what: OUT was changed"; cp keep.orig keep.bin; }
}
refuse "missing IN" -- resave missing.bin keep.bin
refuse "IN larger than the buffer" -- resave too-large.bin keep.bin
refuse "IN is a folder" -- resave in-folder.bin keep.bin
refuse "analog totals over capacity" -- resave too-many-analog.bin keep.bin
grep -q "700" err.txt || fail "capacity refusal should name the limit: $(cat err.txt)"
expect 1 "OUT in a missing folder" -- "$tool" resave demo-ad.bin no/such/folder/out.bin
[ -e no ] && fail "a refused write left something behind"

expect 0 "info of an image with a long list" -- "$tool" info long-list.bin
grep -q "Satellite 1: 700 digital TV channels in the image, 600 read, 100 left out" out.txt ||
  fail "info should report the cut list: $(cat out.txt)"
expect 0 "a list longer than the editor holds is saved cut" -- "$tool" resave long-list.bin cut.bin
grep -q "warning: long-list.bin: Satellite 1: 700 digital TV channels in the image, 600 read, 100 left out; saved with these lists cut" err.txt ||
  fail "resave should warn about the cut list: $(cat err.txt)"
expect 0 "info of the cut image" -- "$tool" info cut.bin
grep -q "^   1  analog+digital .* 600 " out.txt || fail "cut image should hold 600 TV channels on slot 1: $(cat out.txt)"

# An empty file is an AD image of zeros: loaded and saved without fault.
expect 0 "resave of an empty file" -- "$tool" resave empty.bin empty-out.bin
[ "$(size_of empty-out.bin)" -eq 147648 ] || fail "empty file saved as $(size_of empty-out.bin) bytes"

# Usage errors: exit 2, OUT untouched.
usage() {
  local what=$1; shift 2
  expect 2 "$what" -- "$tool" "$@"
  cmp -s keep.bin keep.orig || { fail "$what: OUT was changed"; cp keep.orig keep.bin; }
}
usage "resave without OUT" -- resave demo-ad.bin
usage "resave with three files" -- resave demo-ad.bin keep.bin other.bin
usage "receiver type out of range" -- resave demo-ad.bin keep.bin --receiver 9
usage "receiver type not a number" -- resave demo-ad.bin keep.bin --receiver one
usage "receiver without a value" -- resave demo-ad.bin keep.bin --receiver
usage "unknown option" -- resave demo-ad.bin keep.bin --bogus
usage "demo without variant" -- demo keep.bin
usage "demo with a bad variant" -- demo --variant dc keep.bin
usage "demo without OUT" -- demo --variant ad

finish "all resave checks passed"

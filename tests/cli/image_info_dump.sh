#!/usr/bin/env bash
# sendolin-tool info, dump and --help as a user runs them. The dump is parsed
# with CMake's JSON reader, so a malformed document fails here.
# Usage: image_info_dump.sh TOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh" "$@"

# --help everywhere: exit 0 and a usage line on stdout.
"$tool" --help >out.txt || fail "sendolin-tool --help exit $?"
contains out.txt "Usage: sendolin-tool COMMAND" "--help"
for command in info dump resave demo; do
  "$tool" "$command" --help >out.txt 2>err.txt || fail "$command --help exit $?"
  contains out.txt "Usage: sendolin-tool $command" "$command --help"
  [ -s err.txt ] && fail "$command --help wrote on stderr"
done

# info of both demo images.
"$tool" info "$examples/demo-ad.bin" >ad.txt || fail "info demo-ad exit $?"
contains ad.txt "variant: AD (digital and analog)" "info AD"
contains ad.txt "satellite count byte: 6" "info AD"
contains ad.txt "active satellites: 6" "info AD"
contains ad.txt "   1  analog+digital   19.2 e                 7             3          15              7             6  Astra 19.2E" "info AD row"
contains ad.txt "   4  analog+digital    0.8 w" "info AD west longitude"
contains ad.txt "   6  analog            5.0 w" "info AD analog-only satellite"
"$tool" info "$examples/demo-ci.bin" >ci.txt || fail "info demo-ci exit $?"
contains ci.txt "variant: CI (digital only)" "info CI"
contains ci.txt "   5  digital          42.0 e                  7              2             2  Türksat 42.0E" "info CI row"
grep -q "analog" ci.txt && fail "info CI mentions analog: $(cat ci.txt)"

# dump of the AD demo: structure and decoded values.
"$tool" dump "$examples/demo-ad.bin" >ad.json || fail "dump demo-ad exit $?"
[ "$(json ad.json LENGTH satellites)" = 50 ] || fail "dump AD: $(json ad.json LENGTH satellites)"
expect_json ad.json AD variant
expect_json ad.json 0000 general_settings pin
expect_json ad.json Berlin general_settings time_zone text
expect_json ad.json ON general_settings east_limit no_limit
expect_json ad.json off general_settings loop text
# Satellites are numbered as info numbers them: Thor is 4, in an order too.
expect_json ad.json '[ 1, 4, 6 ]' display_orders a_satdisp
expect_json ad.json 4 satellites 3 number
expect_json ad.json 4 satellites 3 transponders 0 sat
expect_json ad.json 4 satellites 3 digital_tv_channels 0 sat
expect_json ad.json "Türksat 42.0E" satellites 4 name
expect_json ad.json analog+digital satellites 0 activity
expect_json ad.json west satellites 3 digital_record longitude side
expect_json ad.json 3592 satellites 3 analog_record longitude tenths
expect_json ad.json 1 satellites 0 digital_record diseqc text
expect_json ad.json 11836000 satellites 0 transponders 0 frequency_khz
expect_json ad.json horizontal satellites 0 transponders 0 polarity
expect_json ad.json 3/4 satellites 0 transponders 0 fec text
expect_json ad.json "Das Erste" satellites 0 digital_tv_channels 0 name
expect_json ad.json 28106 satellites 0 digital_tv_channels 0 service_id
expect_json ad.json ON satellites 0 digital_tv_channels 13 scrambled
expect_json ad.json OFF satellites 0 digital_tv_channels 0 scrambled
expect_json ad.json "Ö1" satellites 0 digital_radio_channels 3 name
expect_json ad.json ARD satellites 0 analog_tv_channels 0 name
expect_json ad.json 11494 satellites 0 analog_tv_channels 0 frequency_mhz
expect_json ad.json 202 satellites 0 analog_tv_channels 0 audio_left_index
contains ad.json '"audio_left_mhz": 7.02,' "analog subcarrier in MHz"
expect_json ad.json MAC satellites 3 analog_tv_channels 1 decoder text

# dump of the CI demo: the analog side is absent.
"$tool" dump "$examples/demo-ci.bin" --receiver 3 >ci.json || fail "dump demo-ci exit $?"
expect_json ci.json CI variant
expect_json ci.json 3 receiver_type
expect_json ci.json ON general_settings positioner_shown
expect_json ci.json Deakt satellites 0 digital_record ku_c_control text
expect_json ci.json '[ 1, 2, 3, 4, 5 ]' display_orders d_satdisp

# Names that need escaping: slot 1's name becomes  a"b\c<0x01>é  (é is 0xE9
# in Windows-1252), and the JSON must read back as that text.
cp "$examples/demo-ad.bin" odd-name.bin
printf 'a"b\\c\x01\xe9\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' |
  dd of=odd-name.bin bs=1 seek=$((0x20440)) conv=notrunc status=none
"$tool" dump odd-name.bin >odd.json || fail "dump odd-name exit $?"
contains odd.json '"name": "a\"b\\c\u0001é"' "escaped name"
expect_json odd.json 'a"b\c'$'\x01''é' satellites 0 name

# Refusals: exit 1 and one line on stderr; usage errors exit 2.
head -c 200001 /dev/zero >too-large.bin
for args in "info missing.bin" "dump missing.bin" "info too-large.bin" "dump too-large.bin"; do
  # shellcheck disable=SC2086
  "$tool" $args >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 1 ] || fail "$args: exit $status, expected 1"
  [ "$(wc -l <err.txt)" -eq 1 ] || fail "$args: stderr should be one line: $(cat err.txt)"
  [ -s out.txt ] && fail "$args: wrote on stdout"
done
for args in "info" "info a.bin b.bin" "dump" "dump x.bin --receiver 9" "info x.bin --frobnicate" "nosuchcommand"; do
  # shellcheck disable=SC2086
  "$tool" $args >out.txt 2>err.txt
  status=$?
  [ "$status" -eq 2 ] || fail "$args: exit $status, expected 2"
done

# A file shorter than any image still loads (the rest of the buffer is zero).
: >empty.bin
"$tool" info empty.bin >out.txt 2>err.txt || fail "info of an empty file exit $?"
contains out.txt "variant: AD (digital and analog); not the 147648 bytes of an AD image" "info of an empty file"

finish "all info and dump checks passed"

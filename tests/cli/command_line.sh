#!/usr/bin/env bash
# The command line itself: --version, --opt=value beside --opt value, every
# option a usage text lists is accepted and no other, the errors of the
# parser, and the one line that says what a command wrote.
# Usage: command_line.sh TOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh" "$@"
# run STATUS DESCRIPTION -- COMMAND...: stdout in out.txt, stderr in err.txt
run() {
  local want=$1 what=$2; shift 3
  "$@" </dev/null >out.txt 2>err.txt
  local got=$?
  [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want ($(head -c 300 err.txt))"
}

run 0 "--version" -- "$tool" --version
[ "$(cat out.txt)" = "sendolin-tool $(sed -n 's/.*version_text = "\(.*\)";/\1/p' "$examples/../src/model/app_state.h")" ] ||
  fail "--version printed \"$(cat out.txt)\""

# --opt=value and --opt value give the same file.
ad=$examples/demo-ad.bin
run 0 "export --sat 2" -- "$tool" export "$ad" spaced.dvb --sat 2 --format dvb
run 0 "export --sat=2" -- "$tool" export "$ad" joined.dvb --sat=2 --format=dvb
cmp -s spaced.dvb joined.dvb || fail "export with --sat=2 differs from --sat 2"
run 0 "resave --receiver=1" -- "$tool" resave "$ad" joined.bin --receiver=1
run 0 "resave --receiver 1" -- "$tool" resave "$ad" spaced.bin --receiver 1
cmp -s spaced.bin joined.bin || fail "resave with --receiver=1 differs from --receiver 1"
# Options anywhere, and -- ends them.
run 0 "options before the files" -- "$tool" resave --receiver 1 "$ad" before.bin
cmp -s spaced.bin before.bin || fail "an option before the files changed the result"
run 1 "a file named like an option after --" -- "$tool" info -- --receiver
contains err.txt "--receiver" "info -- --receiver names the file"

# Every option the usage lists is one the command takes; an unlisted one is refused.
for command in $("$tool" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z-]*\) .*/\1/p'); do
  run 0 "$command --help" -- "$tool" "$command" --help
  [ -s err.txt ] && fail "$command --help wrote on stderr"
  contains out.txt "Usage: sendolin-tool $command" "$command --help"
  sed -n '/^Options:/,/^$/p' out.txt | sed -n 's/^  \(-[-a-z0-9]*\)\( [^ ]*\)\{0,1\} .*/\1\2/p' >options.txt
  sed -n '/^Options:/,/^$/p' out.txt | grep -q "^  -h, --help " || fail "$command --help lists no --help"
  while read -r option value; do
    if [ -n "$value" ]; then "$tool" "$command" "$option=1" >/dev/null 2>err.txt </dev/null
    else "$tool" "$command" "$option" >/dev/null 2>err.txt </dev/null; fi
    grep -q "unknown option\|takes no value\|needs a value" err.txt &&
      fail "$command does not take the $option its usage lists: $(head -1 err.txt)"
  done <options.txt
  run 2 "$command with an unlisted option" -- "$tool" "$command" --no-such-option
  contains err.txt "unknown option --no-such-option" "$command --no-such-option"
  contains err.txt "Try 'sendolin-tool $command --help'" "$command usage hint"
done

# The parser's own errors are usage errors.
run 2 "a value missing" -- "$tool" export "$ad" x.dvb --sat
contains err.txt "option --sat needs a value" "--sat without a value"
run 2 "a value given to a flag" -- "$tool" diff "$ad" "$ad" --json=yes
contains err.txt "option --json takes no value" "--json=yes"
run 2 "not a number" -- "$tool" export "$ad" x.dvb --sat=one
contains err.txt "needs a whole number" "--sat=one"

# Commands that write a file say so in one line.
run 0 "resave" -- "$tool" resave "$ad" out.bin
[ "$(cat out.txt)" = "wrote out.bin (147648 bytes, AD)" ] || fail "resave said \"$(cat out.txt)\""
run 0 "demo" -- "$tool" demo --variant=ci ci.bin
[ "$(cat out.txt)" = "wrote ci.bin (133248 bytes, CI)" ] || fail "demo said \"$(cat out.txt)\""
printf 'sat 1\n' >script.txt
run 0 "edit" -- "$tool" edit "$ad" -o edited.bin script.txt
[ "$(cat out.txt)" = "wrote edited.bin (147648 bytes, AD)" ] || fail "edit said \"$(cat out.txt)\""
# Free TV of group 1 into Astra's TV list: 2 channels on transponders it has.
run 0 "import" -- "$tool" import "$ad" "$examples/channels.dvb" -o tv.bin --sat=1 --group=1 --select=tvfta --to=tv
[ "$(cat out.txt)" = 'added 2 channels and 0 transponders to satellite 1 "Astra 19.2E" (digital TV); wrote tv.bin (147648 bytes, AD)' ] ||
  fail "import said \"$(cat out.txt)\""
# Every radio item of group 2 into Hotbird's radio list: one needs a transponder of its own.
run 0 "import radio" -- "$tool" import "$ad" "$examples/channels.dvb" -o radio.bin --sat 2 --group 2 --select all --to radio
contains out.txt "to satellite 2 \"Hotbird" "import radio"
contains out.txt "(digital radio); wrote radio.bin" "import radio"
run 0 "import --replace-all" -- "$tool" import "$ad" "$examples/channels.dvb" -o all.bin --replace-all
[ "$(cat out.txt)" = "replaced the digital channels of 3 satellites (1, 2, 4) by 10 channels and 8 transponders; wrote all.bin (147648 bytes, AD)" ] ||
  fail "import --replace-all said \"$(cat out.txt)\""
run 0 "reorder" -- "$tool" reorder "$ad" "$ad" -o ordered.bin
contains out.txt "wrote ordered.bin (147648 bytes, AD)" "reorder"

# A missing file is named, whichever command reads it.
run 1 "export of a missing image" -- "$tool" export missing.bin x.dvb
contains err.txt "sendolin-tool: missing.bin: File not found" "export of a missing image"
run 1 "reorder by a missing reference" -- "$tool" reorder "$ad" missing.bin -o r.bin
contains err.txt "sendolin-tool: missing.bin: File not found" "reorder by a missing reference"
run 1 "import of a missing list" -- "$tool" import "$ad" missing.dvb -o i.bin --sat 1 --group 0 --select all --to tv
contains err.txt "sendolin-tool: missing.dvb: File not found" "import of a missing list"
run 1 "restore of a missing file" -- "$tool" restore --port /dev/null missing.bin
contains err.txt "sendolin-tool: missing.bin: File not found" "restore of a missing file"

# reorder refuses OUT before it tells what it would have done.
printf 'kept' >read-only.bin
chmod 0444 read-only.bin
run 1 "reorder to a read-only OUT" -- "$tool" reorder "$ad" "$ad" -o read-only.bin
contains err.txt "read-only.bin is read-only, so it was not replaced" "reorder to a read-only OUT"
[ -s out.txt ] && fail "reorder to a read-only OUT printed a summary: $(head -c 200 out.txt)"
[ "$(cat read-only.bin)" = kept ] || fail "reorder replaced a read-only OUT"

# Serial times: 0 to 60000 ms as given, never narrowed into range first.
for option in --sleep --input-timeout --polling-delay; do
  for value in 60001 4294967326 4294967296 -1; do
    run 2 "backup $option $value" -- "$tool" backup --port /dev/null "$option" "$value" t.bin
    contains err.txt "option $option takes 0 to 60000 ms, not $value" "backup $option $value"
  done
done
[ -e t.bin ] && fail "a refused time option wrote t.bin"

# A script on standard input has the script file's limit.
head -c $((64 * 1024 * 1024 + 1)) /dev/zero | "$tool" edit "$ad" -o s.bin - >out.txt 2>err.txt
[ $? -eq 1 ] || fail "an endless script on stdin: exit $?"
contains err.txt "<stdin>: the script is larger than 67108864 bytes; nothing was edited" "stdin limit"
[ -e s.bin ] && fail "an endless script on stdin wrote s.bin"

finish "command line: all checks passed"

#!/usr/bin/env bash
# The command-line conventions all three programs share: usage errors on
# stderr with exit 2, --opt=value, "-" for standard input and output, and
# help texts that offer only what a command takes.
# Usage: conventions.sh SENDOLIN_TOOL SOURCE_DIR
set -uo pipefail
tool=$1
examples=$2/examples
build=$(cd "$(dirname "$tool")/.." && pwd)
editor=$build/sendolin
sim=$build/tools/receiver_sim/sendolin-receiver-sim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# run STATUS WHAT -- COMMAND...: out.txt and err.txt hold what it printed.
run() {
  local status=$1 what=$2
  shift 3
  "$@" >out.txt 2>err.txt </dev/null
  local got=$?
  [ "$got" = "$status" ] || fail "$what: exit $got, not $status ($(head -c 300 err.txt))"
}
usage_error() {  # usage_error WHAT TEXT -- COMMAND...
  local what=$1 text=$2
  shift 2
  run 2 "$what" "$@"
  [ -s out.txt ] && fail "$what printed on stdout: $(head -c 200 out.txt)"
  grep -qF -- "$text" err.txt || fail "$what: no \"$text\" on stderr: $(head -c 300 err.txt)"
  grep -qF -- "--help' for more" err.txt || fail "$what: no usage hint on stderr"
}

# sendolin-tool without a command: the usage, on stderr.
run 2 "sendolin-tool alone" -- "$tool"
[ -s out.txt ] && fail "sendolin-tool alone printed on stdout"
grep -q "^Usage: sendolin-tool COMMAND" err.txt || fail "sendolin-tool alone: $(head -c 200 err.txt)"

# The editor parses as the tool does, before it needs a display.
if [ -x "$editor" ]; then
  for help in -h --help; do
    run 0 "sendolin $help" -- env -u DISPLAY QT_QPA_PLATFORM=none "$editor" "$help"
    grep -q "^Usage: sendolin \[FILE\]" out.txt || fail "sendolin $help: $(head -c 200 out.txt)"
  done
  run 0 "sendolin --version" -- env -u DISPLAY QT_QPA_PLATFORM=none "$editor" --version
  grep -qx "sendolin [0-9.]*" out.txt || fail "sendolin --version: $(cat out.txt)"
  usage_error "sendolin --bogus" "sendolin: unknown option --bogus" -- env QT_QPA_PLATFORM=none "$editor" --bogus
  usage_error "sendolin -x" "sendolin: unknown option -x" -- env QT_QPA_PLATFORM=none "$editor" -x
  usage_error "sendolin with two files" "only one FILE" -- env QT_QPA_PLATFORM=none "$editor" a.bin b.bin
  usage_error "sendolin --version=1" "option --version takes no value" -- env QT_QPA_PLATFORM=none "$editor" --version=1
else
  fail "no editor at $editor"
fi

# The simulator: --opt=value, usage errors exit 2, an unreadable image exits 1.
if [ -x "$sim" ]; then
  usage_error "sim --bogus" "unknown option --bogus" -- "$sim" --bogus
  usage_error "sim --pace=1" "option --pace takes no value" -- "$sim" --pace=1
  usage_error "sim --delay=x" "option --delay needs a whole number" -- "$sim" --delay=x
  usage_error "sim --delay" "option --delay needs a value" -- "$sim" --delay
  run 1 "sim on a missing image" -- "$sim" "$work/missing.bin"
  grep -qF "missing.bin: No such file or directory" err.txt || fail "sim on a missing image: $(cat err.txt)"
  run 1 "sim on a folder" -- "$sim" "$work"
  grep -qF "not a regular file" err.txt || fail "sim on a folder: $(cat err.txt)"
  # --delay=0 and --sessions=1 are taken: it gets as far as opening its terminal.
  timeout 5 "$sim" --delay=0 --sessions=1 --link="$work/rx" "$examples/demo-ad.bin" >out.txt 2>err.txt &
  sim_pid=$!
  for _ in $(seq 50); do [ -L "$work/rx" ] && break; sleep 0.1; done
  [ -L "$work/rx" ] || fail "sim with --link=PATH made no link: $(cat err.txt)"
  kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null
else
  fail "no simulator at $sim"
fi

# "-" is standard input for images, lists and scripts, and standard output for export.
ad=$examples/demo-ad.bin
"$tool" info "$ad" >file.txt
run 0 "info -" -- sh -c '"$0" info - <"$1"' "$tool" "$ad"
[ "$(sed 1d out.txt)" = "$(sed 1d file.txt)" ] || fail "info - differs from info FILE"
grep -q "^file: <stdin> (147648 bytes)" out.txt || fail "info - names its input: $(head -1 out.txt)"
run 0 "find -" -- sh -c '"$0" find - Rai <"$1"' "$tool" "$ad"
grep -q '^sat 2 "Hotbird 13.0E" digital TV 1 "Rai 1"$' out.txt || fail "find -: $(head -3 out.txt)"
run 1 "diff - B" -- sh -c '"$0" diff - "$1" <"$2"' "$tool" "$ad" "$examples/demo-ci.bin"
grep -q "^image: variant CI -> AD" out.txt || fail "diff - B: $(head -3 out.txt)"
run 0 "dump -" -- sh -c '"$0" dump - <"$1"' "$tool" "$ad"
grep -q '"file": "<stdin>"' out.txt || fail "dump - names its input"
"$tool" export "$ad" file.dvb --sat 2 >/dev/null
run 0 "export IMAGE -" -- "$tool" export "$ad" - --sat 2 --format dvb
cmp -s out.txt file.dvb || fail "export to - differs from the file export writes"
grep -q "channels written to <stdout>" err.txt || fail "export to - counts on stderr: $(cat err.txt)"
run 0 "import-list -" -- sh -c '"$0" import-list - <"$1"' "$tool" "$examples/channels.dvb"
"$tool" import-list "$examples/channels.dvb" >file.txt
cmp -s out.txt file.txt || fail "import-list - differs from import-list FILE"
printf 'sat 2\n' >script.txt
run 0 "edit - SCRIPT" -- sh -c '"$0" edit - -o edited.bin script.txt <"$1"' "$tool" "$ad"
usage_error "edit - without SCRIPT" "SCRIPT must be a file" -- "$tool" edit - -o edited.bin

# Help texts offer only what a command takes.
for command in restore verify; do
  "$tool" "$command" --help | grep -q -- "--two-segment" && fail "$command --help mentions --two-segment"
done
"$tool" backup --help | grep -q -- "--two-segment" || fail "backup --help lost --two-segment"
"$tool" export --help | grep -q -- "--sat N .*every format" || fail "export --help: --sat for both formats"

[ "$failures" -eq 0 ] && echo "command-line conventions: all checks passed"
exit $((failures > 0))

# What the command-line tests share. A test sources it with its own
# arguments, TOOL SOURCE_DIR:   . "$(dirname "$0")/lib.sh" "$@"
# It sets tool, source_dir and examples, makes a scratch folder work (the
# working folder, removed on exit) and counts failures for finish.
set -uo pipefail
tool=$(realpath "$1")
source_dir=$(realpath "$2")
examples=$source_dir/examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# contains FILE TEXT DESCRIPTION: FILE holds TEXT.
contains() { grep -qF -- "$2" "$1" || fail "$3: no \"$2\" in: $(head -c 600 "$1")"; }

byte_at() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
size_of() { stat -c %s "$1"; }

# json FILE GET|LENGTH KEY...: the value (or length) at the keys and indexes,
# or "CMake Error..." when the file is no valid JSON or the key is missing.
# Read with CMake's JSON reader, which reads true and false as ON and OFF.
json() {
  local file=$1 mode=$2; shift 2
  local IFS=';'
  cat >json.cmake <<'CMAKE'
file(READ "${FILE}" doc)
string(JSON value ERROR_VARIABLE error ${MODE} "${doc}" ${KEYS})
if(error)
  message(FATAL_ERROR "${error}")
endif()
message(STATUS "${value}")
CMAKE
  cmake -DFILE="$file" -DMODE="$mode" -DKEYS="$*" -P json.cmake 2>&1 | sed -n 's/^-- //p;/^CMake Error/p'
}

# expect_json FILE WANT KEY...: the dump holds WANT at the keys.
expect_json() {
  local file=$1 want=$2; shift 2
  local got
  got=$(json "$file" GET "$@")
  [ "$got" = "$want" ] || fail "dump $file at $*: \"$got\", expected \"$want\""
}

# finish SUMMARY: says SUMMARY when every check passed, else how many failed;
# the exit status is 1 after a failure.
finish() {
  if [ "$failures" -eq 0 ]; then echo "$1"; else echo "$failures failures"; fi
  exit $((failures > 0))
}

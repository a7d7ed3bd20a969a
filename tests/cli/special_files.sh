#!/usr/bin/env bash
# sendolin-tool against files that are not regular files: folders, FIFOs,
# device nodes, links to devices and dangling links, as every command's
# input and output. Each is refused at once with a message that says what it
# is, and nothing on disk changes. Device nodes need root (mknod); without
# it those cases are skipped with a note.
# Usage: special_files.sh TOOL SOURCE_DIR
. "$(dirname "$0")/lib.sh" "$@"

not_regular="is not a regular file (a device, pipe or socket)"
kinds=(folder fifo dangling)
if [ "$(id -u)" -eq 0 ]; then
  kinds+=(device device-link)
else
  echo "skipped: device nodes and links to them need root for mknod"
fi

# make KIND PATH: puts a special file of KIND at PATH.
make() {
  case $1 in
    folder) mkdir "$2" ;;
    fifo) mkfifo "$2" ;;
    dangling) ln -s missing-target "$2" ;;
    device) mknod "$2" c 1 3 ;;
    device-link) mknod "$(dirname "$2")/null-device" c 1 3 && ln -s null-device "$2" ;;
  esac
}
# What a folder holds, with each entry's type, device numbers and inode.
state_of() { (cd "$1" && find . -mindepth 1 -printf '%p %y %i\n' | sort; stat -c '%n %F %t %T %i' ./* 2>/dev/null); }

# check WHAT WANT_TEXT FOLDER -- COMMAND...: COMMAND, run in FOLDER, must end
# at once with status 1 and WANT_TEXT on stderr, leaving FOLDER as it was.
check() {
  local what=$1 want=$2 folder=$3; shift 4
  local before; before=$(state_of "$folder")
  (cd "$folder" && timeout 10 "$@" >"$work/out.txt" 2>"$work/err.txt")
  local got=$?
  if [ "$got" -eq 124 ]; then fail "$what: still waiting after 10 s"; return; fi
  [ "$got" -eq 1 ] || fail "$what: exit $got, expected 1 ($(head -c 300 "$work/err.txt"))"
  grep -qF -- "$want" "$work/err.txt" || fail "$what: stderr lacks \"$want\": $(cat "$work/err.txt")"
  [ "$(state_of "$folder")" = "$before" ] || fail "$what: the folder changed"
}

cp "$examples/demo-ad.bin" demo.bin
cp "$examples/channels.dvb" list.dvb
: >script.txt
import=(--sat 1 --group 0 --select all --to tv)
n=0
for kind in "${kinds[@]}"; do
  case $kind in
    folder) in_text="is a folder" ;;
    dangling) in_text="File not found" ;;
    *) in_text=$not_regular ;;
  esac
  out_text=$not_regular
  [ "$kind" = dangling ] && out_text="is a link to a missing file"

  # As input.
  for command in info dump resave import-image import-list edit-image edit-script export reorder-ref restore; do
    n=$((n + 1)); dir=$work/case$n; mkdir "$dir"; make "$kind" "$dir/K"
    case $command in
      info) args=(info K) ;;
      dump) args=(dump K) ;;
      resave) args=(resave K out.bin) ;;
      import-image) args=(import K "$work/list.dvb" -o out.bin "${import[@]}") ;;
      import-list) args=(import-list K) ;;
      edit-image) args=(edit K -o out.bin "$work/script.txt") ;;
      edit-script) args=(edit "$work/demo.bin" -o out.bin K) ;;
      export) args=(export K out.dvb) ;;
      reorder-ref) args=(reorder "$work/demo.bin" K -o out.bin) ;;
      restore) args=(restore --port "$work/no-such-port" K) ;;
    esac
    want=$in_text
    [ "$command" = edit-script ] && [ "$kind" = dangling ] && want="the script was not found"
    check "$kind as input of $command" "$want" "$dir" -- "$tool" "${args[@]}"
  done

  # As output; a folder as OUT receives the file, so it is no refusal.
  [ "$kind" = folder ] && continue
  for command in resave demo import edit export reorder backup; do
    n=$((n + 1)); dir=$work/case$n; mkdir "$dir"; make "$kind" "$dir/K"
    case $command in
      resave) args=(resave "$work/demo.bin" K) ;;
      demo) args=(demo --variant ci K) ;;
      import) args=(import "$work/demo.bin" "$work/list.dvb" -o K "${import[@]}") ;;
      edit) args=(edit "$work/demo.bin" -o K "$work/script.txt") ;;
      export) args=(export "$work/demo.bin" K --format csv) ;;
      reorder) args=(reorder "$work/demo.bin" "$work/demo.bin" -o K) ;;
      backup) args=(backup --port "$work/no-such-port" K) ;; # refused before the port
    esac
    check "$kind as output of $command" "$out_text" "$dir" -- "$tool" "${args[@]}"
  done
done

# The settings file read at the start of a transfer command: a FIFO in its
# place is refused at once.
mkdir settings && mkfifo settings/vorlak.reg
check "FIFO vorlak.reg" "vorlak.reg $not_regular" settings -- \
  "$tool" restore --port "$work/no-such-port" "$work/demo.bin"

# The help says what a save keeps of the file it replaces.
"$tool" resave --help | grep -q "keeps its permissions, but not its" ||
  fail "resave --help should say what a save keeps"

finish "all special-file checks passed"

#!/usr/bin/env bash
# Makes the Debian package as scripts/package does, checks what it depends on,
# unpacks it into a scratch root with dpkg -x and runs the tool from there.
# Usage: debian_package.sh BUILD_DIR VERSION
set -uo pipefail
build=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/test installs it)"; exit 1; }
done

(cd "$work" && cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
arch=$(dpkg --print-architecture)
deb=$work/out/sendolin_${version}_${arch}.deb
[ -f "$deb" ] || { echo "FAIL: no sendolin_${version}_${arch}.deb in: $(ls "$work/out")"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6serialport6 qt6-qpa-plugins fonts-liberation; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
if grep -qiE -- "-dev|gtest|gmock|benchmark|cmake|ninja|clang|xvfb|help2man|appstream|desktop-file" <<<"$depends"; then
  fail "Depends names a build or test tool: $depends"
fi
grep -q "qt6-translations-l10n" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "Qt's translations are not recommended"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"

root=$work/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }
dpkg-deb -c "$deb" | grep -q "/build" && fail "the package holds files of the build folder"
got=$("$root/usr/bin/sendolin-tool" --version 2>&1)
[ "$got" = "sendolin-tool $version" ] || fail "sendolin-tool --version: \"$got\""
"$root/usr/bin/sendolin-tool" info "$root/usr/share/sendolin/examples/demo-ad.bin" >"$work/info.txt" 2>&1 ||
  fail "sendolin-tool info on the packaged example: $(head -c 300 "$work/info.txt")"
grep -q "variant: AD" "$work/info.txt" || fail "info does not name the AD variant: $(head -c 300 "$work/info.txt")"
for file in usr/bin/sendolin usr/bin/sendolin-receiver-sim usr/share/sendolin/vorlak.hlp \
  usr/share/applications/org.sendolin.Sendolin.desktop usr/share/metainfo/org.sendolin.Sendolin.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/org.sendolin.Sendolin.png usr/share/man/man1/sendolin-tool.1.gz \
  usr/share/doc/sendolin/copyright usr/share/doc/sendolin/changelog.gz; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
# Stripped: no debug sections left in the programs.
objdump -h "$root/usr/bin/sendolin-tool" 2>/dev/null | grep -q "\.debug_info" && fail "sendolin-tool is not stripped"

# Debian's own checks: no error and no warning at lintian's default level.
lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -v "root privileges" "$work/lintian.txt")"

[ "$failures" -eq 0 ] && echo "Debian package $(basename "$deb"): all checks passed"
exit $((failures > 0))

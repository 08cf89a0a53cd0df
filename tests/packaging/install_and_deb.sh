#!/usr/bin/env bash
# cmake --install puts the program, its menu entry, icons and tables in place;
# the entry passes desktop-file-validate; the .deb holds the same.
set -euo pipefail
build=$(readlink -f "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/sorvel bin/sorvel-recode share/applications/sorvel.desktop \
         share/icons/hicolor/32x32/apps/sorvel.png share/icons/hicolor/128x128/apps/sorvel.png \
         share/sorvel/tables/koi8-r_to_cp1251.txt share/sorvel/tables/cp1251_to_cp866.txt; do
  [ -e "$work/prefix/$f" ] || fail "install lacks $f"
done
desktop-file-validate "$work/prefix/share/applications/sorvel.desktop" || fail "the entry does not validate"
file "$work/prefix/share/icons/hicolor/32x32/apps/sorvel.png" | grep -q '32 x 32' || fail "the icon is not 32x32"

# The installed tool with an installed table converts as it should.
printf '\xf0\xd2\xc9\xd7\xc5\xd4' | "$work/prefix/bin/sorvel-recode" \
  -t "$work/prefix/share/sorvel/tables/koi8-r_to_cp1251.txt" > "$work/out"
[ "$(iconv -f WINDOWS-1251 -t UTF-8 "$work/out")" = "Привет" ] || fail "the installed table does not convert"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/sorvel_*.deb)
listing=$(dpkg-deb -c "$deb")
for f in ./usr/bin/sorvel ./usr/bin/sorvel-recode ./usr/share/applications/sorvel.desktop \
         ./usr/share/icons/hicolor/32x32/apps/sorvel.png; do
  grep -q " $f\$" <<<"$listing" || fail "the package lacks $f"
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt"
echo "PASS $(basename "$deb")"

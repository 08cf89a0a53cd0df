#!/usr/bin/env bash
# cmake --install puts the program, its menu entry, icons, tables, manual
# pages, completion, metadata and documents in place; the installed tool finds
# the installed tables by name; the .deb holds the same, and lintian reports
# no error and no warning on it.
# Usage: install_and_deb.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail
build=$(readlink -f "$1")
version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
for f in bin/sorvel bin/sorvel-recode share/applications/sorvel.desktop \
         share/icons/hicolor/32x32/apps/sorvel.png share/icons/hicolor/128x128/apps/sorvel.png \
         share/sorvel/tables/koi8-r_to_cp1251.txt share/sorvel/tables/cp1251_to_cp866.txt \
         share/man/man1/sorvel.1.gz share/man/man1/sorvel-recode.1.gz \
         share/bash-completion/completions/sorvel-recode share/metainfo/sorvel.metainfo.xml \
         share/doc/sorvel/copyright share/doc/sorvel/changelog.gz share/doc/sorvel/README.md \
         share/lintian/overrides/sorvel; do
  [ -e "$prefix/$f" ] || fail "install lacks $f"
done
[ -z "$(find "$prefix" -name '*.py')" ] || fail "a build-time script is installed: $(find "$prefix" -name '*.py')"
desktop-file-validate "$prefix/share/applications/sorvel.desktop" || fail "the entry does not validate"
grep -qx 'Exec=sorvel %f' "$prefix/share/applications/sorvel.desktop" ||
  fail "the entry does not pass the file a file manager opens with it"
file "$prefix/share/icons/hicolor/32x32/apps/sorvel.png" | grep -q '32 x 32' || fail "the icon is not 32x32"

# The installed tool finds the installed tables by name, from any folder.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
printf '\xf0\xd2\xc9\xd7\xc5\xd4' | "$prefix/bin/sorvel-recode" -t koi8-r_to_cp1251 > "$work/out"
[ "$(iconv -f WINDOWS-1251 -t UTF-8 "$work/out")" = "Привет" ] || fail "the installed table does not convert"
listed=$("$prefix/bin/sorvel-recode" --list-tables | cut -d' ' -f1 | sort)
installed=$(cd "$prefix/share/sorvel/tables" && ls ./*.txt | sed 's|^\./||; s|\.txt$||' | sort)
[ "$listed" = "$installed" ] || fail "--list-tables lists <$listed>, installed are <$installed>"
"$prefix/bin/sorvel-recode" --help | grep -qF "in $prefix/share/sorvel/tables" || fail "--help does not name the tables folder"

# The changelog's newest entry is this version.
zcat "$prefix/share/doc/sorvel/changelog.gz" | head -1 | grep -qF "sorvel ($version)" ||
  fail "the changelog does not start with version $version"
head -1 "$prefix/share/doc/sorvel/copyright" |
  grep -qF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

cd "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null
deb=$(ls "$work"/deb/sorvel_*.deb)
listing=$(dpkg-deb -c "$deb")
for f in ./usr/bin/sorvel ./usr/bin/sorvel-recode ./usr/share/applications/sorvel.desktop \
         ./usr/share/icons/hicolor/32x32/apps/sorvel.png ./usr/share/doc/sorvel/copyright \
         ./usr/share/doc/sorvel/changelog.gz ./usr/share/doc/sorvel/README.md \
         ./usr/share/man/man1/sorvel-recode.1.gz; do
  grep -q " $f\$" <<<"$listing" || fail "the package lacks $f"
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt"
dpkg-deb -x "$deb" "$work/unpacked"
for exe in sorvel sorvel-recode; do
  file "$work/unpacked/usr/bin/$exe" | grep -q ', stripped' || fail "$exe is not stripped"
done

# lintian: no error and no warning; intended tags are overridden in the package.
tags=$(lintian "$deb" 2>&1 | grep -E '^(E|W): ' || true)
[ -z "$tags" ] || fail "lintian reports:
$tags"
echo "PASS $(basename "$deb")"

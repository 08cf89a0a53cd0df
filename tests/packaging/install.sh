#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install puts the programs, the menu entry, icons, tables, manual
# pages, completion, metadata and documents in place; the installed tool finds
# the installed tables by name. (debs.sh checks the packages.)
# Usage: install.sh BUILD_DIR PROJECT_VERSION
set -euo pipefail
build=$(readlink -f "$1")
version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
for f in bin/sorvel bin/sorvel-recode share/applications/io.github.sorvel.sorvel.desktop \
         share/icons/hicolor/{32x32,48x48,64x64,128x128}/apps/sorvel.png \
         share/sorvel/tables/koi8-r_to_cp1251.txt share/sorvel/tables/cp1251_to_cp866.txt \
         share/man/man1/sorvel.1.gz share/man/man1/sorvel-recode.1.gz \
         share/bash-completion/completions/sorvel-recode share/metainfo/io.github.sorvel.sorvel.metainfo.xml \
         share/doc/sorvel/{copyright,changelog.gz,README.md,examples/sample-koi8r.txt} \
         share/doc/sorvel-recode/{copyright,changelog.gz,README.md} \
         share/lintian/overrides/sorvel share/lintian/overrides/sorvel-recode; do
  [ -e "$prefix/$f" ] || fail "install lacks $f"
done
[ -z "$(find "$prefix" -name '*.py')" ] || fail "a build-time script is installed: $(find "$prefix" -name '*.py')"
desktop-file-validate "$prefix/share/applications/io.github.sorvel.sorvel.desktop" || fail "the entry does not validate"
grep -qx 'Exec=sorvel %f' "$prefix/share/applications/io.github.sorvel.sorvel.desktop" ||
  fail "the entry does not pass the file a file manager opens with it"
for size in 32 48 64 128; do
  file "$prefix/share/icons/hicolor/${size}x$size/apps/sorvel.png" | grep -q "$size x $size" ||
    fail "the icon in ${size}x$size is not $size pixels"
done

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
copyright=$prefix/share/doc/sorvel/copyright
head -1 "$copyright" | grep -qF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$copyright" && grep -qF '/usr/share/common-licenses/GPL-3' "$copyright" ||
  fail "the copyright file does not give the GPL version 3 or later"

echo "PASS install"

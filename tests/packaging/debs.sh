#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two packages as scripts/build_debs.sh makes them: sorvel-recode holds
# the tool and its tables and needs no Qt, sorvel the window program and
# needs sorvel-recode; both are hardened and stripped, lintian shows no tag
# that is not overridden, and both install into a clean root, where the tool
# converts with an installed table and the window program shows its window.
# Usage: debs.sh SOURCE_DIR BUILD_DIR PROJECT_VERSION
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  # chroot and dpkg --root need root: a user namespace gives it, where there is one.
  unshare --user --map-root-user true 2>/dev/null || { echo "SKIP: neither root nor a user namespace"; exit 77; }
  exec unshare --user --map-root-user bash "$0" "$@"
fi
source_dir=$(readlink -f "$1")
build=$(readlink -f "$2")
version=$3
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d "${TMPDIR:-/tmp}/sorvel-debs-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$here/clean_root.sh"

# The build folder is kept beside the test build, so that a second run only
# rebuilds what changed.
"$source_dir/scripts/build_debs.sh" "$build/deb-build" "$work/debs" >/dev/null
arch=$(dpkg --print-architecture)
tool=$work/debs/sorvel-recode_${version}_$arch.deb
window=$work/debs/sorvel_${version}_$arch.deb
[ "$(ls "$work/debs")" = "$(printf '%s\n' "$(basename "$tool")" "$(basename "$window")" | sort)" ] ||
  fail "the packages are <$(ls "$work/debs")>"

# What each package holds, and what it needs.
# (Each listing is read whole before grep -q looks at it, so no writer dies of SIGPIPE.)
contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}'; }
tool_files=$(contents "$tool")
window_files=$(contents "$window")
for f in usr/bin/sorvel-recode usr/share/sorvel/tables/koi8-r_to_cp1251.txt \
         usr/share/man/man1/sorvel-recode.1.gz usr/share/bash-completion/completions/sorvel-recode \
         usr/share/doc/sorvel-recode/copyright usr/share/doc/sorvel-recode/changelog.gz \
         usr/share/lintian/overrides/sorvel-recode; do
  grep -qx "./$f" <<<"$tool_files" || fail "sorvel-recode lacks $f"
done
for f in usr/bin/sorvel usr/share/applications/io.github.sorvel.sorvel.desktop \
         usr/share/metainfo/io.github.sorvel.sorvel.metainfo.xml usr/share/man/man1/sorvel.1.gz \
         usr/share/icons/hicolor/{32x32,48x48,64x64,128x128}/apps/sorvel.png \
         usr/share/doc/sorvel/copyright usr/share/doc/sorvel/changelog.gz usr/share/doc/sorvel/README.md \
         usr/share/lintian/overrides/sorvel; do
  grep -qx "./$f" <<<"$window_files" || fail "sorvel lacks $f"
done
both=$(comm -12 <(sort <<<"$tool_files") <(sort <<<"$window_files"))
[ -z "$both" ] || fail "both packages hold $both"
depends() { dpkg-deb -f "$1" Depends; }
if grep -qi qt <<<"$(depends "$tool")"; then fail "sorvel-recode depends on Qt: $(depends "$tool")"; fi
grep -q 'libc6' <<<"$(depends "$tool")" || fail "sorvel-recode has no library dependencies: $(depends "$tool")"
for d in "sorvel-recode (= $version)" libqt6widgets6; do
  grep -qF "$d" <<<"$(depends "$window")" || fail "sorvel does not depend on $d: $(depends "$window")"
done
[ "$(dpkg-deb -f "$window" Recommends)" = qt6-translations-l10n ] || fail "sorvel does not recommend qt6-translations-l10n"

# Hardened (PIE, full RELRO, bind now, stack protector) and stripped as dh_strip does.
dpkg-deb -x "$tool" "$work/unpacked"
dpkg-deb -x "$window" "$work/unpacked"
for exe in sorvel sorvel-recode; do
  bin=$work/unpacked/usr/bin/$exe
  grep -q 'Type: *DYN' <<<"$(readelf -hW "$bin")" || fail "$exe is no PIE"
  grep -qE 'FLAGS.*\bNOW\b' <<<"$(readelf -dW "$bin")" || fail "$exe is not linked with bind now"
  grep -q GNU_RELRO <<<"$(readelf -lW "$bin")" || fail "$exe has no RELRO"
  grep -q __stack_chk_fail <<<"$(objdump -T "$bin")" || fail "$exe has no stack protector"
  sections=$(readelf -SW "$bin")
  for s in .comment .note .symtab .debug_info; do
    if grep -qF " $s " <<<"$sections"; then fail "$exe keeps its $s section"; fi
  done
done
grep -qE '__[a-z]+_chk' <<<"$(objdump -T "$work/unpacked/usr/bin/sorvel-recode")" ||
  fail "sorvel-recode calls no fortified function"

# lintian at its most thorough: every tag shown is a failure.
lintian_out=$(lintian -I -E --pedantic "$tool" "$window" 2>&1 | grep -vF 'running with root privileges' || true)
echo "lintian -I -E --pedantic $(basename "$tool") $(basename "$window"):"
echo "${lintian_out:-(no tags)}"
if grep -qE '^[A-Z]: ' <<<"$lintian_out"; then fail "lintian shows tags"; fi

# The tool in a root of its own dependencies only: no Qt there.
read_host_packages
root=$work/root
make_root "$root"
mapfile -t tool_needs < <(host_closure "$tool")
add_host_packages "$root" "${tool_needs[@]}"
dpkg --root="$root" -i "$tool" >"$work/dpkg.log" 2>&1 || fail "dpkg cannot install sorvel-recode: $(cat "$work/dpkg.log")"
[ -z "$(find "$root" -name 'libQt6*')" ] || fail "the tool's root holds Qt"
echo "sorvel-recode installs beside ${#tool_needs[@]} packages: ${tool_needs[*]}"
version_text=$(in_root "$root" /usr/bin/sorvel-recode --version) || fail "the installed tool gives no version"
[ "${version_text%%$'\n'*}" = "sorvel-recode (sorvel) $version" ] || fail "the installed tool says $version_text"
printf '\xf0\xd2\xc9\xd7\xc5\xd4' | in_root "$root" /usr/bin/sorvel-recode -t koi8-r_to_cp1251 >"$work/out" ||
  fail "the installed tool does not convert"
[ "$(iconv -f WINDOWS-1251 -t UTF-8 "$work/out")" = "Привет" ] || fail "the installed table converts wrongly"
listed=$(in_root "$root" /usr/bin/sorvel-recode --list-tables | cut -d' ' -f1 | sort)
installed=$(cd "$root/usr/share/sorvel/tables" && ls ./*.txt | sed 's|^\./||; s|\.txt$||' | sort)
[ "$listed" = "$installed" ] || fail "--list-tables lists <$listed>, installed are <$installed>"

# Then the window program, with what it needs beyond the tool.
mapfile -t window_needs < <(host_closure "$tool" "$window")
add_host_packages "$root" "${window_needs[@]}"
dpkg --root="$root" -i "$window" >"$work/dpkg.log" 2>&1 || fail "dpkg cannot install sorvel: $(cat "$work/dpkg.log")"
echo "the two install beside ${#window_needs[@]} packages, $(du -sm "$root" | cut -f1) MB in all"
bash "$here/window_in_root.sh" "$root" || fail "the installed window program does not work"
echo "PASS $(basename "$tool") $(basename "$window")"

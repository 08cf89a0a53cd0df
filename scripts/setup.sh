#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages a build needs, only those that are missing.
# Usage: setup.sh build|test
set -euo pipefail

packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
          qt6-translations-l10n gettext)
if [ "${1:-build}" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils
             clang libclang-rt-14-dev desktop-file-utils dpkg-dev file python3
             lintian man-db appstream strace openbox imagemagick
             uchardet enca python3-chardet python3-charset-normalizer fortunes-ru e2fsprogs acl
             maint-guide-ru developers-reference-ru aptitude-doc-ru ubuntu-packaging-guide-html-uk
             x11-xkb-utils libx11-6 libxtst6
             g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"

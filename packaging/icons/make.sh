#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the menu icons from the window icon ui/art/sorvel.xpm (32 pixels),
# each of its pixels a square of pixels, with no time stamp in the file.
# Needs ImageMagick's convert. Run from any folder.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
for size in 32 48 64 128; do
  convert "$here/../../ui/art/sorvel.xpm" -sample "${size}x${size}" -strip "$here/sorvel-$size.png"
done

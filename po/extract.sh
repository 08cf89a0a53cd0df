#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the template of sorvel-recode's messages to TEMPLATE (a .pot file).
# After a message changes: po/extract.sh /tmp/sorvel-recode.pot &&
#   msgmerge --update po/ru.po /tmp/sorvel-recode.pot, then translate what is new.
# Usage: extract.sh TEMPLATE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
xgettext --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ --keyword=Plural:1,2 \
  --package-name=sorvel-recode --msgid-bugs-address=sorvel@example.org \
  --output="$1" app/recode/*.cpp

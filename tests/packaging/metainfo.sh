#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The AppStream metadata and the menu entry validate, pedantic notes
# included, and the metadata launches that entry under its own ID.
# Usage: metainfo.sh PACKAGING_FOLDER
set -euo pipefail
packaging=$(readlink -f "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
id=io.github.sorvel.sorvel
report=$(appstreamcli validate --no-net --pedantic "$packaging/$id.metainfo.xml" 2>&1) ||
  fail "the metadata does not validate: $report"
if grep -qE '^[EWIP]: ' <<<"$report"; then fail "the metadata has notes: $report"; fi
grep -qF "<id>$id</id>" "$packaging/$id.metainfo.xml" || fail "the metadata is not named after its ID $id"
desktop-file-validate "$packaging/$id.desktop" || fail "the entry does not validate"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$packaging/$id.metainfo.xml" ||
  fail "the metadata does not launch $id.desktop"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' "$packaging/$id.metainfo.xml" ||
  fail "the metadata does not give the licence"
echo "PASS metadata"

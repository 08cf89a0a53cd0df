#!/usr/bin/env bash
# The AppStream metadata and the menu entry validate, and the metadata
# launches that entry.
# Usage: metainfo.sh PACKAGING_FOLDER
set -euo pipefail
packaging=$(readlink -f "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
# The project owns no domain, so its component ID cannot be a reverse-DNS
# name without claiming someone else's: that one tag is shown as information.
appstreamcli validate --no-net --pedantic --override=cid-desktopapp-is-not-rdns=info \
  "$packaging/sorvel.metainfo.xml" || fail "the metadata does not validate"
desktop-file-validate "$packaging/sorvel.desktop" || fail "the entry does not validate"
grep -qF '<launchable type="desktop-id">sorvel.desktop</launchable>' "$packaging/sorvel.metainfo.xml" ||
  fail "the metadata does not launch sorvel.desktop"
echo "PASS metadata"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Names every source file of the work tree that does not open with the
# licence line: "// SPDX-License-Identifier: GPL-3.0-or-later" in C++ files,
# "# SPDX-License-Identifier: GPL-3.0-or-later" in scripts and CMake files
# (after the "#!" line where there is one). Data files (tables, pictures,
# manual pages, the fuzz corpus) carry none. Exit status 1 when a file lacks it.
# Usage: scripts/spdx_check.sh
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
licence='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0

# Prints the comment mark of the file $1's licence line, or nothing for a data file.
comment_mark() {
  case $1 in
    *.cpp | *.h | *.cpp.in) echo '//' ;;
    *.sh | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt | packaging/bash-completion/*) echo '#' ;;
    *) [ "$(head -c 2 "$1" | tr -d '\0')" = '#!' ] && echo '#' ;;
  esac
  return 0
}

while IFS= read -r file; do
  [ -f "$file" ] || continue
  mark=$(comment_mark "$file")
  [ -n "$mark" ] || continue
  line=$(head -1 "$file")
  [[ $line == '#!'* ]] && line=$(sed -n 2p "$file")
  if [ "$line" != "$mark $licence" ]; then
    echo "$file: the licence line \"$mark $licence\" is missing"
    missing=1
  fi
done < <(git ls-files --cached --others --exclude-standard)
exit "$missing"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two .deb files, sorvel-recode and sorvel, with Debian's build
# flags (all hardening on) in a build folder of their own, without the tests
# and benchmarks.
# Usage: scripts/build_debs.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "Usage: $0 BUILD_DIR OUTPUT_DIR" >&2; exit 2; }
source_dir=$(dirname "$(dirname "$(readlink -f "$0")")")
mkdir -p "$1" "$2"
build=$(readlink -f "$1")
output=$(readlink -f "$2")
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# Run from the source folder: dpkg-buildflags maps that folder's paths away
# in the debugging information.
cd "$source_dir"
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# CMake reads no CPPFLAGS: the preprocessor's flags (fortify) join the compiler's.
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
  -DSORVEL_BUILD_TESTS=OFF -DSORVEL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$jobs"
(cd "$build" && cpack -G DEB -B "$output" >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
rm -rf "$output/_CPack_Packages"
ls "$output"/*.deb

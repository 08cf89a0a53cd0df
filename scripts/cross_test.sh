#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the engine, sorvel-recode and their tests for arm64 with Debian's
# cross compiler (tests/cross) and runs the tests under qemu-user, the kernel
# tests on each kernel arm64 has. Where a tool is missing it says so and
# succeeds, so ./test passes on machines without them.
# Usage: cross_test.sh [BUILD_DIR]   (default: build-aarch64); JOBS=N
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-aarch64}
jobs=${JOBS:-$(nproc)}

for tool in aarch64-linux-gnu-g++ qemu-aarch64; do
  if ! command -v "$tool" >/dev/null; then
    echo "arm64 cross test skipped: no $tool (scripts/setup.sh test installs it)"
    exit 0
  fi
done
for path in /usr/aarch64-linux-gnu/lib/libc.so.6 /usr/src/googletest/CMakeLists.txt; do
  if [ ! -e "$path" ]; then
    echo "arm64 cross test skipped: no $path"
    exit 0
  fi
done

cmake -S "$root/tests/cross" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/tests/cross/aarch64-linux-gnu.cmake" >/dev/null
cmake --build "$build" -j"$jobs"

# Left out under the emulator:
# - the tests whose texts come from the test's own iconv (tests/support/Charsets.h):
#   Debian's cross C library carries no iconv modules for the target;
# - a copy of the tool in a folder of its own: the copy is the script that
#   starts the emulator on the tool of the build, whose tables it then finds.
needs_iconv='Windows1251Table\.EveryByteIsTheCharacterOfTheSystemsCp1251|TableGuessTest\.|CharModel\.ScoresProseAboveItsGarbledForms|GuessCommand\.|GuessRanking\.|AlikeChainsTest\.|AutoCommand\.|AutoEvidence\.|CaseAndChainTest\.|CaseFold\.|Forms/|GuessMemory\.|GuessOutput\.|OverWhatTheGuessReads/|Sets/|Utf8RepairGuess\.|Utf8RepairSource\.|Utf8Repair\.(GivesBack|GoesOn|FindsWhat|EndsAt)|RepairRefusal\.|ByteWindows\.|ShortText\.|UnwrittenText\.'
copies_the_tool='RecodeCommandInfo\.ListTablesWithoutTheFolderIsAFailure'
# - a fault injected by strace, or a limit on processes: under the emulator they
#   meet the emulator's own system calls and threads, not the tool's.
under_the_emulator='RecodeFileBlocks\.(AFailingReadComesOut|WithoutThreadsTheFileIsReadInTurn)'
(cd "$build" && ctest --output-on-failure -j"$jobs" -E "$needs_iconv|$copies_the_tool|$under_the_emulator")

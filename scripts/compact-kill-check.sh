#!/usr/bin/env bash
# Kills "doxarel-cli maintain --compact" with SIGKILL at random moments, 50 times, on an archive of
# 20,000 documents with a full-text index, and checks after every kill that the archive under its
# name opens, passes the integrity check and holds every document and index row, and that the next
# run copes with what the killed one left. Prints the figures. (CTest runs a small version of the
# same check as cli_compact_kill_check, label "killcheck".)
#
#   scripts/compact-kill-check.sh [build folder, default: build] [documents] [kills] [seed]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
documents="${2:-20000}"
kills="${3:-50}"
seed="${4:-1}"
nice ninja -C "$build" -j2 cli_tests doxarel-cli >/dev/null
DOXAREL_PROGRAM_DIR="$build/bin" DOXAREL_KILL_CHECK="documents=$documents,kills=$kills,seed=$seed" \
    "$build/tests/cli_tests" --gtest_filter='CompactKillCheck.*' --gtest_brief=1

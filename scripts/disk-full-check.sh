#!/usr/bin/env bash
# Runs doxarel-cli's import, mail import, index rebuild and compaction on small tmpfs disks that run
# full, and checks that nothing reported as saved is lost, every file not imported is named and the
# messages are the program's own German ones. Mounting a tmpfs needs root; without it the check is
# skipped and says so. (CTest runs the same check as cli_disk_full_check, label "diskfullcheck".)
#
#   scripts/disk-full-check.sh [build folder, default: build]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
if [ "$(id -u)" -ne 0 ]; then
    echo "disk-full-check: skipped: mounting the small tmpfs disks needs root"
    exit 0
fi
nice ninja -C "$build" -j2 cli_tests doxarel-cli >/dev/null
DOXAREL_PROGRAM_DIR="$build/bin" DOXAREL_DISK_FULL_CHECK=1 \
    "$build/tests/cli_tests" --gtest_filter='DiskFullCheck.*' --gtest_brief=1

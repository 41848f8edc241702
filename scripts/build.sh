#!/usr/bin/env bash
# Installs what is missing, then configures and builds in build/:
#   build.sh program   the program, its command-line tool and their data (scripts/run.sh)
#   build.sh           everything: the program, the tests and the benchmarks (scripts/test.sh)
# The program alone needs neither GoogleTest nor the test tools: a new folder for it is configured without the
# tests (DOXAREL_TESTS=OFF) and compiles the program's sources in batches (DOXAREL_UNITY_BUILD=ON: from scratch,
# half the processor time). A folder that exists keeps its settings, so that the next test run does not start
# over.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
build="$top/build"
new=()
case "${1:-all}" in
    program)
        bash "$here/install-deps.sh" program
        [ -f "$build/CMakeCache.txt" ] || new=(-DDOXAREL_UNITY_BUILD=ON -DDOXAREL_TESTS=OFF)
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${new[@]}" >/dev/null
        ninja -C "$build" doxarel_program
        ;;
    all)
        bash "$here/install-deps.sh" all
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOXAREL_TESTS=ON "${new[@]}" >/dev/null
        ninja -C "$build"
        ;;
    *)
        echo "Unbekannte Auswahl: $1 (program oder all)" >&2
        exit 2
        ;;
esac

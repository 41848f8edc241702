#!/usr/bin/env bash
# Installs what is missing, then configures and builds in build/:
#   build.sh program   the program, its command-line tool and their data (scripts/run.sh)
#   build.sh           everything: the program, the tests and the benchmarks (scripts/test.sh)
# The program alone needs neither GoogleTest nor the test tools: a new build folder is configured without
# the tests (DOXAREL_TESTS=OFF), one that has them keeps them, so that the next test run does not start over.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
build="$top/build"
case "${1:-all}" in
    program)
        bash "$here/install-deps.sh" program
        tests=()
        [ -f "$build/CMakeCache.txt" ] || tests=(-DDOXAREL_TESTS=OFF)
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}" >/dev/null
        ninja -C "$build" doxarel_program
        ;;
    all)
        bash "$here/install-deps.sh" all
        cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOXAREL_TESTS=ON >/dev/null
        ninja -C "$build"
        ;;
    *)
        echo "Unbekannte Auswahl: $1 (program oder all)" >&2
        exit 2
        ;;
esac

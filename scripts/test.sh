#!/usr/bin/env bash
# Sets everything up, checks the formatting and runs every test, the server archive tests on a
# throwaway PostgreSQL cluster that is stopped afterwards, also when a test fails.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
bash "$here/build.sh"
bash "$here/check-format.sh"
cluster=$(bash "$here/pg-test-cluster.sh" start)
eval "$cluster"
trap 'bash "$here/pg-test-cluster.sh" stop "$DOXAREL_TEST_PG_FOLDER"' EXIT
cd "$top/build"
ctest --output-on-failure -j2

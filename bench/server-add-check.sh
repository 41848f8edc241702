#!/usr/bin/env bash
# Several processes add documents to one server archive at once through "doxarel-cli add": every
# key must be distinct, the DOCID counter must stand at the largest key + 1, and no process may
# show an error. Starts a throwaway cluster unless DOXAREL_TEST_SERVER names a server.
#
#   bash bench/server-add-check.sh [PROCESSES [ADDS_EACH]]     (default 8 × 500)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
processes=${1:-8}
each=${2:-500}
cli="$top/build/bin/doxarel-cli"
[ -x "$cli" ] || { echo "build first: $cli is missing" >&2; exit 1; }

own_cluster=
if [ -z "${DOXAREL_TEST_SERVER:-}" ]; then
    eval "$(bash "$top/scripts/pg-test-cluster.sh" start)"
    own_cluster=$DOXAREL_TEST_PG_FOLDER
fi
work=$(mktemp -d)
cleanup() {
    rm -rf "$work"
    if [ -n "$own_cluster" ]; then bash "$top/scripts/pg-test-cluster.sh" stop "$own_cluster"; fi
}
trap cleanup EXIT
archive="$DOXAREL_TEST_SERVER/dxadd_$$"
export HOME="$work"
"$cli" --config-dir "$work/settings" create "$archive"

start=$(date +%s.%N)
for p in $(seq 1 "$processes"); do
    (
        for i in $(seq 1 "$each"); do
            "$cli" --config-dir "$work/settings" add "$archive" APPLNAME=vxtext "NAME=Prozess $p Nr. $i" \
                >>"$work/keys.$p" 2>>"$work/errors.$p"
        done
    ) &
done
wait
end=$(date +%s.%N)

keys=$(cat "$work"/keys.* | wc -l)
distinct=$(cat "$work"/keys.* | sort -u | wc -l)
errors=$(cat "$work"/errors.* | wc -l)
rows=$("$cli" --config-dir "$work/settings" sql "$archive" "SELECT COUNT(DISTINCT DOCID) AS N FROM DOCUMENT" | tail -1)
counter=$("$cli" --config-dir "$work/settings" sql "$archive" \
    "SELECT NEXTID - (SELECT MAX(DOCID) FROM DOCUMENT) AS D FROM IDENTNO WHERE IDNAME = 'DOCID'" | tail -1)
printf '%d processes x %d adds in %.1f s\n' "$processes" "$each" "$(echo "$end - $start" | bc)"
echo "keys printed $keys, distinct $distinct, rows $rows, counter - largest key = $counter, error lines $errors"
psql "$DOXAREL_TEST_SERVER/postgres" -qc "DROP DATABASE IF EXISTS dxadd_$$ WITH (FORCE)" >/dev/null 2>&1 || true
total=$((processes * each))
if [ "$keys" -eq "$total" ] && [ "$distinct" -eq "$total" ] && [ "$rows" -eq "$total" ] && [ "$counter" -eq 1 ] \
    && [ "$errors" -eq 0 ]; then
    echo "PASS"
else
    cat "$work"/errors.* | head -20
    echo "FAIL"
    exit 1
fi

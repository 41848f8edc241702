#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: its data and its Unix socket live in one temporary
# folder, it listens on no TCP port, trusts every local user and keeps nothing after "stop".
#
#   eval "$(scripts/pg-test-cluster.sh start)"   prints the exports the tests read
#   scripts/pg-test-cluster.sh stop FOLDER       stops the cluster and removes its folder
#
# initdb refuses to run as root: as root the cluster runs as an unprivileged user (the "postgres"
# user of the server package, made when missing).
set -euo pipefail

bindir() {
    local dir
    if command -v pg_ctl >/dev/null 2>&1 && command -v initdb >/dev/null 2>&1; then
        dirname "$(command -v pg_ctl)"
        return
    fi
    for dir in /usr/lib/postgresql/*/bin; do
        [ -x "$dir/pg_ctl" ] && [ -x "$dir/initdb" ] && { echo "$dir"; return; }
    done
    echo "pg-test-cluster: PostgreSQL's server programs were not found (package postgresql)" >&2
    exit 1
}

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "$owner" -- "$@"
    else
        "$@"
    fi
}

owner=postgres
if [ "$(id -u)" -eq 0 ] && ! id "$owner" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$owner"
fi

case "${1:-}" in
start)
    bin=$(bindir)
    folder=$(mktemp -d "${TMPDIR:-/tmp}/doxarel-pg.XXXXXX")
    chmod 755 "$folder"
    [ "$(id -u)" -eq 0 ] && chown "$owner" "$folder"
    as_owner "$bin/initdb" -D "$folder/data" -U postgres --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
        >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
    # Speed over durability: the cluster lives only for one test run.
    options="-k $folder -c listen_addresses='' -c port=5432 -c fsync=off -c synchronous_commit=off"
    options+=" -c full_page_writes=off -c max_connections=100 -c shared_buffers=64MB"
    as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
        -o "$options" start >/dev/null 2>&1 \
        || { cat "$folder/server.log" >&2; exit 1; }
    echo "export DOXAREL_TEST_PG_FOLDER='$folder'"
    echo "export DOXAREL_TEST_SERVER='postgresql://postgres@$(printf '%s' "$folder" | sed 's|/|%2F|g'):5432'"
    ;;
stop)
    folder=${2:?"usage: $0 stop FOLDER"}
    [ -d "$folder/data" ] && as_owner "$(bindir)/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$folder"
    ;;
*)
    echo "usage: $0 start | stop FOLDER" >&2
    exit 2
    ;;
esac

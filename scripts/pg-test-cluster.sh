#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: its data and its Unix socket live in one temporary
# folder, it listens on no TCP port, trusts every local user and keeps nothing after "stop".
#
#   eval "$(scripts/pg-test-cluster.sh start)"   prints the exports the tests read
#   scripts/pg-test-cluster.sh stop FOLDER       stops the cluster and removes its folder
#   scripts/pg-test-cluster.sh crash FOLDER      stops the server at once, as a crash would
#   scripts/pg-test-cluster.sh restart FOLDER    starts a stopped (or crashed) cluster again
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

start_cluster() {
    as_owner "$1/pg_ctl" -D "$2/data" -l "$2/server.log" -w -t 60 start >/dev/null 2>&1 \
        || { cat "$2/server.log" >&2; exit 1; }
}

case "${1:-}" in
start)
    bin=$(bindir)
    folder=$(mktemp -d "${TMPDIR:-/tmp}/doxarel-pg.XXXXXX")
    chmod 755 "$folder"
    [ "$(id -u)" -eq 0 ] && chown "$owner" "$folder"
    as_owner "$bin/initdb" -D "$folder/data" -U postgres --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
        >"$folder/initdb.log" 2>&1 || { cat "$folder/initdb.log" >&2; exit 1; }
    # The cluster lives only for one test run and the machine does not crash under it: nothing is
    # flushed to the disk (fsync, full pages). A commit is written out before it returns all the
    # same (synchronous_commit), so that a test that crashes the server finds every committed
    # transaction after the restart, as on a real server. The settings are in the cluster's
    # configuration, so that a restart has them too.
    cat >>"$folder/data/postgresql.conf" <<EOF
unix_socket_directories = '$folder'
listen_addresses = ''
port = 5432
fsync = off
synchronous_commit = on
full_page_writes = off
max_connections = 100
shared_buffers = 64MB
EOF
    start_cluster "$bin" "$folder"
    echo "export DOXAREL_TEST_PG_FOLDER='$folder'"
    echo "export DOXAREL_TEST_SERVER='postgresql://postgres@$(printf '%s' "$folder" | sed 's|/|%2F|g'):5432'"
    ;;
crash)
    folder=${2:?"usage: $0 crash FOLDER"}
    as_owner "$(bindir)/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null
    ;;
restart)
    folder=${2:?"usage: $0 restart FOLDER"}
    start_cluster "$(bindir)" "$folder"
    ;;
stop)
    folder=${2:?"usage: $0 stop FOLDER"}
    [ -d "$folder/data" ] && as_owner "$(bindir)/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$folder"
    ;;
*)
    echo "usage: $0 start | stop FOLDER | crash FOLDER | restart FOLDER" >&2
    exit 2
    ;;
esac

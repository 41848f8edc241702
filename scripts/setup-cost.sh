#!/usr/bin/env bash
# What setting up costs on a fresh Debian 12 machine, measured on any Debian 12 machine (docs/benchmarks.md,
# "Setting up on a fresh machine"):
#   setup-cost.sh packages
#       For the package sets of scripts/install-deps.sh ("program", "all"): how many packages apt would
#       install on a stock Debian 12 system (the packages of priority "required", apt and usr-is-merged, with
#       their dependencies, as a minimal debootstrap or the debian:12 container image has them), their
#       download size and their installed size. apt resolves against a status file of that stock system,
#       whatever this machine has installed; nothing is downloaded or installed.
#   setup-cost.sh build FOLDER program|all
#       Configures FOLDER from scratch as the run command does (tests off, sources in batches) or as the test
#       command does (tests on, sources in batches), builds the run command's target or everything without the
#       compiler cache, at low priority with two jobs, and prints the processor time (user + system) and the
#       wall time, with the load of the machine at the start and end.
# Needs apt (packages) or the build packages (build); run "apt-get update" first for current sizes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")

packages() {
    local work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    mkdir -p "$work/archives/partial"
    : >"$work/empty-status"
    local common=(-o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Install-Recommends=false
        -o "Dir::Cache::archives=$work/archives/")
    # The stock system: what apt installs for the required packages on an empty system.
    local stock
    mapfile -t stock < <(apt-cache dumpavail | awk -v RS= '/\nPriority: required/ || /\nEssential: yes/ {
        match($0, /^Package: [^\n]+/); print substr($0, 10, RLENGTH - 9) }' | sort -u)
    apt-get -s "${common[@]}" -o "Dir::State::status=$work/empty-status" install "${stock[@]}" apt usr-is-merged |
        awk '/^Inst /{ print $2 }' | sort -u >"$work/stock.txt"
    # Its status file: the stanzas of those packages as this machine's dpkg has them (installed or not,
    # apt reads them as installed).
    awk -v RS= -v ORS='\n\n' 'NR == FNR { keep[$1]; next }
        { match($0, /^Package: [^\n]+/); name = substr($0, 10, RLENGTH - 9)
          if (name in keep) { sub(/\nStatus: [^\n]+/, "\nStatus: install ok installed"); print } }' \
        RS='\n' "$work/stock.txt" RS= /var/lib/dpkg/status >"$work/status"
    echo "Stock system: $(wc -l <"$work/stock.txt") packages ($(grep -c '^Package:' "$work/status") known here)"
    local set list versions installed
    for set in program all; do
        mapfile -t list < <(bash "$here/install-deps.sh" --list "$set")
        apt-get -s "${common[@]}" -o "Dir::State::status=$work/status" install "${list[@]}" >"$work/sim-$set.txt"
        apt-get -qq --print-uris "${common[@]}" -o "Dir::State::status=$work/status" install "${list[@]}" \
            >"$work/uris-$set.txt"
        # The installed size of each package in the version apt would install.
        mapfile -t versions < <(awk '/^Inst /{ v = ($3 ~ /^\[/) ? $4 : $3; gsub(/[()]/, "", v); print $2 "=" v }' \
            "$work/sim-$set.txt")
        installed=$(apt-cache show "${versions[@]}" | awk '/^Installed-Size:/{ s += $2 } END { print s }')
        awk -v set="$set" -v kib="$installed" -v n="${#versions[@]}" '{ s += $3 }
            END { printf "%-8s %4d packages, download %6.1f MB, installed %7.1f MB\n", set, n, s / 1e6, kib * 1024 / 1e6 }' \
            "$work/uris-$set.txt"
    done
}

build() {
    local folder=$1 set=$2 tests target=()
    case "$set" in
        program) tests=(-DDOXAREL_TESTS=OFF -DDOXAREL_UNITY_BUILD=ON) target=(doxarel_program) ;;
        all) tests=(-DDOXAREL_TESTS=ON -DDOXAREL_UNITY_BUILD=ON) ;;
        *)
            echo "program oder all" >&2
            exit 2
            ;;
    esac
    [ -e "$folder" ] && {
        echo "$folder gibt es schon: der Bau beginnt in einem neuen Ordner." >&2
        exit 2
    }
    cmake -S "$top" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}" >/dev/null
    echo "load at start: $(cut -d' ' -f1-3 /proc/loadavg)"
    # The shell's time counts the processor time of ninja and of every compiler it waited for.
    local TIMEFORMAT='%R %U %S'
    { time CCACHE_DISABLE=1 nice -n 10 ninja -C "$folder" -j2 "${target[@]}" >"$folder/build.log" 2>&1; } \
        2>"$folder/build-time.txt"
    echo "load at end:   $(cut -d' ' -f1-3 /proc/loadavg)"
    read -r wall user system <"$folder/build-time.txt"
    awk -v w="$wall" -v u="$user" -v s="$system" -v set="$set" \
        'BEGIN { printf "%s: processor time %.0f s (user %.0f + system %.0f), wall time %.0f s\n", set, u + s, u, s, w }'
}

case "${1:-}" in
    packages) packages ;;
    build) build "${2:?build folder}" "${3:?program or all}" ;;
    *)
        echo "Aufruf: $0 packages | build ORDNER program|all" >&2
        exit 2
        ;;
esac

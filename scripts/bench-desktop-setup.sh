#!/usr/bin/env bash
# Makes this machine's desktop one as users have it before bench_records runs: a real icon theme
# (Adwaita, which inherits hicolor) and the shared MIME database with its type descriptions. The
# benchmark adds its own folder of generated desktop entries. Runs as root or through sudo; does
# nothing when everything is present already.
set -euo pipefail

packages=(adwaita-icon-theme shared-mime-info)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

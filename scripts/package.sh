#!/usr/bin/env bash
# Builds everything and makes the Debian package build/doxarel_VERSION-REVISION_ARCH.deb, compiled
# hardened as Debian compiles its packages, and checks it with lintian.
# Install it with "apt install ./build/doxarel_*.deb", remove it with "apt remove doxarel".
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")
bash "$here/install-deps.sh" all
bash "$here/build.sh"
cd "$top/build"
rm -f doxarel_*.deb
cpack -G DEB
package=$(ls doxarel_*.deb)
echo "Paket: $top/build/$package"
dpkg-deb --info "$package" | grep -E '^ (Version|Depends|Recommends|Suggests):'
lintian --pedantic "$package"

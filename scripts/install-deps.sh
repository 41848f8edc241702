#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Runs as root or through sudo; does nothing when everything is present already.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build ccache pkg-config git clang-format
    # the translation check (scripts/list-unfinished-translations.py)
    python3
    # Qt 6 and the rest of the stack
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev
    # Qt's own texts in German and English (standard buttons and dialogs)
    qt6-translations-l10n
    libgl-dev libsqlite3-dev sqlite3 libpoppler-qt6-dev
    # the archive's text order (German dictionary order) in the engine and its SQLite extension
    libicu-dev
    # the X11 window list of the browser capture
    libxcb1-dev
    # the zip container of office documents and EPUB books in the full-text index
    libzip-dev
    # server archives: the client library, and the server the tests start a throwaway cluster of
    libpq-dev postgresql
    # tests (a private message bus for the desktop services asked over D-Bus)
    libgtest-dev libgmock-dev dbus-daemon
    # the installed desktop files are checked, the .deb is made with its library dependencies
    desktop-file-utils appstream dpkg-dev
    # the Debian package is checked as Debian checks its packages
    lintian
    # programs the archive calls at run time
    poppler-utils antiword catdoc xdg-utils libfile-mimeinfo-perl cups-client sane-utils
    # text recognition of scanned pages in the index
    tesseract-ocr tesseract-ocr-deu tesseract-ocr-eng
    # fonts for rendering windows headless
    fonts-dejavu-core
    # a desktop as users have it, for the benchmarks (an icon theme and the MIME database)
    adwaita-icon-theme shared-mime-info
    # the desktop search a Linux user would otherwise index documents with, compared in bench_fulltext
    recollcmd
)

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

#!/usr/bin/env bash
# Installs the Debian packages of one set, those missing only:
#   install-deps.sh program   what building and running the program needs (scripts/run.sh)
#   install-deps.sh [all]     that, and what the tests, the benchmarks and the package checks need
#                             (scripts/test.sh, scripts/package.sh, CI)
#   install-deps.sh window    the tools of trying the windows by hand (not needed by the tests)
#   install-deps.sh --list [program|all|window]   prints the set's packages, one a line, and installs nothing
# Runs as root or through sudo; does nothing when everything is present already.
set -euo pipefail

# What building and running the program needs.
program_packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config
    # Qt 6 and the rest of the stack (the SVG module draws the logo and icons at build time, the Qt tools
    # turn the translations into their binary form)
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev
    # Qt's own texts in German and English (standard buttons and dialogs)
    qt6-translations-l10n
    libgl-dev libsqlite3-dev libpoppler-qt6-dev
    # the archive's text order (German dictionary order) in the engine and its SQLite extension
    libicu-dev
    # the X11 window list of the browser capture
    libxcb1-dev
    # the zip container of office documents and EPUB books in the full-text index
    libzip-dev
    # the texts the index keeps for passages, packed
    zlib1g-dev
    # server archives: the client library
    libpq-dev
    # programs the archive calls at run time
    poppler-utils antiword catdoc xdg-utils libfile-mimeinfo-perl cups-client sane-utils
    # text recognition of scanned pages in the index
    tesseract-ocr tesseract-ocr-deu tesseract-ocr-eng
    # the desktop's MIME database, by which documents get their file types
    shared-mime-info
    # fonts for the windows and for the short guides printed at build time
    fonts-dejavu-core
)

# What only the tests, the benchmarks and the package checks need.
test_packages=(
    # GoogleTest, and a private message bus for the desktop services asked over D-Bus
    libgtest-dev libgmock-dev dbus-daemon
    # the compiler cache shared by checkouts, and the formatting check
    ccache git clang-format
    # the translation check (scripts/list-unfinished-translations.py)
    python3
    # the sqlite3 shell: the SQLite extension is tested through it, the benchmarks compare with it
    sqlite3
    # the server the tests of server archives start a throwaway cluster of
    postgresql
    # the installed desktop files are checked, the .deb is made with its library dependencies
    desktop-file-utils appstream dpkg-dev
    # the Debian package is checked as Debian checks its packages
    lintian
    # a desktop as users have it, for the benchmarks (an icon theme beside the MIME database)
    adwaita-icon-theme
    # the desktop search a Linux user would otherwise index documents with, compared in bench_fulltext
    recollcmd
)

# What trying the windows by hand needs: a virtual screen with a window manager, and the tools that press
# keys, move the mouse and take pictures of the screen. The tests draw offscreen and need none of it.
window_packages=(
    xvfb openbox xdotool imagemagick
)

list_only=false
if [ "${1:-}" = --list ]; then
    list_only=true
    shift
fi
case "${1:-all}" in
    program) packages=("${program_packages[@]}") ;;
    all) packages=("${program_packages[@]}" "${test_packages[@]}") ;;
    window) packages=("${window_packages[@]}") ;;
    *)
        echo "Unbekannte Paketauswahl: $1 (program, all oder window)" >&2
        exit 2
        ;;
esac
if $list_only; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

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

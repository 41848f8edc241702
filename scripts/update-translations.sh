#!/usr/bin/env bash
# Brings the translation files in translations/ up to date with the texts of the sources and lists
# every text that still has no finished translation. Existing translations are kept; texts that are
# gone from the sources are dropped. Source lines are not recorded, so the files change only when
# texts change.
#
#   scripts/update-translations.sh            refresh translations/*.ts
#   scripts/update-translations.sh --check    refresh copies in a temporary folder, change nothing,
#                                             and fail when a text has no finished translation
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
top=$(dirname "$here")

lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
    bins=$(qtpaths6 --query QT_HOST_LIBEXECS 2>/dev/null || true)
    for candidate in "$bins/lupdate" /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)"; do
        [ -x "$candidate" ] && lupdate=$candidate && break
    done
fi
[ -n "$lupdate" ] || { echo "lupdate not found (package qt6-l10n-tools)" >&2; exit 2; }

check=false
[ "${1:-}" = "--check" ] && check=true

# The program's texts: every library, the program and doxarel-cli, not the build-time tools.
sources=()
for dir in "$top"/src/*/; do
    case "$(basename "$dir")" in tools) continue ;; esac
    sources+=("$dir")
done

work=$top/translations
if $check; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cp "$top"/translations/*.ts "$work/"
fi

status=0
for ts in "$work"/*.ts; do
    "$lupdate" -silent -locations none -no-obsolete -no-ui-lines -extensions cpp,h -I "$top/src" \
        -source-language de "${sources[@]}" -ts "$ts"
    python3 "$here/list-unfinished-translations.py" "$ts" || status=1
done
exit $status

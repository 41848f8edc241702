#!/usr/bin/env bash
# Renders the windows' screenshots for docs/screenshots/ from the window tests (offscreen).
# Usage: bash scripts/screenshots.sh [build folder, default: build]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/docs/screenshots"
mkdir -p "$out"
ninja -C "$build" mainwindow_tests infowindows_widget_tests sqlwindow_widget_tests doxarel_logo
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
export QT_QPA_PLATFORM=offscreen DOXAREL_SCREENSHOT_DIR="$shots"
"$build/tests/mainwindow_tests" \
    --gtest_filter='MainWindowTest.FirstStart*:MainWindowTest.AnArchiveThatCannotBeOpened*:MainWindowTest.ThePermanentSearch*' >/dev/null
"$build/tests/infowindows_widget_tests" --gtest_filter='InfoWindowsTest.TheInformationWindowShows*' >/dev/null
"$build/tests/sqlwindow_widget_tests" --gtest_filter='SqlQueryTest.ShowingTakes*' >/dev/null
for name in mainwindow.png mainwindow-grouped.png no-archive.png mainwindow-search.png sysinfo.png sqlquery.png; do
    cp "$shots/$name" "$out/$name"
done
echo "Screenshots in $out"

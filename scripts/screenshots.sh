#!/usr/bin/env bash
# Renders the screenshots for docs/screenshots/ from the window tests (offscreen): the main window
# and the properties dialog.
# Usage: bash scripts/screenshots.sh [build folder, default: build]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
out="$root/docs/screenshots"
mkdir -p "$out"
ninja -C "$build" mainwindow_tests properties_widget_tests doxarel_logo
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
QT_QPA_PLATFORM=offscreen DOXAREL_SCREENSHOT_DIR="$shots" "$build/tests/mainwindow_tests" \
    --gtest_filter='MainWindowTest.FirstStart*:MainWindowTest.AnArchiveThatCannotBeOpened*:MainWindowTest.ThePermanentSearch*' >/dev/null
QT_QPA_PLATFORM=offscreen DOXAREL_SCREENSHOT_DIR="$shots" "$build/tests/properties_widget_tests" \
    --gtest_filter='DBEditTest.ANewDocument*:DBEditTest.EditingADocument*:DBEditTest.TheExtendedSearch*' >/dev/null
for name in mainwindow.png mainwindow-grouped.png no-archive.png mainwindow-search.png \
    dbedit-edit.png dbedit-new.png dbedit-search.png; do
    cp "$shots/$name" "$out/$name"
done
echo "Screenshots in $out"

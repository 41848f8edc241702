#!/usr/bin/env bash
# Renders the windows' screenshots for docs/screenshots/ from the window tests (offscreen): each test
# named below writes its pictures into DOXAREL_SCREENSHOT_DIR, and every picture made lands in docs.
# Usage: bash scripts/screenshots.sh [build folder, default: build] [language, default: de]
# With a language other than German only the pictures of the opened menus are made, in that language
# (the desktop's language is set for the tests), named with the language at the end ("menu-file-en.png"),
# and, in English, those of the main window, the properties dialog and the options dialog of an English
# program from its first start ("mainwindow-en.png", "dbedit-edit-en.png", "options-general-en.png").
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
language="${2:-de}"
out="$root/docs/screenshots"
mkdir -p "$out"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT

# test executable, and the tests that take the pictures
shooters=(
    "mainwindow_tests MainWindowTest.FirstStart*:MainWindowTest.AnArchiveThatCannotBeOpened*:MainWindowTest.ThePermanentSearch*"
    "properties_widget_tests OptItemsTest.TheListsAreShown*:DBFieldsFormTest.PendingChanges*"
    "infowindows_widget_tests InfoWindowsTest.TheInformationWindowShows*"
    "sqlwindow_widget_tests SqlQueryTest.ShowingTakes*"
    "properties_widget_tests DBEditTest.ANewDocument*:DBEditTest.EditingADocument*:DBEditTest.TheExtendedSearch*"
    "documents_widget_tests ArchiveCareDialogsTest.*"
    "options_widget_tests OptionsDialogTest.TheTreeShowsEveryPage*"
    "layoutcommands_tests LayoutCommandsTest.TheSearchFieldsAreDesigned*:LayoutCommandsTest.ThePropertiesDialogIsTheDesignSurface*"
    "noteeditor_widget_tests VxTextTest.TheEditorWithFormattedTextShowsItsCommands*:VxTextTest.AWordNoteShowsItsFormatting*"
    "sendcommands_tests SendCommandsTest.TheMailGoesToTheMailProgram*:SendCommandsTest.ExportWrites*:SendCommandsTest.TheSendToDialog*"
    "editcommands_tests EditCommandsTest.FilesDroppedOnAProject*"
    "slideshow_widget_tests DiaShowTest.PicturesAndPdfPages*:DiaShowTest.TheOptionsDialog*:DiaShowTest.EveryPageOfAPdf*:DiaShowTest.AnOfficeDocumentIsConverted*"
    "scancommands_tests ScanCommandsTest.AnExistingFileIsBackedUp*"
    "documentcommands_tests DocumentCommandsTest.TheFilesMenuOpensWith*"
    "menucommands_tests MenuCommandsTest.EachTopMenuOpensBelowItsTitle:MenuCommandsTest.CustomisingChooses*"
    "help_tests HelpWindowTest.*"
)
if [ "$language" != de ]; then
    shooters=("menucommands_tests MenuCommandsTest.EachTopMenuOpensBelowItsTitle")
    [ "$language" = en ] && shooters+=("mainwindow_tests EnglishWindowTest.*")
    export LANGUAGE="$language" LANG="${language}_$(echo "$language" | tr '[:lower:]' '[:upper:]').UTF-8"
fi
targets=(doxarel_logo)
for shooter in "${shooters[@]}"; do targets+=("${shooter%% *}"); done
ninja -C "$build" "${targets[@]}"
export QT_QPA_PLATFORM=offscreen DOXAREL_SCREENSHOT_DIR="$shots" DOXAREL_SCREENSHOT_LANGUAGE="$language"
for shooter in "${shooters[@]}"; do
    "$build/tests/${shooter%% *}" --gtest_filter="${shooter#* }" >/dev/null
done
cp "$shots"/*.png "$out/"
echo "Screenshots in $out"

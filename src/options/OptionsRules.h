#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ProgramSettings;
class Registry;
class RegistryHives;
class TDModul;
class TDravonelApplicationList;
class TFtiWords;
class TRegApplicationList;

// What the options dialog decides without a window: the values of its controls taken from and
// given back to the settings records, the numbers typed as text, the stop-word list made from its
// source, the file types of the index as lines, the document types chosen among the desktop's
// file types, and the settings files written whole or not at all. doxarel-cli and the dialog share it.

// Settings of the main window's menus and bars that belong to the bars themselves and are kept
// with their layout: the menu animation, the order of recently used items and the bars' hints.
struct TBarSettings
{
    static const QString kKey; // the bars' key below "Component Settings\"

    int MenuAnimations = 0; // 0 "(Keine)", 1 "Abwechselnd", 2 "Entfalten", 3 "Abrollen", 4 "Einblenden"
    bool MostRecentItemsFirst = false;
    bool ShowHint = true;

    void Load(const Registry& user);
    void Save(Registry& user) const;
};

// The values of the dialog's controls as the user left them. Numbers are the texts typed.
struct TOptionsValues
{
    // "Allgemein"
    QString DocDataBase;
    bool OpenLastDB = true;
    bool ApplMaximize = true;
    QString PreviewExe;
    // "Ansicht"
    bool XPVisualStyle = false;
    bool XPVisualStyleEnabled = false;
    bool UseSystemFont = true;
    QString MenuFont;
    QString FormFont;
    bool ShowTooltips = true;
    QString DropDownCount;
    // "Menüs"
    int MenuStyle = 3;
    int MenuAnimation = 0;
    bool MenuLargeImages = true;
    bool MenuShowCaption = true;
    bool ColouredSymbols = true; // the opposite of MenuAutoGray
    bool MenuRecentFirst = false;
    bool UseSystemPopupMenu = true;
    QString MenuBckgrndImage;
    // "Optimieren"
    bool ShowIcon = true;
    bool ShowDocCount = true;
    bool PrjPreselect = false;
    bool LoadAllRecords = true;
    // "Volltextindex"
    int FtiCreateMode = 2;
    bool FtiIgnoreDigits = true;
    bool FtiTextRecognition = false;
    bool FtiKeepText = true;
    // "Sprache": the text of the language box ("[automatisch]" or a language's own name)
    QString Language;
    QString FtiIgnoreLength;
    QString FtiMaxFileSize;
};

namespace OptionsRules {

// A minimum word length that is no number counts as 4, a maximum file size that is no number as 2.
inline constexpr int kIgnoreLengthFallback = 4;
inline constexpr int kMaxFileSizeFallback = 2;

// The controls' values from the settings.
TOptionsValues ReadValues(const ProgramSettings& settings, const TBarSettings& bars);

// The number the text holds (blanks around it allowed), else the fallback.
int NumberOr(const QString& text, int fallback);

// What applying the values found.
struct ApplyResult
{
    bool restartNeeded = false;
    bool indexSettingsChanged = false;
    bool archiveMissing = false; // the standard archive does not exist and was not taken
};

// The values go into the settings records, in the dialog's order: the restart the system font
// needs, the programs, the standard archive (taken only when it exists), the view values, the
// index values, the menu values, the background picture, the fonts, the bars. The main window and
// the files are the caller's.
ApplyResult Apply(ProgramSettings& settings, TBarSettings& bars, const TOptionsValues& values);

// The index values alone (mode, digits, minimum length, maximum size); answers whether any of them
// differs from the settings.
bool StoreIndexValues(ProgramSettings& settings, const TOptionsValues& values);

// --- the settings files

// Writes the settings files whole or not at all: when the settings folder cannot take a file,
// nothing is written and the answer is the message for the user; empty on success. machineOnly
// writes the machine-wide values alone. The bars' settings go with the user's values.
QString SaveSettings(
    ProgramSettings& settings, RegistryHives& hives, bool machineOnly, const TBarSettings* bars = nullptr);

// The language choice ("[automatisch]" or a language's own name) becomes the setting "Language" and
// is written to the user's settings at once, since it is read at the next start before the window.
// Answers whether it was written.
bool StoreLanguageChoice(ProgramSettings& settings, RegistryHives& hives, const QString& choice);

// --- file types of the index

// The list shown one extension a line, each with its leading ".".
QString FileTypeLines(const QString& types);
// The list made from lines: every non-blank line trimmed, given a leading "." when it has none
// (trailing dots dropped), joined and followed by "."; no lines give the empty list.
QString FileTypesFromLines(const QString& text);
// Whether the list holds the extension (with its dot, ignoring case).
bool HasFileType(const QString& types, const QString& extension);

// --- stop words

// The editable source of the stop-word list: the list's name with the extension ".txt".
QString StopWordSource(const TDModul& dm);
// Makes the stop-word list from its source with the settings' minimum length and digits rule and
// lets the index read it again. Answers false when the list could not be written (the index then
// keeps a list of its own in the temporary folder).
bool RebuildStopWords(TDModul& dm, TFtiWords& words);

// --- document types among the desktop's file types

// The extensions the catalogue lists always: those of the document types and ".pdf".
QStringList AlwaysListedExtensions(const TDravonelApplicationList& types);
// The marks of the catalogue's entries: set for every document type after the built-in ones. A
// type without an entry is written to the log.
QList<bool> Marks(const TDravonelApplicationList& types, const TRegApplicationList& catalogue,
    const std::function<void(const QString&)>& log);
// Applies the marks: a marked entry that is no document type becomes one, with the caption,
// icon and program the desktop gives it; an unmarked entry that is one is removed. The list is
// written once at the end; raises IoError when it cannot be.
void ApplyMarks(TDravonelApplicationList& types, TRegApplicationList& catalogue, const QList<bool>& marks);
// Whether documents of the type key are in the open archive (ignoring case); false without an archive.
bool TypeHasDocuments(TDModul& dm, const QString& key);

} // namespace OptionsRules

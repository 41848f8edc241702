/*
 * Builds the text lines of each system information page from the program core's current data and
 * appends them through the line rules to a caller's TInfoLines. Build sends a page value to one
 * private builder per page; Lines wraps it for callers that need only the strings. The
 * command-line page names map by position onto page values, and the category list gives the
 * window's tree its texts, levels and order. IndexInformation assembles a separate text for one
 * document from the full-text index statistics and its words.
 */
#include "infowindows/SysInfoPages.h"

#include "archive/DataMod.h"
#include "archive/DocumentRecords.h"
#include "common/Helpers.h"
#include "common/LocaleFormats.h"
#include "documents/ApplicationList.h"
#include "fulltext/FtiThread.h"
#include "platform/ArchiveAddress.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemInfo.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"
#include "settings/RegistryKeys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace {
// The texts of the pages, translated in the context "TSysInfoPages".
struct SysInfoPagesTr
{
    Q_DECLARE_TR_FUNCTIONS(TSysInfoPages)
};

// kPageNames and kNamedPages are parallel arrays: the name at a position selects the page at the
// same position. Both must keep the same length and order. ArchiveSummary and Developer have no
// name here.
const char* const kPageNames[] = {"general", "archive", "index", "connection", "lists", "watch", "os"};
const TSysInfoPage kNamedPages[] = {TSysInfoPage::General, TSysInfoPage::Archive, TSysInfoPage::FullTextIndex,
    TSysInfoPage::Connection, TSysInfoPage::ChoiceLists, TSysInfoPage::WatchedFolders, TSysInfoPage::OperatingSystem};

QString notConnectedText()
{
    return SysInfoPagesTr::tr("Die Datenbank ist nicht verbunden.");
}

// " ** text **": a note of the archive page.
QString markedNote(const QString& text)
{
    return QStringLiteral(" ** ") + text + QStringLiteral(" **");
}
} // namespace

TSysInfoPages::TSysInfoPages(ProgramCore& core)
    : m_core(core)
{
}

QList<TSysInfoCategory> TSysInfoPages::Categories()
{
    // The list order is the tree order. The tree hangs a level 1 entry under the latest level 0
    // entry, so the three level 1 pages sit under the database entry.
    return {
        {SysInfoPagesTr::tr("allgemein"), 0, TSysInfoPage::General},
        {SysInfoPagesTr::tr("Datenbank"), 0, TSysInfoPage::ArchiveSummary},
        {SysInfoPagesTr::tr("Archiv"), 1, TSysInfoPage::Archive},
        {SysInfoPagesTr::tr("Volltextindex"), 1, TSysInfoPage::FullTextIndex},
        {SysInfoPagesTr::tr("System"), 1, TSysInfoPage::Connection},
        {SysInfoPagesTr::tr("Auswahllisten"), 0, TSysInfoPage::ChoiceLists},
        {SysInfoPagesTr::tr("Überwachte Ordner"), 0, TSysInfoPage::WatchedFolders},
        {SysInfoPagesTr::tr("Betriebssystem"), 0, TSysInfoPage::OperatingSystem},
    };
}

TSysInfoCategory TSysInfoPages::DeveloperCategory()
{
    // This text is not translated. The window compares it with the last top-level text so that the
    // node is not added twice.
    return {QStringLiteral("DEVELOPER"), 0, TSysInfoPage::Developer};
}

QStringList TSysInfoPages::PageNames()
{
    QStringList names;
    for (const char* name : kPageNames)
        names << QLatin1String(name);
    return names;
}

std::optional<TSysInfoPage> TSysInfoPages::PageNamed(const QString& name)
{
    // The match is exact and case-sensitive. For example, "index" is at position 2 and gives
    // FullTextIndex, while "Index" gives nullopt.
    const qsizetype position = PageNames().indexOf(name);
    if (position < 0)
        return std::nullopt;
    // position is always within kNamedPages, because PageNames is built from kPageNames of the
    // same length.
    return kNamedPages[position];
}

QString TSysInfoPages::ProgramFile() const
{
    return ExecutableFolderOf(m_core.dm().ProgramFolder()) + QStringLiteral("doxarel");
}

QStringList TSysInfoPages::Lines(TSysInfoPage page)
{
    TInfoLines lines;
    // An exception from a builder passes through unchanged, and the partial lines are lost with
    // the local object.
    Build(page, lines);
    return lines.lines();
}

void TSysInfoPages::Build(TSysInfoPage page, TInfoLines& lines)
{
    // There is no default case, so a value outside the enum adds no lines.
    switch (page) {
    case TSysInfoPage::General: general(lines); break;
    case TSysInfoPage::ArchiveSummary: archiveSummary(lines); break;
    case TSysInfoPage::Archive: archive(lines); break;
    case TSysInfoPage::FullTextIndex: fullTextIndex(lines); break;
    case TSysInfoPage::Connection: connection(lines); break;
    case TSysInfoPage::ChoiceLists: choiceLists(lines); break;
    case TSysInfoPage::WatchedFolders: watchedFolders(lines); break;
    case TSysInfoPage::OperatingSystem: operatingSystem(lines); break;
    case TSysInfoPage::Developer: developer(lines); break;
    }
}

void TSysInfoPages::general(TInfoLines& lines)
{
    TDModul& dm = m_core.dm();
    lines.empty();
    // Written with line() instead of heading() so that the title keeps its colon and its
    // translated case.
    lines.line(QLatin1Char(' ') + SysInfoPagesTr::tr("Allgemein") + QLatin1Char(':'));
    lines.empty();
    lines.value(SysInfoPagesTr::tr("Programm-Name"), RegistryKeys::kProductTitle);
    // The date of the program file as the log writes dates; only the version when it is missing.
    QString version = dm.Settings.ProgramVersion;
    const QFileInfo program(ProgramFile());
    // When the program file is missing, only the settings' version string is shown, without a
    // date.
    if (program.exists())
        version += QStringLiteral(", ") + program.lastModified().toString(ShownDateTimeFormat());
    lines.value(SysInfoPagesTr::tr("Version"), version);
    lines.empty();
    lines.value(SysInfoPagesTr::tr("Registrierdatenbank"), RegistryKeys::kBase);
    // The settings folder stands at column 24 under the registry key line.
    lines.continuation(m_core.settings().folder());
    lines.value(SysInfoPagesTr::tr("Programmverzeichnis"), dm.ProgramFolder());
    lines.value(SysInfoPagesTr::tr("Programmdatei"), ProgramFile());
    lines.value(SysInfoPagesTr::tr("Gemeinsame Dateien"), dm.CommonFolder());
    lines.value(SysInfoPagesTr::tr("Archiv-Verzeichnis"), dm.ArchiveFolder());
}

void TSysInfoPages::archiveSummary(TInfoLines& lines)
{
    lines.empty();
    lines.heading(SysInfoPagesTr::tr("geöffnetes Archiv"));
    lines.empty();
    // The path is passed through WithoutPasswords before it is shown, as it is on the archive and
    // developer pages.
    lines.line(QLatin1Char(' ') + WithoutPasswords(m_core.dm().CurrentArchive.FullPath));
}

void TSysInfoPages::archive(TInfoLines& lines)
{
    TDModul& dm = m_core.dm();
    lines.empty();
    lines.heading(SysInfoPagesTr::tr("geöffnetes Archiv"));
    lines.empty();
    lines.value(SysInfoPagesTr::tr("Datenbank"), WithoutPasswords(dm.CurrentArchive.FullPath));
    lines.value(SysInfoPagesTr::tr("Verzeichnis"), dm.CurrentArchive.Folder);
    lines.value(SysInfoPagesTr::tr("Datenverbindung"), dm.AdoConnectDoc.connectionString());
    if (dm.AdoConnectDoc.readsOlderTextOrder())
        lines.line(markedNote(
            SysInfoPagesTr::tr("Das Archiv ist schreibgeschützt und wird in der Sortierung gelesen, in der es "
                               "geschrieben wurde (nach Zeichencodes). Mit Schreibrecht geöffnet, wird es "
                               "einmal auf die deutsche Sortierung umgestellt.")));
    lines.empty();
    // Only a connected archive lists its tables. The first table carries the label, and the others
    // line up under it at column 24.
    if (dm.AdoConnectDoc.isConnected()) {
        const QStringList tables = dm.AdoConnectDoc.tableNames();
        for (qsizetype i = 0; i < tables.size(); ++i) {
            if (i == 0)
                lines.value(SysInfoPagesTr::tr("Tabellen"), tables[i]);
            else
                lines.continuation(tables[i]);
        }
    } else {
        lines.line(markedNote(notConnectedText()));
    }
    // Exactly one of the closed-table note and the SQL block appears, depending on whether
    // AdoQueryDoc is active.
    if (!dm.AdoQueryDoc.isActive())
        lines.line(
            markedNote(SysInfoPagesTr::tr("Die Tabelle \"%1\" ist geschlossen.").arg(QStringLiteral("DOCUMENT"))));
    lines.empty();
    lines.file(SysInfoPagesTr::tr("Layout"), dm.LayoutFile(dm.Settings.FormLayoutCfg.LayoutFile, false));
    if (dm.AdoQueryDoc.isActive()) {
        lines.empty();
        const QStringList statement = dm.AdoQueryDoc.sql();
        // Each statement line after the first continues under the first one at column 24.
        for (qsizetype i = 0; i < statement.size(); ++i) {
            if (i == 0)
                lines.value(SysInfoPagesTr::tr("SQL-Abfrage"), statement[i]);
            else
                lines.continuation(statement[i]);
        }
    }
    lines.empty();
    // The counters; an error ends the step quietly, the lines so far stay.
    try {
        // prepare or step may throw DxError. If prepare fails, even the IDENTNO label is missing.
        // If a later step fails, the counters read so far stay.
        auto rows = dm.AdoConnectDoc.prepare(QStringLiteral("SELECT IDNAME, NEXTID FROM IDENTNO"));
        lines.value(SysInfoPagesTr::tr("Aufzählungsvariablen"), QStringLiteral("IDENTNO"));
        // Each row becomes a line of the form " NAME = next value", with the first column before
        // the equals sign and the second after it.
        while (rows->step())
            lines.line(
                QLatin1Char(' ') + rows->value(0).toString() + QStringLiteral(" = ") + rows->value(1).toString());
    } catch (const DxError&) {
    }
}

void TSysInfoPages::fullTextIndex(TInfoLines& lines)
{
    TDModul& dm = m_core.dm();
    // Traced through the code: 0 shows only the bracketed note, 2 adds the file-type line, and any
    // other value shows the statistics and the stop-word file.
    const int mode = dm.Settings.Cfg.FtiCreateMode;
    lines.empty();
    lines.heading(SysInfoPagesTr::tr("Volltextindex"));
    lines.empty();
    if (mode != 0) {
        lines.value(SysInfoPagesTr::tr("Der Index beinhaltet"), m_core.fulltext().IndexStatistics());
        lines.file(SysInfoPagesTr::tr("Ignorierte Wörter"), dm.StopWordFile());
        if (mode == 2)
            lines.value(SysInfoPagesTr::tr("Indexierte Dateien"), dm.Settings.FtiFileTypes);
    } else {
        lines.heading(QLatin1Char('(') + SysInfoPagesTr::tr("deaktiviert") + QLatin1Char(')'));
    }
}

void TSysInfoPages::connection(TInfoLines& lines)
{
    TDModul& dm = m_core.dm();
    lines.empty();
    lines.heading(SysInfoPagesTr::tr("Datenverbindung"));
    lines.empty();
    lines.value(SysInfoPagesTr::tr("Datenzugriff über"), dm.AdoConnectDoc.archiveEngineName());
    lines.value(SysInfoPagesTr::tr("Version"), dm.AdoConnectDoc.archiveEngineVersion());
    // The provider name is chosen only by isServer: libpq for a server connection, sqlite3
    // otherwise.
    lines.value(SysInfoPagesTr::tr("Provider"),
        dm.AdoConnectDoc.isServer() ? QStringLiteral("libpq") : QStringLiteral("sqlite3"));
    // The record sets of the data module that are open on the archive's connection.
    int active = 0;
    // Counts how many of the module's three record sets are open, so the value ranges from 0 to 3.
    for (const SqlRecordSet* records : {&dm.AdoQueryDoc, &dm.AdoQueryBlobs, &dm.AdoTableTmp})
        active += records->isActive() ? 1 : 0;
    lines.value(SysInfoPagesTr::tr("Aktive Komponenten"), QString::number(active));
    lines.empty();
    // The quote character is listed only when it differs from a single quote.
    if (dm.Settings.QuoteChar != QLatin1Char('\''))
        lines.value(QStringLiteral("QuoteChar"), dm.Settings.QuoteChar);
    lines.empty();
    QString iniFile;
    try {
        // When IniFileName throws, the line below is still written, with an empty value.
        iniFile = m_core.applications().IniFileName();
    } catch (const DxError&) {
        // the document types cannot be read: the value stays empty
    }
    lines.value(QStringLiteral("Appl.ini"), iniFile);
}

void TSysInfoPages::choiceLists(TInfoLines& lines)
{
    TDModul& dm = m_core.dm();
    // The flag is reset first because the same TInfoLines may carry it from an earlier page, and
    // the closing note depends on it.
    lines.setMissingItem(false);
    // Throws before any line is added, so the caller gets no lines for this page.
    if (!dm.AdoConnectDoc.isConnected())
        throw DbError(notConnectedText());
    // Prepared once, then reset and rebound for each list name.
    auto lookup = dm.AdoConnectDoc.prepare(QStringLiteral("SELECT COUNT(*) FROM ITEMLISTS WHERE ITMNAME = ?"));
    lines.empty();
    lines.line(QLatin1Char(' ') + SysInfoPagesTr::tr("Auswahllisten") + QLatin1Char(':'));
    lines.empty();
    for (const QString& name : dm.Records().ChoiceListNames) {
        lookup->reset();
        lookup->bind(1, name);
        // A name counts as found only when a count row exists and is above zero; no row at all
        // counts as missing.
        const bool found = lookup->step() && lookup->value(0).toLongLong() > 0;
        if (found) {
            lines.line(QLatin1Char(' ') + name + QLatin1Char(' ')
                + SysInfoPagesTr::tr("in Tabelle %1").arg(QStringLiteral("ITEMLISTS")));
        } else {
            lines.line(QLatin1Char(' ') + name + QLatin1Char(' ') + SysInfoPagesTr::tr("nicht vorhanden"));
            lines.setMissingItem(true);
        }
    }
    lines.empty();
    lines.file(SysInfoPagesTr::tr("Anwender"), dm.UsersFile());
    lines.file(SysInfoPagesTr::tr("Erweiterte Suche"), dm.SearchDefaultsFile());
    // The note also appears when only one of the two files is missing, because file() sets the
    // same flag.
    if (lines.missingItem()) {
        lines.empty();
        lines.empty();
        lines.line(QLatin1Char(' ')
            + SysInfoPagesTr::tr(
                "Hinweis: nicht vorhandene Listen stellen kein Problem dar. Sie werden bei Bedarf erstellt."));
    }
}

void TSysInfoPages::watchedFolders(TInfoLines& lines)
{
    lines.empty();
    lines.line(QLatin1Char(' ') + SysInfoPagesTr::tr("Überwachte Ordner") + QLatin1Char(':'));
    lines.empty();
    // What the program watching them knows; the settings alone where nothing here watches.
    QList<TWatchFolderState> states;
    // When the core supplies WatchStates, its states are used. Otherwise each folder from the user
    // settings is listed with the second state field set to false.
    if (m_core.WatchStates)
        states = m_core.WatchStates();
    else
        for (const TWatchedFolder& folder : WatchedFolders::Read(m_core.settings().user()))
            states << TWatchFolderState{folder, false};
    // No folders gives one explanatory line and no blocks.
    if (states.isEmpty()) {
        lines.line(QLatin1Char(' ')
            + SysInfoPagesTr::tr(
                "Es sind keine Ordner zur Überwachung eingestellt (Einstellungen, Seite \"Ablage\")."));
        return;
    }
    for (const TWatchFolderState& state : std::as_const(states)) {
        const TWatchedFolder& folder = state.folder;
        lines.value(SysInfoPagesTr::tr("Ordner"), folder.Folder);
        lines.value(SysInfoPagesTr::tr("Archiv"), folder.Archive);
        QString project = folder.Project;
        // Example: project "A" with ProjectFromFolders shows "A, darunter aus Unterordnern"; an
        // empty project shows only the subfolder text.
        if (folder.ProjectFromFolders)
            project = project.isEmpty() ? SysInfoPagesTr::tr("aus Unterordnern")
                                        : SysInfoPagesTr::tr("%1, darunter aus Unterordnern").arg(project);
        lines.value(SysInfoPagesTr::tr("Projekt"), project);
        lines.value(SysInfoPagesTr::tr("Gruppe"), folder.Group);
        lines.value(SysInfoPagesTr::tr("Status"), folder.Status);
        lines.value(SysInfoPagesTr::tr("Dateien"),
            folder.MoveToDocumentFolder ? SysInfoPagesTr::tr("werden in den Dokumentordner verschoben")
                                        : SysInfoPagesTr::tr("bleiben, wo sie sind"));
        QString types = folder.FileTypes;
        // Dots become blanks, so ".pdf.doc" shows as "pdf doc" after trimming. A list of only dots
        // or blanks shows the all-types text.
        types.replace(QLatin1Char('.'), QLatin1Char(' '));
        lines.value(
            SysInfoPagesTr::tr("Dateitypen"), types.trimmed().isEmpty() ? SysInfoPagesTr::tr("alle") : types.trimmed());
        lines.value(SysInfoPagesTr::tr("Zustand"), WatchedFolders::StateText(state));
        // The last-event line appears only when an event text exists, prefixed by its time in the
        // shown date format.
        if (!state.lastEvent.isEmpty())
            lines.value(SysInfoPagesTr::tr("Zuletzt"),
                state.lastEventTime.toString(ShownDateTimeFormat()) + QStringLiteral(": ") + state.lastEvent);
        // A blank line after each folder separates the blocks.
        lines.empty();
    }
}

void TSysInfoPages::operatingSystem(TInfoLines& lines)
{
    lines.empty();
    lines.heading(SysInfoPagesTr::tr("Betriebssystem"));
    lines.empty();
    lines.value(QStringLiteral("Windows"), SpecialFolders::windowsFolder());
    lines.value(SysInfoPagesTr::tr("System"), SpecialFolders::systemFolder());
    lines.value(SysInfoPagesTr::tr("Eigene Dateien"), SpecialFolders::personalDocuments());
    lines.value(SysInfoPagesTr::tr("Anwender"), SystemInfo::userName());
    lines.value(SysInfoPagesTr::tr("Computer"), SystemInfo::computerName());
    // Example: a processor name followed by ", 8" and the translated processor suffix.
    lines.value(SysInfoPagesTr::tr("Prozessor"),
        SystemInfo::processorName() + QStringLiteral(", ") + QString::number(SystemInfo::processorCount())
            + SysInfoPagesTr::tr(" Prozessor(en)"));
}

void TSysInfoPages::developer(TInfoLines& lines)
{
    TDModul& dm = m_core.dm();
    lines.empty();
    lines.line(QStringLiteral(" Developer infos"));
    lines.empty();
    lines.value(QStringLiteral("OEM"), QStringLiteral("OemWendrich"));
    lines.empty();
    // Without a QCoreApplication the list is empty. count excludes the program itself and is never
    // below 0.
    const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    const qsizetype count = arguments.isEmpty() ? 0 : arguments.size() - 1;
    lines.padded(QStringLiteral(" ParamCount:"), QString::number(count));
    // The loop includes count, so ParamStr(0) is the program. Example: ["prog", "-x"] gives count
    // 1 and lines for 0 and 1. An empty list still prints ParamStr(0) with an empty value, because
    // value() returns an empty string out of range.
    for (qsizetype index = 0; index <= count; ++index)
        lines.line(
            QStringLiteral(" ParamStr(%1):").arg(index) + QString(11, QLatin1Char(' ')) + arguments.value(index));
    lines.empty();
    lines.padded(QStringLiteral(" UserName:"), dm.userName());
    lines.padded(QStringLiteral(" ComputerName:"), dm.computerName());
    // Always shows the "no" answer.
    lines.padded(QStringLiteral(" IsWinXP:"), TInfoLines::yesNo(false));
    lines.empty();
    lines.line(QStringLiteral(" CurrCfg"));
    lines.padded(QStringLiteral("   Caption:"), dm.CurrentArchive.FileName);
    lines.padded(QStringLiteral("   DocDbFile:"), WithoutPasswords(dm.CurrentArchive.FullPath));
    lines.padded(QStringLiteral("   DocDbPath:"), dm.CurrentArchive.Folder);
    lines.empty();
    // canModify is asked only when the query is active; otherwise the answer is "no".
    lines.value(QStringLiteral("AdoQueryDoc.CanModify"),
        TInfoLines::yesNo(dm.AdoQueryDoc.isActive() && dm.AdoQueryDoc.canModify()));
}

QString TSysInfoPages::IndexInformation(qint64 documentKey)
{
    TDModul& dm = m_core.dm();
    TInfoLines lines;
    // padded() adds no leading blank and no colon, unlike value(), so these labels carry their own
    // colon and start at column 0.
    lines.padded(SysInfoPagesTr::tr("Volltextindex") + QLatin1Char(':'), m_core.fulltext().IndexStatistics());
    lines.padded(SysInfoPagesTr::tr("Ignorierte Wörter") + QLatin1Char(':'), dm.StopWordFile());
    if (dm.Settings.Cfg.FtiCreateMode == 2)
        lines.padded(SysInfoPagesTr::tr("Indexierte Dateien") + QLatin1Char(':'), dm.Settings.FtiFileTypes);
    lines.empty();
    // Sixty dashes separate the index figures from the document's words.
    lines.line(QString(60, QLatin1Char('-')));
    lines.empty();
    lines.line(m_core.fulltext().WordsOfDocument(documentKey));
    // Joined with line feeds into one string, with no trailing newline.
    return lines.lines().join(QLatin1Char('\n'));
}

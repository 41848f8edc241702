/*
 * Checks the text pages of the system information. TInfoLines is checked first, with labels padded
 * to column 24, file lines marked when missing, and yes/no texts. Then each TSysInfoPage is built
 * by TSysInfoPages from the fixture's settings, first without an archive and then with one opened
 * by openNewArchive. Every page request builds a fresh TSysInfoPages, so settings changed on dm()
 * between calls show up in the next page. The watched folder states come from core->WatchStates,
 * which the test replaces. The file also covers processor names read from cpuinfo-style text, the
 * category tree, short page names, and the archive page for an archive in its older text order.
 */
#include "infowindows/SysInfoPages.h"
#include "InfoFixture.h"
#include "archive/DocumentRecords.h"
#include "fulltext/FtiThread.h"
#include "infowindows/InfoLines.h"
#include "platform/Errors.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemInfo.h"
#include "platform/db/SqlConnection.h"
#include "settings/WatchedFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {
class SysInfoPagesTest : public InfoFixture
{
protected:
    // A new TSysInfoPages for each call, so changes to the settings since the last call are seen.
    QStringList page(TSysInfoPage which) { return TSysInfoPages(*core).Lines(which); }
};

QString spaces(int count)
{
    return QString(count, QLatin1Char(' '));
}
} // namespace

TEST(InfoLines, LabelsArePaddedToColumn24AndFilesMarkedWhenMissing)
{
    const QString existing = TestEnv::writeFile(QStringLiteral("here.txt"), "x");
    const QString missing = TestEnv::home() + QStringLiteral("gone.txt");
    struct Case
    {
        QString label;
        QString expected;
    };
    // value writes a blank, the label with a capital first letter and a colon, then pads to 24
    // characters. " Version:" is 9 characters, so 15 blanks follow. A 20-letter label makes 22
    // characters and gets 2 blanks, a 21-letter one gets 1, and from 22 letters on no blank is
    // left.
    const Case cases[] = {
        {QStringLiteral("version"), QStringLiteral(" Version:") + spaces(15) + QStringLiteral("V")},
        // 20 characters are padded like shorter labels.
        {QStringLiteral("Aufzählungsvariablen"), QStringLiteral(" Aufzählungsvariablen:  V")},
        {QStringLiteral("Der Index beinhaltet"), QStringLiteral(" Der Index beinhaltet:  V")},
        {QStringLiteral("abcdefghijklmnopqrstu"), QStringLiteral(" Abcdefghijklmnopqrstu: V")},
        // From 22 characters on the value follows the colon directly.
        {QStringLiteral("abcdefghijklmnopqrstuv"), QStringLiteral(" Abcdefghijklmnopqrstuv:V")},
        {QStringLiteral("abcdefghijklmnopqrstuvw"), QStringLiteral(" Abcdefghijklmnopqrstuvw:V")},
    };
    for (const Case& c : cases) {
        TInfoLines lines;
        lines.value(c.label, QStringLiteral("V"));
        EXPECT_EQ(lines.lines(), QStringList{c.expected}) << c.label.toStdString();
    }

    TInfoLines lines;
    // heading capitalizes the text but adds no colon; continuation indents to column 24; file pads
    // like value and marks a path that does not exist.
    lines.heading(QStringLiteral("geöffnetes Archiv"));
    lines.continuation(QStringLiteral("weiter"));
    lines.file(QStringLiteral("Da"), existing);
    // missingItem stays false after an existing file and turns true at the first missing one.
    EXPECT_FALSE(lines.missingItem());
    lines.file(QStringLiteral("Fort"), missing);
    EXPECT_TRUE(lines.missingItem());
    EXPECT_EQ(lines.lines(),
        (QStringList{QStringLiteral(" Geöffnetes Archiv"), spaces(24) + QStringLiteral("weiter"),
            QStringLiteral(" Da:") + spaces(20) + existing,
            QStringLiteral(" Fort:") + spaces(18) + missing + QStringLiteral(" ** NICHT VORHANDEN **")}));
    EXPECT_EQ(TInfoLines::yesNo(true), QStringLiteral("Ja"));
    EXPECT_EQ(TInfoLines::yesNo(false), QStringLiteral("Nein"));
}

TEST_F(SysInfoPagesTest, TheGeneralPageNamesTheProgramAndItsFolders)
{
    const QStringList lines = page(TSysInfoPage::General);
    // The first four lines are fixed: blank, heading, blank and program name.
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines.mid(0, 4),
        (QStringList{QString(), QStringLiteral(" Allgemein:"), QString(),
            QStringLiteral(" Programm-Name:         Dravonel Lumaris")}));
    // The version line only has to start with the version from the settings.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral(" Version:               ") + dm().Settings.ProgramVersion))
        << lines[4].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(" Registrierdatenbank:   SOFTWARE\\Wendrich\\Dravonel Lumaris\\")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Programmverzeichnis:   ") + TestEnv::programFolder()));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Programmdatei:         ") + TestEnv::programFolder() + "doxarel"));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Gemeinsame Dateien:    ") + common));
    // Building this line creates the archive folder, which the check below relies on.
    EXPECT_TRUE(lines.contains(QStringLiteral(" Archiv-Verzeichnis:    ") + common + QStringLiteral("Archive/")));
    // Asking for the archive folder makes it.
    EXPECT_TRUE(QDir(common + QStringLiteral("Archive")).exists());
}

TEST_F(SysInfoPagesTest, WithoutAnArchiveTheArchivePagesSaySo)
{
    // Without an archive the summary holds only the heading and a lone blank where the path would
    // be.
    EXPECT_EQ(page(TSysInfoPage::ArchiveSummary),
        (QStringList{QString(), QStringLiteral(" Geöffnetes Archiv"), QString(), QStringLiteral(" ")}));
    const QStringList lines = page(TSysInfoPage::Archive);
    // Empty values keep their padding: " Datenbank:" is 11 characters, and 13 blanks bring it to
    // 24.
    EXPECT_EQ(lines.mid(0, 8),
        (QStringList{QString(), QStringLiteral(" Geöffnetes Archiv"), QString(),
            QStringLiteral(" Datenbank:") + spaces(13), QStringLiteral(" Verzeichnis:") + spaces(11),
            QStringLiteral(" Datenverbindung:") + spaces(7), QString(),
            QStringLiteral(" ** Die Datenbank ist nicht verbunden. **")}));
    EXPECT_EQ(lines[8], QStringLiteral(" ** Die Tabelle \"DOCUMENT\" ist geschlossen. **"));
    // Index 9 lies between the closed-table note and the layout line and is not checked.
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral(" Layout:                "))) << lines[10].toStdString();
    // Neither the statement nor the counters, which cannot be read.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("SQL-Abfrage")));
        EXPECT_FALSE(line.contains(QStringLiteral("Aufzählungsvariablen")));
    }
    // The choice lists are read from the archive: without one the page fails.
    TInfoLines partial;
    // Build fills the given lines and, without an archive, throws DxError for this page.
    EXPECT_THROW(TSysInfoPages(*core).Build(TSysInfoPage::ChoiceLists, partial), DxError);
}

TEST_F(SysInfoPagesTest, TheArchivePageListsTablesStatementAndCounters)
{
    const QString path = openNewArchive();
    EXPECT_EQ(page(TSysInfoPage::ArchiveSummary).value(3), QLatin1Char(' ') + path);
    const QStringList lines = page(TSysInfoPage::Archive);
    EXPECT_TRUE(lines.contains(QStringLiteral(" Datenbank:             ") + path));
    // The connection line includes the busy timeout of the open connection, so the expectation
    // reads it back rather than fixing a number.
    EXPECT_TRUE(lines.contains(QStringLiteral(" Datenverbindung:       Data Source=") + path
        + QStringLiteral(";Journal Mode=wal;Busy Timeout=") + QString::number(dm().AdoConnectDoc.busyTimeout())));
    const QStringList tables = dm().AdoConnectDoc.tableNames();
    // Tables take one line each, in the order of tableNames: the first after the label, every next
    // one indented to column 24.
    const qsizetype first = lines.indexOf(QStringLiteral(" Tabellen:              ") + tables.front());
    ASSERT_GE(first, 0);
    for (qsizetype i = 1; i < tables.size(); ++i)
        EXPECT_EQ(lines.value(first + i), spaces(24) + tables[i]);
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("geschlossen")));
    const QStringList statement = dm().AdoQueryDoc.sql();
    // The statement is split over lines the same way; only its first two lines are checked.
    const qsizetype sql = lines.indexOf(QStringLiteral(" SQL-Abfrage:           ") + statement.front());
    ASSERT_GE(sql, 0);
    EXPECT_EQ(lines.value(sql + 1), spaces(24) + statement.value(1));
    // The IDENTNO label is followed by one line per IDENTNO row, the first naming DOCID.
    const qsizetype counters = lines.indexOf(QStringLiteral(" Aufzählungsvariablen:  IDENTNO"));
    ASSERT_GE(counters, 0);
    EXPECT_TRUE(lines.value(counters + 1).startsWith(QStringLiteral(" DOCID = ")))
        << lines.value(counters + 1).toStdString();
    // The page ends right after the counter rows: counters + 1 lines up to the label, plus one
    // line per row.
    EXPECT_EQ(
        lines.size(), counters + 1 + dm().AdoConnectDoc.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTNO")).toInt());
}

TEST_F(SysInfoPagesTest, TheIndexPageFollowsTheIndexMode)
{
    struct Case
    {
        int mode;
        QStringList expectedEnd;
    };
    const QString statistics = QStringLiteral(" Der Index beinhaltet:  keine Statistik möglich");
    const QString stopWords = QStringLiteral(" Ignorierte Wörter:     ") + dm().StopWordFile();
    // Whether the stop word file exists depends on the environment, so the expected line is built
    // for either case.
    const QString stopWordsShown
        = QFile::exists(dm().StopWordFile()) ? stopWords : stopWords + QStringLiteral(" ** NICHT VORHANDEN **");
    // The file types are shown only in mode 2.
    dm().Settings.FtiFileTypes = QStringLiteral(".pdf.txt.");
    // Mode 0 gives a single disabled note, mode 1 adds statistics and stop words, and mode 2 adds
    // the file types as well. Without an archive the statistics say none are possible.
    const Case cases[] = {
        {0, {QStringLiteral(" (deaktiviert)")}},
        {1, {statistics, stopWordsShown}},
        {2, {statistics, stopWordsShown, QStringLiteral(" Indexierte Dateien:    .pdf.txt.")}},
    };
    for (const Case& c : cases) {
        dm().Settings.Cfg.FtiCreateMode = c.mode;
        const QStringList lines = page(TSysInfoPage::FullTextIndex);
        EXPECT_EQ(lines.mid(0, 3), (QStringList{QString(), QStringLiteral(" Volltextindex"), QString()}));
        EXPECT_EQ(lines.mid(3), c.expectedEnd) << c.mode;
    }
    openNewArchive();
    dm().Settings.Cfg.FtiCreateMode = 1;
    // With an archive open, the statistics line shows what the index reports, and that must differ
    // from the no-archive text.
    EXPECT_EQ(page(TSysInfoPage::FullTextIndex).value(3),
        QStringLiteral(" Der Index beinhaltet:  ") + core->fulltext().IndexStatistics());
    EXPECT_NE(core->fulltext().IndexStatistics(), QStringLiteral("keine Statistik möglich"));
}

// The watched folders of the settings with their presets, and what the program watching them
// says of each; without that program, whether the folder is there.
TEST_F(SysInfoPagesTest, TheWatchedFoldersPageListsEachFolderAndItsState)
{
    EXPECT_EQ(page(TSysInfoPage::WatchedFolders).value(3),
        QStringLiteral(" Es sind keine Ordner zur Überwachung eingestellt (Einstellungen, Seite \"Ablage\")."));
    TWatchedFolder scans;
    scans.Folder = TestEnv::makeFolder(QStringLiteral("Scans"));
    scans.Archive = QStringLiteral("/daten/A.dva");
    scans.Project = QStringLiteral("Post");
    scans.ProjectFromFolders = true;
    scans.MoveToDocumentFolder = true;
    scans.FileTypes = QStringLiteral(".pdf.jpg.");
    // gone copies scans but points to a folder that does not exist, does not move files, and has
    // no file types.
    TWatchedFolder gone = scans;
    gone.Folder = TestEnv::home() + QStringLiteral("Fehlt/");
    gone.MoveToDocumentFolder = false;
    gone.FileTypes.clear();
    WatchedFolders::Write(core->settings().user(), {scans, gone});
    QStringList lines = page(TSysInfoPage::WatchedFolders);
    ASSERT_GE(lines.size(), 21) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(3, 9),
        (QStringList{QStringLiteral(" Ordner:                ") + scans.Folder,
            QStringLiteral(" Archiv:                /daten/A.dva"),
            QStringLiteral(" Projekt:               Post, darunter aus Unterordnern"),
            QStringLiteral(" Gruppe:                "), QStringLiteral(" Status:                "),
            QStringLiteral(" Dateien:               werden in den Dokumentordner verschoben"),
            QStringLiteral(" Dateitypen:            pdf jpg"),
            QStringLiteral(" Zustand:               nicht überwacht (ohne Programmfenster: \"doxarel-cli watch\")"),
            QString()}));
    EXPECT_EQ(lines.value(18), QStringLiteral(" Dateitypen:            alle"));
    EXPECT_EQ(lines.value(19), QStringLiteral(" Zustand:               nicht überwacht, der Ordner fehlt"));

    // The counts 3, 12, 1 and 2 show in the state line as waiting, filed, already in the archive
    // and rejected; the text and time form the last-event line.
    TWatchFolderState watched{
        scans, true, true, {}, 3, 12, 1, 2, QStringLiteral("abgelegt"), QDateTime(QDate(2026, 5, 17), QTime(9, 30))};
    // A state with an error text is shown as not reachable, with the text after the colon.
    TWatchFolderState lost{gone, true, false, QStringLiteral("No such file or directory")};
    // From here on the page takes the folder states from this function.
    core->WatchStates = [&] { return QList<TWatchFolderState>{watched, lost}; };
    lines = page(TSysInfoPage::WatchedFolders);
    // With states present, the scans block gets a last-event line at 11, and its state line moves
    // to 10.
    EXPECT_EQ(lines.value(10),
        QStringLiteral(" Zustand:               überwacht: 12 abgelegt, 1 schon im Archiv, 2 abgelehnt, 3 warten"));
    EXPECT_EQ(lines.value(11), QStringLiteral(" Zuletzt:               17.05.2026 09:30:00: abgelegt"));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Zustand:               nicht erreichbar: No such file or directory")));
}

TEST_F(SysInfoPagesTest, TheConnectionPageNamesTheEngineAndAnOtherQuoteCharacter)
{
    QStringList lines = page(TSysInfoPage::Connection);
    EXPECT_EQ(lines.mid(0, 7),
        (QStringList{QString(), QStringLiteral(" Datenverbindung"), QString(),
            QStringLiteral(" Datenzugriff über:     SQLite"),
            QStringLiteral(" Version:               ") + SqlConnection::engineVersion(),
            QStringLiteral(" Provider:              sqlite3"), QStringLiteral(" Aktive Komponenten:    0")}));
    // With the settings as loaded there is no QuoteChar line; once a double quote is set, one
    // appears.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("QuoteChar")));
    EXPECT_EQ(lines.last(), QStringLiteral(" Appl.ini:              ") + common + QStringLiteral("appl.ini"));

    openNewArchive();
    dm().Settings.QuoteChar = QLatin1Char('"');
    lines = page(TSysInfoPage::Connection);
    // The opened archive counts as one active component.
    EXPECT_EQ(lines[6], QStringLiteral(" Aktive Komponenten:    1"));
    EXPECT_TRUE(lines.contains(QStringLiteral(" QuoteChar:             \"")));
}

TEST_F(SysInfoPagesTest, TheChoiceListsPageNamesListsAndFilesAndHintsAtMissingOnes)
{
    openNewArchive();
    DocumentRecords& records = dm().Records();
    const QStringList names = records.ChoiceListNames;
    ASSERT_GE(names.size(), 2);
    // Only the first list is stored, so the second is reported as missing and the page ends with
    // the hint.
    records.SaveItemList(QStringLiteral("A\nB"), names.front());
    QStringList lines = page(TSysInfoPage::ChoiceLists);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{QString(), QStringLiteral(" Auswahllisten:"), QString()}));
    EXPECT_EQ(lines[3], QLatin1Char(' ') + names.front() + QStringLiteral(" in Tabelle ITEMLISTS"));
    EXPECT_EQ(lines[4], QLatin1Char(' ') + names[1] + QStringLiteral(" nicht vorhanden"));
    const QString hint
        = QStringLiteral(" Hinweis: nicht vorhandene Listen stellen kein Problem dar. Sie werden bei Bedarf erstellt.");
    EXPECT_EQ(lines.last(), hint);

    // Every list stored, but no search defaults saved yet: the file is marked and the hint shown.
    for (const QString& name : names)
        records.SaveItemList(QStringLiteral("A"), name);
    lines = page(TSysInfoPage::ChoiceLists);
    EXPECT_TRUE(lines.contains(QStringLiteral(" Anwender:              ") + dm().UsersFile()));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Erweiterte Suche:      ") + dm().SearchDefaultsFile()
        + QStringLiteral(" ** NICHT VORHANDEN **")));
    // Even with every list stored, the page ends with two blanks and the hint, since the search
    // defaults file is still missing.
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{QString(), QString(), hint}));

    // writeFile takes a path relative to the test home, so the home prefix is cut off. With the
    // file present, its line comes last and the hint is gone.
    TestEnv::writeFile(dm().SearchDefaultsFile().mid(TestEnv::home().size()), "[x]\n");
    lines = page(TSysInfoPage::ChoiceLists);
    EXPECT_EQ(lines.last(), QStringLiteral(" Erweiterte Suche:      ") + dm().SearchDefaultsFile());
}

TEST_F(SysInfoPagesTest, TheSystemPagesShowTheMachine)
{
    const QStringList lines = page(TSysInfoPage::OperatingSystem);
    EXPECT_EQ(lines,
        (QStringList{QString(), QStringLiteral(" Betriebssystem"), QString(),
            QStringLiteral(" Windows:               ") + SpecialFolders::windowsFolder(),
            QStringLiteral(" System:                ") + SpecialFolders::systemFolder(),
            QStringLiteral(" Eigene Dateien:        ") + SpecialFolders::personalDocuments(),
            QStringLiteral(" Anwender:              ") + SystemInfo::userName(),
            QStringLiteral(" Computer:              ") + SystemInfo::computerName(),
            QStringLiteral(" Prozessor:             ") + SystemInfo::processorName() + QStringLiteral(", ")
                + QString::number(SystemInfo::processorCount()) + QStringLiteral(" Prozessor(en)")}));
    EXPECT_GE(SystemInfo::processorCount(), 1);

    const QString path = openNewArchive();
    const QStringList developer = page(TSysInfoPage::Developer);
    EXPECT_EQ(developer.mid(0, 6),
        (QStringList{QString(), QStringLiteral(" Developer infos"), QString(),
            QStringLiteral(" OEM:                   OemWendrich"), QString(),
            QStringLiteral(" ParamCount:            ") + QString::number(QCoreApplication::arguments().size() - 1)}));
    EXPECT_TRUE(developer[6].startsWith(QStringLiteral(" ParamStr(0):           ")));
    // Pads the label to 24 characters before the value.
    auto padded = [](const char* label, const QString& value) -> QString {
        return QString::fromUtf8(label).leftJustified(24, QLatin1Char(' ')) + value;
    };
    // Settings under CurrCfg are indented by two more blanks. Only presence is checked, so these
    // lines may stand anywhere in the page.
    for (const QString& expected :
        {padded(" UserName:", QStringLiteral("anna")), padded(" ComputerName:", QStringLiteral("PC1")),
            padded(" IsWinXP:", QStringLiteral("Nein")), QStringLiteral(" CurrCfg"),
            padded("   Caption:", QStringLiteral("Test.dva")), padded("   DocDbFile:", path),
            padded("   DocDbPath:", dm().ArchiveFolder()), QStringLiteral(" AdoQueryDoc.CanModify: Ja")})
        EXPECT_TRUE(developer.contains(expected)) << expected.toStdString();
}

TEST(SystemInfo, TheProcessorIsNamedByTheFirstModelEntry)
{
    // The first "model name" entry is used, with its doubled blank collapsed; later processors are
    // ignored.
    EXPECT_EQ(SystemInfo::processorNameOf(QStringLiteral("processor\t: 0\nmodel name\t: Intel(R)  Core(TM) i5\n"
                                                         "processor\t: 1\nmodel name\t: Other\n")),
        QStringLiteral("Intel(R) Core(TM) i5"));
    // The fallbacks follow the cases: the Processor entry of the second text, the Hardware entry
    // of the third, and nothing for the last.
    EXPECT_EQ(SystemInfo::processorNameOf(QStringLiteral("Processor\t: ARMv7 rev 4 (v7l)\nHardware\t: BCM2835\n")),
        QStringLiteral("ARMv7 rev 4 (v7l)"));
    EXPECT_EQ(
        SystemInfo::processorNameOf(QStringLiteral("processor : 0\nHardware : BCM2835\n")), QStringLiteral("BCM2835"));
    EXPECT_EQ(SystemInfo::processorNameOf(QStringLiteral("processor : 0\n")), QString());
}

TEST_F(SysInfoPagesTest, TheIndexInformationShowsTheFiguresAndTheWordsOfADocument)
{
    openNewArchive();
    dm().Settings.Cfg.FtiCreateMode = 1;
    // The new archive holds no document 999, so the last line says the document is not indexed.
    const QStringList lines = TSysInfoPages(*core).IndexInformation(999).split(QLatin1Char('\n'));
    // Here the labels are padded to 24 without a leading blank, and a rule of 60 dashes separates
    // the figures from the document's part.
    EXPECT_EQ(lines,
        (QStringList{QStringLiteral("Volltextindex:          ") + core->fulltext().IndexStatistics(),
            QStringLiteral("Ignorierte Wörter:      ") + dm().StopWordFile(), QString(), QString(60, QLatin1Char('-')),
            QString(), QStringLiteral("Das Dokument ist nicht indexiert")}));
    dm().Settings.Cfg.FtiCreateMode = 2;
    // Mode 2 puts the indexed file types in as the third line.
    EXPECT_EQ(TSysInfoPages(*core).IndexInformation(999).split(QLatin1Char('\n')).value(2),
        QStringLiteral("Indexierte Dateien:     ") + dm().Settings.FtiFileTypes);
}

TEST(SysInfoPages, TheTreeAndThePageNames)
{
    const QList<TSysInfoCategory> categories = TSysInfoPages::Categories();
    QStringList texts;
    for (const TSysInfoCategory& category : categories)
        texts << QString::number(category.level) + category.text;
    EXPECT_EQ(texts,
        (QStringList{QStringLiteral("0allgemein"), QStringLiteral("0Datenbank"), QStringLiteral("1Archiv"),
            QStringLiteral("1Volltextindex"), QStringLiteral("1System"), QStringLiteral("0Auswahllisten"),
            QStringLiteral("0Überwachte Ordner"), QStringLiteral("0Betriebssystem")}));
    // Short names select pages; the developer page has no short name.
    EXPECT_EQ(TSysInfoPages::PageNamed(QStringLiteral("watch")), TSysInfoPage::WatchedFolders);
    EXPECT_EQ(TSysInfoPages::PageNamed(QStringLiteral("index")), TSysInfoPage::FullTextIndex);
    EXPECT_EQ(TSysInfoPages::PageNamed(QStringLiteral("os")), TSysInfoPage::OperatingSystem);
    EXPECT_EQ(TSysInfoPages::PageNamed(QStringLiteral("DEVELOPER")), std::nullopt);
}

// An archive written before the text order changed and open for reading only is read as it was
// written; the archive page says so, and says nothing of it for an archive in the current order.
TEST_F(SysInfoPagesTest, TheArchivePageSaysWhenTheArchiveIsReadInItsOlderOrder)
{
    const QString path = openNewArchive();
    auto mentionsOrder = [&] {
        for (const QString& line : page(TSysInfoPage::Archive))
            if (line.contains(QStringLiteral("Sortierung")))
                return true;
        return false;
    };
    EXPECT_FALSE(mentionsOrder());
    // Setting user_version to 0 and reopening the archive read-only makes it count as written in
    // the older order, and the archive page then gets a line with "Sortierung".
    dm().AdoConnectDoc.execute(QStringLiteral("PRAGMA user_version = 0"));
    dm().AdoConnectDoc.close();
    dm().AdoConnectDoc.openReadOnly(path);
    EXPECT_TRUE(mentionsOrder());
}

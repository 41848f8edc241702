#include "watch/FolderWatch.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "archive/FileHashes.h"
#include "documents/ApplicationList.h"
#include "documents/Document.h"
#include "fulltext/FtiThread.h"
#include "import/DropImport.h"
#include "platform/Dialogs.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr qint64 kSettle = 100;

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

QByteArray digestOf(const QByteArray& content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

// Gives the file new content of the same size and a later modification time.
void changeInPlace(const QString& path, const QByteArray& content, int secondsLater)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(secondsLater), QFileDevice::FileModificationTime));
}

// A core with an archive open, as a session of the watch service has one.
struct Session
{
    explicit Session(const QString& archive)
    {
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), TestEnv::home() + "settings/", dialogs, "anna", "PC1");
        core->loadSettings();
        core->dm().Settings.Cfg.FtiCreateMode = 1;
        core->openArchive(archive);
        if (!core->applications().Exists(".txt"))
            core->applications().Add(".txt", "Textdokument", QString(), QString());
    }
    ~Session()
    {
        watch.reset();
        core->fulltext().WaitForIndexThread();
    }
    // A watch of the folders on a clock the test moves.
    TFolderWatch& watchFolders(const QList<TWatchedFolder>& folders, int roundFiles = 200)
    {
        TFolderWatch::Timing timing;
        timing.settleMilliseconds = kSettle;
        timing.rescanMilliseconds = 1000000;
        timing.roundFiles = roundFiles;
        watch = std::make_unique<TFolderWatch>(*core, folders, nullptr, timing);
        watch->Clock = [this] { return clock; };
        watch->Happened = [this](const TWatchEvent& event) { events << event; };
        return *watch;
    }
    // The system's notice that the watched folders changed (the tests watch without notices).
    void notice()
    {
        for (const TWatchedFolder& folder : watch->folders())
            watch->LookAt(folder.Folder);
    }
    // A notice and a step, and one more step once the files seen in it are complete.
    void settle()
    {
        notice();
        watch->Step();
        clock += kSettle;
        watch->Step();
    }
    QStringList eventTexts(TWatchEvent::Kind kind) const
    {
        QStringList texts;
        for (const TWatchEvent& event : events)
            if (event.kind == kind)
                texts << event.text;
        return texts;
    }
    int count(TWatchEvent::Kind kind) const { return int(eventTexts(kind).size()); }

    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFolderWatch> watch;
    QList<TWatchEvent> events;
    qint64 clock = 1000;
};

class FolderWatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString common = TestEnv::home() + "common/";
        archive = TestEnv::home() + "A.dva";
        {
            ScriptedDialogs dialogs;
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
        }
        RegistryHives hives(TestEnv::home() + "settings/");
        hives.machine().writeString("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings", "CommonFilesPath", common);
        ASSERT_TRUE(hives.flush());
        folder = TestEnv::makeFolder("Eingang");
        session = std::make_unique<Session>(archive);
    }
    void TearDown() override
    {
        session.reset();
        TDropImport::beforeWriting = nullptr;
        FileHashes::beforeReading = nullptr;
    }

    TWatchedFolder watched(bool move = false) const
    {
        TWatchedFolder watched;
        watched.Folder = folder;
        watched.Archive = archive;
        watched.MoveToDocumentFolder = move;
        return watched;
    }
    // The documents as FILENAME → DOCID, read through a connection of their own.
    QMap<QString, qint64> documents() const
    {
        SqlConnection db;
        db.open(archive);
        QMap<QString, qint64> rows;
        auto statement = db.prepare("SELECT DOCID, FILENAME FROM DOCUMENT");
        while (statement->step())
            rows.insert(statement->value(1).toString(), statement->value(0).toLongLong());
        return rows;
    }
    QString field(qint64 key, const QString& name) const
    {
        SqlConnection db;
        db.open(archive);
        return db.scalar(QString("SELECT %1 FROM DOCUMENT WHERE DOCID = ?").arg(name), {key}).toString();
    }
    QByteArray storedDigest(qint64 key) const
    {
        SqlConnection db;
        db.open(archive);
        const std::optional<FileFingerprint> stored = FileHashes::stored(db, key);
        return stored ? stored->digest : QByteArray();
    }
    QString write(const QString& name, const QByteArray& content)
    {
        return TestEnv::writeFile("Eingang/" + name, content);
    }

    QString archive;
    QString folder;
    std::unique_ptr<Session> session;
};
} // namespace

// Files copied into a watched folder are filed once each; a copy of one under another name files
// nothing, and the log names the document that holds its content. A new watch (the next start)
// files nothing again, and takes what appeared while nothing watched.
TEST_F(FolderWatchTest, FilesEachFileOnceAndSkipsACopyUnderAnotherName)
{
    session->watchFolders({watched()});
    QStringList files;
    for (int i = 1; i <= 20; ++i)
        files << write(QString("Scan %1.txt").arg(i, 2, 10, QChar('0')), "Seite " + QByteArray::number(i));
    session->settle();
    QMap<QString, qint64> filed = documents();
    EXPECT_EQ(filed.keys(), files);
    EXPECT_EQ(session->count(TWatchEvent::Kind::Filed), 20);
    EXPECT_EQ(field(filed.value(files[2]), "NAME"), "Scan 03");

    write("Kopie von Scan 03.txt", "Seite 3");
    session->settle();
    EXPECT_EQ(documents().size(), 20);
    const QStringList duplicates = session->eventTexts(TWatchEvent::Kind::Duplicate);
    ASSERT_EQ(duplicates.size(), 1);
    EXPECT_EQ(duplicates.front(),
        "Überwachter Ordner \"" + folder + "\": Der Inhalt der Datei \"" + folder
            + "Kopie von Scan 03.txt\" ist schon im Archiv, im Dokument \"Scan 03\" (Nr. "
            + QString::number(filed.value(files[2])) + "); die Datei wurde nicht importiert.");
    EXPECT_TRUE(QString::fromUtf8(TestEnv::readFile(session->core->dm().LogFile())).contains(duplicates.front()));
    session->clock += 10 * kSettle;
    session->settle();
    EXPECT_EQ(session->events.size(), 21) << "nothing is logged twice while nothing changes";

    // Two copies of a new content arriving together: one is filed.
    const QString first = write("Zwilling 1.txt", "Zwilling");
    write("Zwilling 2.txt", "Zwilling");
    session->settle();
    EXPECT_EQ(documents().size(), 21);
    EXPECT_TRUE(documents().contains(first));
    EXPECT_EQ(session->count(TWatchEvent::Kind::Duplicate), 2);

    // The next start (after the index work of the run, as a session ends): what is filed stays as
    // it is, what came meanwhile is filed.
    session->watch.reset();
    ASSERT_TRUE(session->core->fulltext().WaitForIndexThread(10000));
    const QString later = write("Später.txt", "neu");
    session->events.clear();
    session->watchFolders({watched()});
    session->settle();
    filed = documents();
    EXPECT_EQ(filed.size(), 22);
    EXPECT_TRUE(filed.contains(later));
    EXPECT_EQ(session->count(TWatchEvent::Kind::Filed), 1);
}

// A file is filed once it is complete: unchanged for the settle time, not empty, no download of it
// under a temporary name beside it, not held by another program. Temporary names themselves, hidden
// files, backup copies and archive files are never filed.
TEST_F(FolderWatchTest, AFileIsFiledOnlyWhenComplete)
{
    session->watchFolders({watched()});
    const QString growing = write("wächst.txt", "Anfang");
    const QString download = write("Rechnung.txt", "");
    const QString part = write("Rechnung.txt.part", "Teil");
    const QString empty = write("leer.txt", "");
    const QString held = write("gesperrt.txt", "in Arbeit");
    for (const QString& never : {"a.txt.crdownload", ".versteckt.txt", "Brief.txt~", "Alt.dva", "Alt.dva-wal"})
        write(never, "nie");
    const int lock = ::open(QFile::encodeName(held).constData(), O_RDWR);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    bool locked = true;
    auto unlock = qScopeGuard([&] {
        if (locked)
            ::close(lock);
    });

    session->notice();
    session->watch->Step();
    for (int i = 0; i < 3; ++i) {
        session->clock += kSettle / 2;
        QFile file(growing);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(" und weiter");
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(i + 1), QFileDevice::FileModificationTime));
        file.close();
        session->watch->Step();
    }
    session->clock += 3 * kSettle;
    session->watch->Step();
    EXPECT_TRUE(documents().isEmpty()) << "a file written to within the settle time waits";
    session->clock += kSettle;
    session->watch->Step();
    EXPECT_EQ(documents().keys(), QStringList{growing});
    ASSERT_TRUE(session->core->fulltext().WaitForIndexThread(10000));
    EXPECT_EQ(storedDigest(documents().value(growing)), digestOf(TestEnv::readFile(growing)));

    // The download is complete: its temporary file takes the place of the empty one.
    QFile::remove(download);
    ASSERT_TRUE(QFile::rename(part, download));
    write("leer.txt", "jetzt mit Inhalt");
    session->clock += 2 * kSettle;
    session->settle();
    EXPECT_EQ(documents().keys(), sorted({growing, empty, download}));
    EXPECT_EQ(field(documents().value(download), "NAME"), "Rechnung");
    const QStringList waiting = session->eventTexts(TWatchEvent::Kind::Waiting);
    EXPECT_EQ(waiting.size(), 1) << "the held file is named once";
    EXPECT_TRUE(waiting.value(0).contains(held));

    ::close(lock);
    locked = false;
    session->clock += 2 * kSettle;
    session->settle();
    EXPECT_EQ(documents().keys(), sorted({held, growing, empty, download}));
    EXPECT_EQ(session->watch->WaitingFiles(), 0);
}

// A watched folder that disappears, or can no longer be read, is logged once; what waited in it is
// kept, and its files are filed when it is back.
TEST_F(FolderWatchTest, AFolderThatIsGoneOrCannotBeReadIsLoggedOnceAndFiledWhenBack)
{
    enum class Loss { Removed, ReplacedByAFile, NoPermission };
    for (const Loss loss : {Loss::Removed, Loss::ReplacedByAFile, Loss::NoPermission}) {
        SCOPED_TRACE(int(loss));
        if (loss == Loss::NoPermission && ::geteuid() == 0)
            continue; // the administrator reads every folder
        const QString lost = WithoutTrailingSlash(TestEnv::makeFolder(QString("Verloren%1").arg(int(loss))));
        TWatchedFolder folderLost = watched();
        folderLost.Folder = lost + "/";
        session->events.clear();
        session->watchFolders({folderLost});
        const QString first = TestEnv::writeFile(
            QString("Verloren%1/erste.txt").arg(int(loss)), "erste " + QByteArray::number(int(loss)));
        session->notice();
        session->watch->Step();
        ASSERT_EQ(session->watch->WaitingFiles(), 1);
        const QString away = lost + ".weg";
        switch (loss) {
        case Loss::Removed: ASSERT_TRUE(QDir().rename(lost, away)); break;
        case Loss::ReplacedByAFile:
            ASSERT_TRUE(QDir().rename(lost, away));
            TestEnv::writeFile(QString("Verloren%1").arg(int(loss)), "kein Ordner");
            break;
        case Loss::NoPermission: ASSERT_TRUE(QFile::setPermissions(lost, {})); break;
        }
        for (int i = 0; i < 4; ++i) {
            session->clock += kSettle;
            session->watch->Step();
            session->clock += 3000;
            session->watch->Step();
        }
        EXPECT_EQ(session->count(TWatchEvent::Kind::FolderLost), 1);
        EXPECT_FALSE(session->watch->States().front().reachable);
        EXPECT_EQ(session->watch->WaitingFiles(), 1) << "the waiting file is kept";
        switch (loss) {
        case Loss::Removed: ASSERT_TRUE(QDir().rename(away, lost)); break;
        case Loss::ReplacedByAFile:
            ASSERT_TRUE(QFile::remove(lost));
            ASSERT_TRUE(QDir().rename(away, lost));
            break;
        case Loss::NoPermission:
            ASSERT_TRUE(QFile::setPermissions(lost, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            break;
        }
        const QString second = TestEnv::writeFile(
            QString("Verloren%1/zweite.txt").arg(int(loss)), "zweite " + QByteArray::number(int(loss)));
        session->clock += 3000;
        session->settle();
        session->clock += kSettle;
        session->watch->Step();
        EXPECT_EQ(session->count(TWatchEvent::Kind::FolderBack), 1);
        EXPECT_TRUE(documents().contains(first));
        EXPECT_TRUE(documents().contains(second));
    }
}

// A file that vanishes between being seen and being read is logged and forgotten: nothing is
// filed and nothing waits for it.
TEST_F(FolderWatchTest, AFileThatVanishesBeforeItIsReadIsLoggedAndForgotten)
{
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move);
        const QString file = write(move ? "flüchtig-verschoben.txt" : "flüchtig.txt", move ? "weg 1" : "weg 0");
        const QString other = write(move ? "bleibt-verschoben.txt" : "bleibt.txt", move ? "bleibt 1" : "bleibt 0");
        const int before = int(documents().size());
        session->events.clear();
        session->watchFolders({watched(move)});
        TDropImport::beforeWriting = [file](const QString& path) {
            if (path == file)
                QFile::remove(path);
        };
        session->settle();
        EXPECT_EQ(documents().size(), before + 1);
        EXPECT_EQ(session->count(TWatchEvent::Kind::Filed), 1);
        const QStringList vanished = session->eventTexts(TWatchEvent::Kind::Vanished);
        ASSERT_EQ(vanished.size(), 1);
        EXPECT_TRUE(vanished.front().contains(file));
        EXPECT_EQ(session->watch->WaitingFiles(), 0);
        EXPECT_FALSE(session->watch->Step());
    }
}

// Many files dropped at once are all filed, each once, in steps of a bounded number of files, so
// that a window watching stays responsive between them.
TEST_F(FolderWatchTest, ManyFilesDroppedAtOnceAreFiledInBoundedSteps)
{
    constexpr int kFiles = 2000;
    constexpr int kRound = 300;
    session->watchFolders({watched()}, kRound);
    for (int i = 0; i < kFiles; ++i)
        write(QString("viele/%1.txt").arg(i, 5, 10, QChar('0')), "Inhalt " + QByteArray::number(i));
    session->notice();
    session->watch->Step();
    session->clock += kSettle;
    int steps = 0;
    QList<int> filedPerStep;
    while (session->watch->Step() && steps < 100) {
        ++steps;
        session->clock += kSettle / 2;
        filedPerStep << session->count(TWatchEvent::Kind::Filed);
    }
    EXPECT_EQ(documents().size(), kFiles);
    EXPECT_EQ(session->count(TWatchEvent::Kind::Filed), kFiles);
    EXPECT_EQ(steps, kFiles / kRound) << "each step files one round, and the last one leaves nothing waiting";
    for (qsizetype i = 1; i < filedPerStep.size(); ++i)
        EXPECT_EQ(filedPerStep[i] - filedPerStep[i - 1], kRound);
}

// Two programs watch the same folder: both see the file and read it; the one that writes second
// finds it filed by the other within its write transaction and files nothing.
TEST_F(FolderWatchTest, OfTwoWatchersOfOneFolderOnlyOneFilesAFile)
{
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move);
        const QString file = write(move ? "zwei-verschoben.txt" : "zwei.txt", move ? "verschoben" : "gelassen");
        const int before = int(documents().size());
        Session other(archive);
        session->events.clear();
        session->watchFolders({watched(move)});
        other.watchFolders({watched(move)});
        session->notice();
        session->watch->Step();
        other.notice();
        other.watch->Step();
        session->clock += kSettle;
        other.clock += kSettle;
        // The other one files the file while this one has read it and is about to write.
        TDropImport::beforeWriting = [&other](const QString&) {
            TDropImport::beforeWriting = nullptr;
            other.watch->Step();
        };
        session->watch->Step();
        EXPECT_EQ(documents().size(), before + 1);
        EXPECT_EQ(other.count(TWatchEvent::Kind::Filed), 1);
        EXPECT_EQ(session->count(TWatchEvent::Kind::Filed), 0);
        EXPECT_EQ(session->count(TWatchEvent::Kind::Refused), 0);
        EXPECT_EQ(QFileInfo::exists(file), !move);
        other.watch.reset();
    }
}

// A file changed between being read and being filed is filed once, with the fingerprint of what it
// holds then; one changed in place after it was filed is indexed anew, not filed again.
TEST_F(FolderWatchTest, AFileChangedWhileOrAfterItIsFiledIsFiledOnceWithItsContent)
{
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move);
        const QString name = move ? "geändert-verschoben.txt" : "geändert.txt";
        const QString file = write(name, move ? "Fassung A1" : "Fassung A0");
        const QByteArray later = move ? "Fassung B1" : "Fassung B0";
        const int before = int(documents().size());
        session->events.clear();
        session->watchFolders({watched(move)});
        session->notice();
        session->watch->Step();
        session->clock += kSettle;
        TDropImport::beforeWriting = [&](const QString& path) {
            TDropImport::beforeWriting = nullptr;
            changeInPlace(path, later, 5);
        };
        session->watch->Step();
        EXPECT_EQ(documents().size(), before) << "not filed with the fingerprint of what it held before";
        session->clock += kSettle;
        session->watch->Step();
        const QMap<QString, qint64> filed = documents();
        ASSERT_EQ(filed.size(), before + 1);
        EXPECT_EQ(session->count(TWatchEvent::Kind::Filed), 1);
        const qint64 key = session->events.back().key;
        ASSERT_TRUE(session->core->fulltext().WaitForIndexThread(10000));
        EXPECT_EQ(storedDigest(key), digestOf(later));
        EXPECT_EQ(TestEnv::readFile(field(key, "FILENAME")), later);
        if (move)
            continue;
        // Changed in place once filed: the same document, indexed anew.
        changeInPlace(file, "Fassung C0", 10);
        session->clock += 10 * kSettle;
        session->settle();
        ASSERT_TRUE(session->core->fulltext().WaitForIndexThread(10000));
        EXPECT_EQ(documents().size(), before + 1);
        EXPECT_EQ(session->count(TWatchEvent::Kind::Changed), 1);
        EXPECT_EQ(storedDigest(key), digestOf("Fassung C0"));
    }
}

// The presets of the folder: project (fixed or from the sub-folders), group and status; the file
// types; moving into the document folder, where the file keeps its time.
TEST_F(FolderWatchTest, TheFoldersPresetsTypesAndMoving)
{
    TWatchedFolder fixed = watched();
    fixed.Project = "Post";
    fixed.Group = "Rechnung";
    fixed.Status = "neu";
    fixed.FileTypes = ".txt.";
    const QString byFolders = TestEnv::makeFolder("Kunden");
    TWatchedFolder fromFolders;
    fromFolders.Folder = byFolders;
    fromFolders.Archive = archive;
    fromFolders.Project = "Kunden";
    fromFolders.ProjectFromFolders = true;
    fromFolders.MoveToDocumentFolder = true;
    session->watchFolders({fixed, fromFolders});
    const QString text = write("Brief.txt", "Brief");
    write("Bild.png", "kein Text");
    const QString moved = TestEnv::writeFile("Kunden/Meier/2004/Vertrag.txt", "Vertrag");
    const QDateTime time = QFileInfo(moved).lastModified();
    session->settle();
    const QMap<QString, qint64> filed = documents();
    ASSERT_EQ(filed.size(), 2) << "the picture is not among the folder's types";
    const qint64 letter = filed.value(text);
    EXPECT_EQ(field(letter, "PROJECT"), "Post");
    EXPECT_EQ(field(letter, "CATEGORY"), "Rechnung");
    EXPECT_EQ(field(letter, "STATE"), "neu");
    EXPECT_FALSE(QFileInfo::exists(moved)) << "moved";
    qint64 contract = 0;
    for (auto it = filed.cbegin(); it != filed.cend(); ++it)
        if (it.value() != letter)
            contract = it.value();
    EXPECT_EQ(field(contract, "PROJECT"), "Kunden\\Meier\\2004");
    const QString copy = field(contract, "FILENAME");
    EXPECT_TRUE(copy.startsWith(TDravonelDocument::DocumentFolder())) << copy.toStdString();
    EXPECT_EQ(TestEnv::readFile(copy), "Vertrag");
    EXPECT_EQ(QFileInfo(copy).lastModified(), time);
    EXPECT_EQ(storedDigest(contract), digestOf("Vertrag"));
}

// Mail files: a message file is filed as an e-mail document with its sender and subject; a message
// file without extension, which becomes a document file of its own, only from a folder that moves
// its files, and an mbox file never. Each refusal is logged once, the files stay.
TEST_F(FolderWatchTest, MailFilesAreFiledAsMail)
{
    const QByteArray message = "From: Anna <anna@example.org>\r\nSubject: Angebot\r\nDate: Mon, 17 May 2004 10:00:00 "
                               "+0200\r\n\r\nText\r\n";
    session->watchFolders({watched()});
    const QString eml = write("Angebot.eml", message);
    const QString bare = write("1700000000.host:2,S", message + "Zweite\r\n");
    const QString mbox = write("Posteingang.mbox", "From anna@example.org Mon May 17 10:00:00 2004\n" + message);
    session->settle();
    const QMap<QString, qint64> filed = documents();
    ASSERT_EQ(filed.keys(), QStringList{eml});
    EXPECT_EQ(field(filed.value(eml), "APPLNAME"), "email");
    EXPECT_EQ(field(filed.value(eml), "NAME"), "Angebot");
    EXPECT_EQ(field(filed.value(eml), "MAILFROM"), "Anna <anna@example.org>");
    const QStringList refused = session->eventTexts(TWatchEvent::Kind::Refused);
    ASSERT_EQ(refused.size(), 2);
    EXPECT_TRUE(refused.join('\n').contains(bare));
    EXPECT_TRUE(refused.join('\n').contains(mbox));
    session->clock += 2000000;
    session->settle();
    EXPECT_EQ(session->count(TWatchEvent::Kind::Refused), 2) << "tried again at the rescan, not logged again";
    EXPECT_TRUE(QFileInfo::exists(bare));

    // A folder that moves its files takes the bare message; the file goes.
    session->watch.reset();
    session->events.clear();
    session->watchFolders({watched(true)});
    session->settle();
    EXPECT_EQ(session->count(TWatchEvent::Kind::Filed), 1);
    EXPECT_FALSE(QFileInfo::exists(bare));
    EXPECT_TRUE(QFileInfo::exists(mbox));
}

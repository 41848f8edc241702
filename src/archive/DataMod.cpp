/*
 * Implements the data module: it derives the installation's folders and files from the program
 * folder and the common files path, binds the three record sets to the one archive connection,
 * opens and closes that connection, and writes the log. CurrentArchive must be set through
 * setPath, and for a server archive the password through setArchivePassword, before OpenArchive,
 * which reads both. All logging goes through writeLog under one mutex; WriteLog passes its IoError
 * on, while LogQuietly and ShowErrorAndLog swallow it.
 */
#include "DataMod.h"

#include "archive/ArchiveSchema.h"
#include "archive/DocumentRecords.h"
#include "common/Helpers.h"
#include "platform/ArchiveAddress.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "settings/SettingsCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

void TCurrConfigRec::setPath(const QString& path)
{
    // A server address keeps its passwords in FullPath, which is what the connection opens, and
    // loses them only in the shown FileName; Folder is cleared so that OpenArchive fills it in.
    if (SqlConnection::isServerAddress(path)) {
        // A server archive is named by its address; its folder is the archive folder (OpenArchive).
        FullPath = path;
        FileName = WithoutPasswords(path); // the name shown
        Folder.clear();
        return;
    }
    // For "/home/a/Archiv.dva" this gives FullPath "/home/a/Archiv.dva", FileName "Archiv.dva" and
    // Folder "/home/a/"; a relative path is resolved against the current directory.
    const QFileInfo info(path);
    FullPath = info.absoluteFilePath();
    FileName = info.fileName();
    Folder = info.absolutePath() + QLatin1Char('/');
}

TDModul::TDModul(Environment environment)
    : m_environment(std::move(environment))
{
    // With the slash ensured here, every file and folder below is built by plain concatenation.
    m_environment.programFolder = WithTrailingSlash(m_environment.programFolder);
    setCommonFilesPath(m_environment.commonFilesPath);
    // All three record sets share AdoConnectDoc, which is why CloseArchive closes them before the
    // connection.
    AdoQueryDoc.setConnection(&AdoConnectDoc);
    AdoQueryBlobs.setConnection(&AdoConnectDoc);
    AdoTableTmp.setConnection(&AdoConnectDoc);
    AdoTableTmp.setSql(QStringLiteral("SELECT * FROM TEMPDOC"));
    m_records = std::make_unique<DocumentRecords>(*this);

    // The temporary folder lives in the program folder unless that cannot be written or belongs to
    // an installed package.
    m_tempFolder = m_environment.programFolder + QStringLiteral("tmp/");
    // The conditions short-circuit, so no folder is made inside an installed program folder, and a
    // folder that was made but cannot be written still falls back to the cache location.
    if (IsInstalledProgramFolder(m_environment.programFolder) || !QDir().mkpath(m_tempFolder)
        || !QFileInfo(m_tempFolder).isWritable())
        m_tempFolder = WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
            + QStringLiteral("Dravonel Lumaris/tmp/");
    QDir().mkpath(m_tempFolder);
}

TDModul::~TDModul()
{
    // Destroys the records first, while every other member of the module still exists.
    m_records.reset();
}

QString TDModul::makeFolder(const QString& folder) const
{
    QDir().mkpath(folder); // a folder that cannot be made is noticed by whoever writes to it
    return folder;
}

// --- archive ------------------------------------------------------------------------------

void TDModul::OpenArchive()
{
    // Closing first means reopening never leaves the record sets on a previous connection.
    CloseArchive();
    // Folder is empty only after setPath was given a server address, or when no path was set.
    if (CurrentArchive.Folder.isEmpty())
        CurrentArchive.Folder = ArchiveFolder(); // a server archive keeps its user's files there
    AdoConnectDoc.open(CurrentArchive.FullPath, m_archivePassword);
    // An archive made by an older version gets the tables and indexes it lacks. One that cannot be
    // made now (another program holds the write lock, the file is read-only) is made at a later
    // opening.
    try {
        // Only the DxError of CreateAddedTables is caught here; it is logged without a dialog, and
        // the archive stays open.
        ArchiveSchema::CreateAddedTables(AdoConnectDoc);
    } catch (const DxError& error) {
        LogQuietly(error.message());
    }
}

void TDModul::CloseArchive()
{
    AdoQueryDoc.close();
    AdoTableTmp.close();
    AdoQueryBlobs.close();
    AdoConnectDoc.close();
}

// --- folders ------------------------------------------------------------------------------

void TDModul::setCommonFilesPath(const QString& path)
{
    // An empty path selects the catalogue's default, so the common folder always has a value
    // ending in "/".
    m_commonFilesPath = WithTrailingSlash(path.isEmpty() ? SettingsCatalogue::defaultCommonFilesPath() : path);
}

QString TDModul::CommonFolder() const
{
    // The folder is made on every call, so it also reappears if deleted while the program runs.
    return makeFolder(m_commonFilesPath);
}

QString TDModul::ArchiveFolder() const
{
    return makeFolder(CommonFolder() + QStringLiteral("Archive/"));
}

QString TDModul::LayoutsFolder() const
{
    return CommonFolder() + QStringLiteral("Layouts/");
}

QString TDModul::LayoutFile(const QString& configured, bool report) const
{
    QString file = configured;
    // The fallback order is: the configured file if it exists, then "layout.lay" in the layouts
    // folder, then the shipped "default.lay"; the path is returned even when none exists, and only
    // then is it reported.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        file = LayoutsFolder() + QStringLiteral("layout.lay");
        if (!QFileInfo::exists(file))
            file = ProgramFolder() + QStringLiteral("default.lay");
    }
    if (report && !QFileInfo::exists(file))
        ShowErrorAndLog(QCoreApplication::translate("DataMod", "Die Datei \"%1\" wurde nicht gefunden.").arg(file));
    return file;
}

QString TDModul::StopWordFile() const
{
    return ProgramFolder() + QStringLiteral("stopword.lst");
}

QString TDModul::UsersFile() const
{
    const QString file = CommonFolder() + QStringLiteral("users.itm");
    // Opening for writing creates the empty file; a failure to create it is ignored and the path
    // is returned anyway.
    if (!QFileInfo::exists(file)) {
        QFile empty(file);
        if (empty.open(QIODevice::WriteOnly))
            empty.close();
    }
    return file;
}

QString TDModul::SearchDefaultsFile() const
{
    // While no archive is open, Folder is empty and this is a bare file name.
    return CurrentArchive.Folder + QStringLiteral("SearchEx.fvl");
}

QString TDModul::ReservedWordsFile() const
{
    return ProgramFolder() + QStringLiteral("sqlres.txt");
}

QString TDModul::TempFolder() const
{
    return m_tempFolder;
}

QString TDModul::LogFile() const
{
    // When the common folder cannot be made, the log goes to the program folder instead.
    QDir().mkpath(m_commonFilesPath);
    if (QFileInfo(m_commonFilesPath).isDir())
        return m_commonFilesPath + QStringLiteral("Error.log");
    return ProgramFolder() + QStringLiteral("Error.log");
}

QString TDModul::HelpFile() const
{
    return ProgramFolder() + QStringLiteral("help/index.html");
}

// --- messages -----------------------------------------------------------------------------

QString TDModul::LogPrefix() const
{
    return ::LogPrefix(m_environment.userName, m_environment.computerName) + QStringLiteral(": ");
}

void TDModul::WriteLog(const QString& text) const
{
    writeLog(QStringList{text});
}

void TDModul::writeLog(const QStringList& lines) const
{
    // The mutex makes the lines of concurrent writers whole and in one piece; it is mutable
    // because logging is const.
    const std::lock_guard lock(m_logMutex);
    const QString path = LogFile();
    QFile log(path);
    // The log is the user's alone: it may name archives, folders and what failed in them.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The permissions passed to open apply only when the file is created, so an existing log is
    // narrowed here first.
    if (QFileInfo::exists(path) && (QFile::permissions(path) & others))
        QFile::setPermissions(path, ownerOnly); // a log made before, readable by everyone
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text, ownerOnly))
        throw IoError(
            QCoreApplication::translate("DataMod", "Die Protokolldatei \"%1\" kann nicht geschrieben werden: %2")
                .arg(path, log.errorString()));
    const QString prefix = LogPrefix();
    QByteArray text;
    // Every line gets the prefix and has its passwords removed, and all lines go out in one write.
    for (const QString& line : lines)
        text += (prefix + WithoutPasswords(line) + QLatin1Char('\n')).toUtf8();
    // A short write or a failed flush raises IoError just as a failed open does.
    if (log.write(text) != text.size() || !log.flush())
        throw IoError(
            QCoreApplication::translate("DataMod", "Die Protokolldatei \"%1\" kann nicht geschrieben werden: %2")
                .arg(path, log.errorString()));
}

void TDModul::LogQuietly(const QString& text) const
{
    LogQuietly(QStringList{text});
}

void TDModul::LogQuietly(const QStringList& lines) const
{
    // An empty list returns before the log is opened, so no log file is created for nothing.
    if (lines.isEmpty())
        return;
    try {
        writeLog(lines);
    } catch (const IoError&) {
        // Nowhere to write the lines to; the program goes on.
    }
}

void TDModul::ShowErrorAndLog(const QString& text, int helpTopic) const
{
    LogQuietly(text);
    // The Help button is offered only for a positive help topic.
    dialogs().message(Dialogs::Kind::Error, WithoutPasswords(text),
        helpTopic > 0 ? Dialogs::Ok | Dialogs::Help : Dialogs::Ok, helpTopic);
}

SqlRecordSet* TDModul::DataSourceFor(const QString& tableName, SqlRecordSet* ownerSource)
{
    // The comparison ignores case, so "doc" and "Doc" also match.
    if (tableName.compare(QLatin1String("DOC"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return ownerSource ? ownerSource : &AdoQueryDoc;
}

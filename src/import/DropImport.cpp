#include "import/DropImport.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "archive/DocumentStore.h"
#include "archive/FileNameMarks.h"
#include "documents/ApplicationList.h"
#include "documents/Document.h"
#include "documents/ShellLinks.h"
#include "fulltext/FtiThread.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace {
struct DropImportTr
{
    Q_DECLARE_TR_FUNCTIONS(DropImport)
};

// The progress window shows from this many files on.
constexpr int kProgressAbove = 5;
// New entries are written in transactions of at most this many entries or this long, so that the
// index thread and other programs get their turn.
constexpr int kBatchEntries = 5000;
constexpr qint64 kBatchMilliseconds = 2000;
// An mbox file is read in parts of at most this many messages or bytes, each written after it was read.
constexpr qsizetype kMboxMessagesRead = 1000;
constexpr qint64 kMboxBytesRead = 16 * 1024 * 1024;
// A message file is taken as failed for want of space when less than its size and this is free.
constexpr qint64 kSpareBytes = 64 * 1024;
// The header of a mail file is read from at most this many bytes.
constexpr qint64 kMaxHeaderBytes = 4 * 1024 * 1024;

const QString kName = QStringLiteral("Name");
const QString kFileName = QStringLiteral("FileName");
const QString kApplName = QStringLiteral("APPLNAME");
const QString kProject = QStringLiteral("PROJECT");

// An address that names a scheme ("https:", "mailto:", "file:"); a drive letter is none.
bool hasUrlScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:[^\\s]"));
    for (QChar c : address)
        if (c.category() == QChar::Other_Control)
            return false;
    return scheme.match(address).hasMatch();
}

// The header of a mail file: the bytes up to and with the first empty line.
QByteArray readMailHeader(const QString& path)
{
    QFile file;
    if (const std::optional<QString> problem = FileOperations::openRegularFile(file, path))
        throw IoError(DropImportTr::tr("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(path, *problem));
    QByteArray header;
    while (!file.atEnd() && header.size() < kMaxHeaderBytes) {
        const QByteArray line = file.readLine(kMaxHeaderBytes - header.size() + 1);
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            throw IoError(
                DropImportTr::tr("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(path, file.errorString()));
        header += line;
        if (line == "\n" || line == "\r\n")
            break;
    }
    return header;
}

} // namespace

// The open transaction of an import and the entries written in it, by item: they count as
// imported once it is committed. A transaction not committed is rolled back.
class TDropImport::Batch
{
public:
    explicit Batch(SqlConnection& connection)
        : m_connection(connection)
    {
    }
    SqlConnection& connection() { return m_connection; }
    bool isOpen() const { return m_transaction != nullptr; }
    void begin()
    {
        if (m_transaction)
            return;
        m_transaction = std::make_unique<SqlTransaction>(m_connection);
        m_entries = 0;
        m_timer.start();
    }
    // Entries written for one item (its path as given), with the line that names them should they
    // be given up, the document files written for them, and the files to remove once they are saved.
    struct Pending
    {
        QList<qint64> keys;
        QString notImported;
        QStringList files;
        QString path;
        QStringList sources;
    };
    void add(Pending pending)
    {
        m_entries += int(pending.keys.size());
        m_pending.append(std::move(pending));
    }
    // Whether the transaction has taken its share of entries or time.
    bool due() const { return m_entries >= kBatchEntries || m_timer.elapsed() >= kBatchMilliseconds; }
    // Commits and answers what was saved; raises when the commit fails.
    QList<Pending> commit()
    {
        if (!m_transaction)
            return {};
        std::unique_ptr<SqlTransaction> transaction = std::move(m_transaction);
        transaction->commit();
        return std::exchange(m_pending, {});
    }
    // Rolls back, removes the files written for the entries and answers what was given up.
    QList<Pending> giveUp()
    {
        m_transaction.reset();
        for (const Pending& pending : std::as_const(m_pending))
            for (const QString& file : pending.files)
                QFile::remove(file);
        return std::exchange(m_pending, {});
    }

private:
    SqlConnection& m_connection;
    std::unique_ptr<SqlTransaction> m_transaction;
    QList<Pending> m_pending;
    int m_entries = 0;
    QElapsedTimer m_timer;
};

std::function<void(const QString& path)> TDropImport::beforeWriting;

TDropImport::TDropImport(ProgramCore& core)
    : m_core(core)
    , m_dm(core.dm())
{
}

void TDropImport::report(const QString& text)
{
    if (Report)
        Report(text);
    else
        m_dm.ShowErrorAndLog(text);
}

std::optional<qint64> TDropImport::knownDocument(const QString& fileName)
{
    if (!m_knownFilesRead) {
        m_knownFilesRead = true;
        // Documents added later, by this import or another program, have greater keys.
        m_knownUpTo = m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT MAX(DOCID) FROM DOCUMENT")).toLongLong();
        auto statement = m_dm.AdoConnectDoc.prepare(
            QStringLiteral("SELECT DOCID, FILENAME FROM DOCUMENT WHERE FILENAME IS NOT NULL"));
        while (statement->step())
            m_knownFiles.insert(statement->value(1).toString(), statement->value(0).toLongLong());
    }
    const auto found = m_knownFiles.constFind(fileName);
    if (found == m_knownFiles.constEnd())
        return std::nullopt;
    return *found;
}

void TDropImport::takeNewDocuments()
{
    if (!m_knownFilesRead)
        return;
    // Documents added since the files were read, by this import or another program: by their keys.
    auto statement = m_dm.AdoConnectDoc.prepare(
        QStringLiteral("SELECT DOCID, FILENAME FROM DOCUMENT WHERE DOCID > ? AND FILENAME IS NOT NULL"));
    statement->bind(1, m_knownUpTo);
    qint64 greatest = m_knownUpTo;
    while (statement->step()) {
        const qint64 key = statement->value(0).toLongLong();
        m_knownFiles.insert(statement->value(1).toString(), key);
        greatest = std::max(greatest, key);
    }
    m_knownUpTo = greatest;
}

std::optional<FileHashes::Row> TDropImport::knownContent(const QString& fileName)
{
    if (!m_knownContents)
        m_knownContents.emplace(m_dm.AdoConnectDoc);
    return m_knownContents->find(fileName);
}

std::optional<FileHashes::Row> TDropImport::knownContent(const QString& fileName, const FileFingerprint& fingerprint)
{
    if (!m_knownContents)
        m_knownContents.emplace(m_dm.AdoConnectDoc);
    return m_knownContents->find(fileName, fingerprint);
}

void TDropImport::KnowContent(const FileHashes::Row& row)
{
    if (!m_knownContents)
        m_knownContents.emplace(m_dm.AdoConnectDoc);
    m_knownContents->add(row);
}

std::optional<FileFingerprint> TDropImport::takeFingerprint(const QString& path, QString& problem)
{
    if (std::optional<FileFingerprint> fingerprint = FileHashes::compute(path))
        return fingerprint;
    const QFileInfo info(path);
    if (!info.exists()) {
        problem = DropImportTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(path);
    } else {
        QFile file;
        if (const std::optional<QString> reason = FileOperations::openRegularFile(file, path))
            problem = DropImportTr::tr("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(path, *reason);
        else
            problem = DropImportTr::tr("Die Datei \"%1\" wurde geändert, während sie gelesen wurde, und wurde nicht "
                                       "importiert.")
                          .arg(path);
    }
    return std::nullopt;
}

TDuplicateFile TDropImport::duplicateOf(
    const QString& path, const QString& file, const std::optional<FileHashes::Row>& holder)
{
    TDuplicateFile duplicate{file, path, 0, {}, {}};
    if (!holder)
        return duplicate;
    duplicate.holder = holder->key;
    duplicate.holderNumber = QString::number(holder->key);
    try {
        auto statement = m_dm.AdoConnectDoc.prepare(QStringLiteral("SELECT NAME, DOCNO FROM DOCUMENT WHERE DOCID = ?"));
        statement->bind(1, holder->key);
        if (statement->step()) {
            duplicate.holderName = statement->value(0).toString();
            if (!statement->isNull(1))
                duplicate.holderNumber = statement->value(1).toString();
        }
    } catch (const DxError& error) {
        // The document is named by its key alone.
        m_dm.LogQuietly(error.message());
    }
    return duplicate;
}

std::optional<TDuplicateFile> TDropImport::filedMeanwhile(
    const QString& path, const QString& target, const std::optional<FileFingerprint>& fingerprint)
{
    // The documents known when the import began were looked at already: those added since then.
    // Letter case counts in a path; the archive compares texts without it. Mostly there is none:
    // asked first with a statement kept prepared.
    knownDocument(target);
    if (m_dm.AdoConnectDoc
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM DOCUMENT WHERE DOCID > ? AND FILENAME = ?"), {m_knownUpTo, target})
            .toLongLong()
        > 0) {
        auto statement = m_dm.AdoConnectDoc.prepare(
            QStringLiteral("SELECT DOCID, FILENAME FROM DOCUMENT WHERE DOCID > ? AND FILENAME = ?"));
        statement->bind(1, m_knownUpTo);
        statement->bind(2, target);
        while (statement->step())
            if (statement->value(1).toString() == target)
                return duplicateOf(path, target, std::nullopt);
    }
    // The files of this import written before it (in this transaction or an earlier one), and the
    // documents known when it began.
    if (const std::optional<FileHashes::Row> holder
        = fingerprint ? knownContent(target, *fingerprint) : knownContent(target))
        return duplicateOf(path, target, holder);
    // Documents another program added meanwhile, once their fingerprints are stored.
    std::optional<FileFingerprint> content = fingerprint;
    if (!content) {
        // The digest only for a file of a size the archive has; read once.
        const std::optional<FileStamp> stamp = FileHashes::stampOf(target);
        // (Those known when the import began were compared with above.)
        if (!stamp || !FileHashes::hasSize(m_dm.AdoConnectDoc, stamp->size, m_knownUpTo))
            return std::nullopt;
        if (const std::optional<QByteArray> read = m_knownContents ? m_knownContents->digestRead(target) : std::nullopt)
            content = FileFingerprint{*stamp, *read};
        else
            content = FileHashes::compute(target);
    }
    if (content)
        if (const std::optional<FileHashes::Row> holder = FileHashes::holderOf(m_dm.AdoConnectDoc, *content, target))
            return duplicateOf(path, target, holder);
    return std::nullopt;
}

void TDropImport::fail(TImportResult& result, const QString& path, const QString& text)
{
    report(text);
    ++result.failed;
    result.failedFiles.insert(path, text);
}

void TDropImport::keepFingerprint(qint64 key, const QString& file, const FileFingerprint& fingerprint)
{
    if (!FileHashes::hasTable(m_dm.AdoConnectDoc))
        return;
    FileHashes::store(m_dm.AdoConnectDoc, key, fingerprint);
    if (!m_knownContents)
        m_knownContents.emplace(m_dm.AdoConnectDoc);
    else
        m_knownContents->add({key, file, fingerprint});
}

void TDropImport::keepFiles(const QList<qint64>& keys, TImportResult& result)
{
    for (const qint64 key : keys) {
        const QString file
            = m_dm.AdoConnectDoc.scalar(QStringLiteral("SELECT FILENAME FROM DOCUMENT WHERE DOCID = ?"), {key})
                  .toString();
        // Notes and web addresses have no file to keep.
        if (!QFileInfo(file).isAbsolute() || !QFileInfo(file).isFile())
            continue;
        try {
            DocumentStore::storeFile(m_dm.AdoConnectDoc, key, file, m_dm.userName());
        } catch (const DxError& error) {
            report(DropImportTr::tr("Die Datei \"%1\" wurde abgelegt, aber nicht ins Archiv übernommen: %2")
                       .arg(file, error.message()));
            ++result.failed;
        }
    }
}

void TDropImport::rememberDocument(const QString& fileName, qint64 key)
{
    if (m_knownFilesRead)
        m_knownFiles.insert(fileName, key);
}

void TDropImport::walkFolder(const QString& folder, const QString& levels, bool projectFromFolders,
    QSet<FolderIdentity>& visited, QList<Item>& items)
{
    // One scan of the folder; only links and entries of an unknown kind are looked at further.
    DIR* const scan = ::opendir(QFile::encodeName(folder).constData());
    if (!scan)
        return;
    const auto closing = qScopeGuard([scan] { ::closedir(scan); });
    struct stat self;
    if (::fstat(::dirfd(scan), &self) != 0)
        return;
    const FolderIdentity identity{quint64(self.st_dev), quint64(self.st_ino)};
    if (visited.contains(identity))
        return; // a folder link that leads back
    visited.insert(identity);
    QStringList files;
    QStringList folders;
    while (const dirent* entry = ::readdir(scan)) {
        if (entry->d_name[0] == '.')
            continue; // hidden, and the folder itself and its parent
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target;
            isFolder = ::fstatat(::dirfd(scan), entry->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode);
        }
        (isFolder ? folders : files) << QFile::decodeName(entry->d_name);
    }
    // Files before sub-folders, each in the order of their names' characters.
    files.sort(Qt::CaseSensitive);
    folders.sort(Qt::CaseSensitive);
    QString prefix = folder;
    if (prefix.size() > 1 && prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    // The names of a scan hold no "/" and none is "." or "..": below a clean absolute folder every
    // path is its own absolute path.
    const bool absoluteAndClean = QDir::isAbsolutePath(prefix) && QDir::cleanPath(prefix) + QLatin1Char('/') == prefix;
    for (const QString& name : std::as_const(files))
        items.append({prefix + name, levels, absoluteAndClean});
    for (const QString& name : std::as_const(folders)) {
        const QString sub = levels.isEmpty() ? name : levels + QLatin1Char('\\') + name;
        walkFolder(prefix + name, projectFromFolders ? sub : QString(), projectFromFolders, visited, items);
    }
}

QList<TDropImport::Item> TDropImport::collectItems(
    const QStringList& paths, const TImportOptions& options, TImportResult* result)
{
    QList<Item> items;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink()) {
            if (!options.recursive) {
                if (result) {
                    report(DropImportTr::tr("\"%1\" ist ein Ordner und wurde nicht importiert (Ordner werden nur mit "
                                            "ihren Unterordnern importiert).")
                               .arg(path));
                    ++result->failed;
                }
                continue;
            }
            QSet<FolderIdentity> visited;
            walkFolder(path, QString(), options.projectFromFolders, visited, items);
        } else {
            items.append({path, QString(), false});
        }
    }
    return items;
}

QString TDropImport::plainTarget(const Item& item)
{
    const QFileInfo info(item.path);
    if (info.isSymLink())
        return info.canonicalFilePath();
    return item.absoluteAndClean ? item.path : info.absoluteFilePath();
}

TImportCount TDropImport::CountFiles(const QStringList& paths, const TImportOptions& options)
{
    TImportCount count;
    const QList<Item> items = collectItems(paths, options, nullptr);
    count.files = int(items.size());
    if (!options.allowDuplicates)
        for (const Item& item : items)
            if (const QString target = plainTarget(item); knownDocument(target) || knownContent(target))
                ++count.known;
    return count;
}

QString TDropImport::duplicatesHeading(const QList<TDuplicateFile>& files)
{
    // Web addresses are named so when there are no files among them.
    const bool addresses = std::all_of(files.cbegin(), files.cend(), [](const TDuplicateFile& entry) {
        return hasUrlScheme(entry.file) && !entry.file.startsWith(QLatin1Char('/'));
    });
    if (files.size() == 1)
        return addresses
            ? DropImportTr::tr("Die Internetadresse \"%1\" ist schon im Archiv und wurde nicht noch einmal importiert.")
                  .arg(files.front().file)
            : DropImportTr::tr("Die Datei \"%1\" ist schon im Archiv und wurde nicht noch einmal importiert.")
                  .arg(files.front().file);
    return addresses
        ? DropImportTr::tr("%1 Internetadressen sind schon im Archiv und wurden nicht noch einmal importiert:")
              .arg(files.size())
        : DropImportTr::tr("%1 Dateien sind schon im Archiv und wurden nicht noch einmal importiert:")
              .arg(files.size());
}

QString TDropImport::DuplicateLine(const TDuplicateFile& file)
{
    if (file.holder == 0)
        return file.file;
    if (file.holderName.isEmpty())
        return DropImportTr::tr("%1 (Inhalt wie Dokument Nr. %2)").arg(file.file, file.holderNumber);
    return DropImportTr::tr("%1 (Inhalt wie Dokument \"%2\", Nr. %3)")
        .arg(file.file, file.holderName, file.holderNumber);
}

QString TDropImport::DuplicatesMessage(const QList<TDuplicateFile>& files)
{
    // So many are named; the box would not fit on the screen with more.
    constexpr int kNamed = 15;
    if (files.isEmpty())
        return {};
    if (files.size() == 1) {
        const TDuplicateFile& file = files.front();
        if (file.holder == 0)
            return duplicatesHeading(files);
        if (file.holderName.isEmpty())
            return DropImportTr::tr(
                "Der Inhalt der Datei \"%1\" ist schon im Archiv, im Dokument Nr. %2; die Datei wurde "
                "nicht importiert.")
                .arg(file.file, file.holderNumber);
        return DropImportTr::tr(
            "Der Inhalt der Datei \"%1\" ist schon im Archiv, im Dokument \"%2\" (Nr. %3); die Datei "
            "wurde nicht importiert.")
            .arg(file.file, file.holderName, file.holderNumber);
    }
    QString text = duplicatesHeading(files);
    for (const TDuplicateFile& file : files.mid(0, kNamed))
        text += QLatin1Char('\n') + DuplicateLine(file);
    if (files.size() > kNamed)
        text += QLatin1Char('\n') + DropImportTr::tr("… und %1 weitere.").arg(files.size() - kNamed);
    return text;
}

void TDropImport::ReportDuplicateFiles(const QList<TDuplicateFile>& files)
{
    if (files.isEmpty())
        return;
    QString logged;
    if (files.size() == 1) {
        logged = DuplicatesMessage(files);
    } else {
        logged = duplicatesHeading(files);
        for (const TDuplicateFile& file : files)
            logged += QLatin1Char('\n') + DuplicateLine(file);
    }
    m_dm.LogQuietly(logged);
    m_dm.dialogs().information(DuplicatesMessage(files));
}

TImportResult TDropImport::ImportFiles(const QStringList& paths, const TPresets& presets, const TImportOptions& options)
{
    TImportResult result;
    const QList<Item> items = collectItems(paths, options, &result);
    return importItems(items, presets, options, result);
}

TImportResult TDropImport::ImportWebAddresses(
    const QList<TWebAddress>& addresses, const TPresets& presets, const TImportOptions& options)
{
    QList<Item> items;
    for (const TWebAddress& address : addresses) {
        Item item;
        item.path = address.address.trimmed();
        item.webAddress = true;
        item.title = address.title.trimmed();
        items.append(item);
    }
    return importItems(items, presets, options, {});
}

TImportResult TDropImport::importItems(
    const QList<Item>& items, const TPresets& presets, const TImportOptions& options, TImportResult result)
{
    const int count = int(items.size());
    ProgressSink* progress = count > kProgressAbove ? Progress : nullptr;
    if (progress) {
        progress->setTitle(DropImportTr::tr("importiere Dateien"));
        progress->setMaximum(count);
    }
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    documents.disableControls();
    auto enable = qScopeGuard([&] { documents.enableControls(); });
    m_givenUp.clear();
    m_spoilt.reset();
    m_recheck = options.recheckInTransaction || options.moveIntoDocumentFolder;
    m_moveIntoDocumentFolder = options.moveIntoDocumentFolder;
    m_keepFiles = options.keepFiles || DocumentStore::keepsFiles(m_dm.AdoConnectDoc);
    // An import made for several calls takes up what was added since its last one.
    if (m_recheck)
        takeNewDocuments();
    const auto plain = qScopeGuard([this] { m_recheck = m_moveIntoDocumentFolder = m_keepFiles = false; });
    std::optional<QString> failure; // why the archive took no more entries
    int next = 0; // the first item not looked at
    int left = 0; // items looked at whose entries were not come to
    {
        Batch batch(m_dm.AdoConnectDoc);
        while (next < count && !failure && !result.cancelled) {
            // The items of the next transaction are looked at, and their files read, before it begins.
            QList<PreparedItem> prepared;
            int entries = 0;
            qint64 messageBytes = 0; // the message files read for the transaction
            QElapsedTimer preparing;
            preparing.start();
            while (next < count && entries < kBatchEntries && preparing.elapsed() < kBatchMilliseconds) {
                if (progress) {
                    progress->setPosition(next + 1);
                    progress->setText(items[next].path);
                }
                prepared.append(prepareItem(items[next++], presets, options));
                const PreparedItem::Kind kind = prepared.back().kind;
                entries += kind == PreparedItem::Kind::Entry || kind == PreparedItem::Kind::Message ? 1 : 0;
                messageBytes += prepared.back().raw.size();
                if (progress && progress->cancelled()) {
                    result.cancelled = true;
                    break;
                }
                if (kind == PreparedItem::Kind::Mbox)
                    break; // read and written in parts of its own
                if (messageBytes >= kMboxBytesRead)
                    break; // the messages read are written before more are read
            }
            const int leftBefore = left;
            failure = writeItems(prepared, options, result, batch, left);
            // No transaction stays open while the next items are looked at.
            if (!failure)
                failure = commitBatch(batch, result);
            for (qsizetype i = prepared.size() - (left - leftBefore); i < prepared.size(); ++i)
                result.failedFiles.insert(
                    prepared[i].path, DropImportTr::tr("Der Import der Datei wurde nicht mehr begonnen."));
        }
    }
    if (failure) {
        for (int i = next; i < count; ++i)
            result.failedFiles.insert(
                items[i].path, DropImportTr::tr("Der Import der Datei wurde nicht mehr begonnen."));
        left += count - next;
        QStringList lines{DropImportTr::tr("Die neuen Einträge konnten nicht im Archiv \"%1\" gespeichert werden; der "
                                           "Import wurde abgebrochen.")
                              .arg(m_dm.CurrentArchive.FullPath),
            *failure};
        lines += m_givenUp;
        if (left > 0)
            lines << DropImportTr::tr("Dateien, deren Import nicht mehr begonnen wurde: %1").arg(left);
        report(lines.join(QLatin1Char('\n')));
        result.failed += int(m_givenUp.size()) + left;
    }
    enable.dismiss();
    documents.enableControls();
    if (!result.skipped.isEmpty()) {
        if (ReportDuplicates)
            ReportDuplicates(result.skipped);
        else
            ReportDuplicateFiles(result.skipped);
    }
    if (!m_givenUp.isEmpty() && documents.isActive()) {
        // The record set still shows the entries given up.
        try {
            documents.close();
            documents.open();
        } catch (const DxError& error) {
            m_dm.LogQuietly(error.message());
        }
    }
    if (options.showNewDocuments && !result.keys.isEmpty() && documents.isActive()) {
        DocumentRecords& records = m_dm.Records();
        if (records.HasWhereClause())
            m_core.query().RunExpandedStatement(records.SqlWithDocuments(result.keys), DocumentQuery::Mode::Open);
        records.LocateDocument(result.keys.back());
    }
    return result;
}

std::optional<QString> TDropImport::commitBatch(Batch& batch, TImportResult& result)
{
    if (!batch.isOpen())
        return std::nullopt;
    std::optional<QString> failure = std::exchange(m_spoilt, std::nullopt);
    if (!failure) {
        try {
            const QList<Batch::Pending> saved = batch.commit();
            QList<qint64> keys;
            for (const Batch::Pending& pending : saved) {
                keys += pending.keys;
                if (pending.keys.size() == 1 && !pending.path.isEmpty())
                    result.keyOfFile.insert(pending.path, pending.keys.front());
                // Moved: the file is in the document folder now.
                for (const QString& source : pending.sources)
                    if (QFile file(source); !file.remove())
                        report(
                            DropImportTr::tr("Die Datei \"%1\" wurde abgelegt, konnte aber nicht entfernt werden: %2")
                                .arg(source, file.errorString()));
            }
            result.keys += keys;
            if (m_keepFiles)
                keepFiles(keys, result);
            if (Saved && !keys.isEmpty())
                Saved(keys);
            return std::nullopt;
        } catch (const DxError& error) {
            failure = error.message();
        }
    }
    for (const Batch::Pending& pending : batch.giveUp()) {
        m_givenUp << pending.notImported;
        if (!pending.path.isEmpty())
            result.failedFiles.insert(pending.path, *failure);
    }
    // The files and contents of the entries given up are read again from the archive when asked.
    m_knownFiles.clear();
    m_knownFilesRead = false;
    m_knownContents.reset();
    return failure;
}

std::optional<QString> TDropImport::writeItems(
    const QList<PreparedItem>& items, const TImportOptions& options, TImportResult& result, Batch& batch, int& left)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        const PreparedItem& item = items[i];
        std::optional<QString> failure;
        bool begun = true; // whether the item was come to when the failure came
        switch (item.kind) {
        case PreparedItem::Kind::Failed: fail(result, item.path, item.text); break;
        case PreparedItem::Kind::Duplicate:
            // Named together at the end.
            result.duplicateFiles.append(item.target);
            result.skipped.append(duplicateOf(item.path, item.target, item.holder));
            ++result.duplicates;
            break;
        case PreparedItem::Kind::Mbox:
            failure = commitBatch(batch, result);
            begun = !failure;
            if (!failure)
                failure = importMbox(item.path, item.values, result, batch);
            break;
        case PreparedItem::Kind::Entry:
        case PreparedItem::Kind::Message: {
            if (beforeWriting)
                beforeWriting(item.path);
            try {
                batch.begin();
            } catch (const DxError& error) {
                failure = error.message();
                begun = false;
                break;
            }
            const QString notImported = item.givenAddress
                ? DropImportTr::tr("Die Internetadresse \"%1\" wurde nicht importiert.").arg(item.path)
                : DropImportTr::tr("Die Datei \"%1\" wurde nicht importiert.").arg(item.path);
            m_madeFiles.clear();
            m_movedSources.clear();
            if (item.kind == PreparedItem::Kind::Message) {
                try {
                    if (const std::optional<TDuplicateFile> filed = m_recheck && !options.allowDuplicates
                            ? filedMeanwhile(item.path, item.path, item.fingerprint)
                            : std::nullopt) {
                        result.duplicateFiles.append(item.path);
                        result.skipped.append(*filed);
                        ++result.duplicates;
                    } else {
                        const qint64 key = SaveMessageDocument(
                            MailMessage::ParseMessage(item.raw, QString()), item.values, item.raw);
                        if (m_moveIntoDocumentFolder)
                            m_movedSources << item.path;
                        batch.add({{key}, notImported, m_madeFiles, item.path, m_movedSources});
                    }
                } catch (const AbortError&) {
                    ++result.failed;
                    result.failedFiles.insert(item.path, notImported);
                } catch (const DxError& error) {
                    fail(result, item.path,
                        DropImportTr::tr("Die Nachricht \"%1\" konnte nicht importiert werden.").arg(item.path)
                            + QLatin1Char('\n') + error.message());
                }
            } else if (const std::optional<qint64> key = writeEntry(item, options, result)) {
                batch.add({{*key}, notImported, m_madeFiles, item.path, m_movedSources});
            }
            if (batch.due() || m_spoilt || batch.connection().transactionLost())
                failure = commitBatch(batch, result);
            break;
        }
        }
        if (failure) {
            left += int(items.size() - i) - (begun ? 1 : 0);
            return failure;
        }
    }
    return std::nullopt;
}

TDropImport::PreparedItem TDropImport::prepareItem(
    const Item& item, const TPresets& presets, const TImportOptions& options)
{
    if (item.webAddress)
        return prepareWebAddress(item, presets, options);
    const QString& path = item.path;
    PreparedItem prepared;
    prepared.path = path;
    auto failed = [&](const QString& text) -> PreparedItem {
        prepared.kind = PreparedItem::Kind::Failed;
        prepared.text = text;
        return prepared;
    };
    const QFileInfo info(path);
    if (info.isSymLink() && !info.exists())
        return failed(
            DropImportTr::tr("Die Verknüpfung \"%1\" führt zu keiner vorhandenen Datei (das Ziel fehlt, oder die "
                             "Verknüpfung führt im Kreis).")
                .arg(path));
    if (!info.exists())
        return failed(DropImportTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(path));
    if (info.isDir())
        return failed(DropImportTr::tr("\"%1\" ist ein Ordner und wurde nicht importiert (Ordner werden nur mit ihren "
                                       "Unterordnern importiert).")
                          .arg(path));
    if (!info.isReadable())
        return failed(
            DropImportTr::tr("Die Datei \"%1\" kann nicht gelesen werden und wurde nicht importiert.").arg(path));

    if (MailMessage::IsMboxFile(path)) {
        prepared.kind = PreparedItem::Kind::Mbox;
        prepared.values = presets;
        return prepared;
    }

    TPresets values = presets;
    if (!item.projectLevels.isEmpty()) {
        const QString project = Presets::value(values, kProject).value_or(QString());
        Presets::set(values, kProject,
            project.isEmpty() ? item.projectLevels : project + QLatin1Char('\\') + item.projectLevels);
    }
    // A message file of a mail program (a mail header, and no extension: none at all or a name's
    // tail such as maildir's "host:2,S"): the program renames or removes its files, so the message
    // is saved as a document file of its own.
    static const QRegularExpression extension(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    if (!extension.match(info.suffix()).hasMatch() && MailMessage::IsMessageFile(path)) {
        if (info.size() > MailMessage::kMaxMessageBytes)
            return failed(DropImportTr::tr("Die Nachricht \"%1\" ist größer als %2 MB und wurde nicht importiert.")
                              .arg(path)
                              .arg(MailMessage::kMaxMessageBytes / (1024 * 1024)));
        if (!m_recheck) {
            try {
                if (!options.allowDuplicates) {
                    if (const std::optional<FileHashes::Row> holder = knownContent(path)) {
                        prepared.kind = PreparedItem::Kind::Duplicate;
                        prepared.target = path;
                        prepared.holder = holder;
                        return prepared;
                    }
                }
            } catch (const DxError& error) {
                return failed(error.message());
            }
        }
        const std::optional<FileStamp> before = FileHashes::stampOf(path);
        QFile file;
        if (const std::optional<QString> problem = FileOperations::openRegularFile(file, path))
            return failed(DropImportTr::tr("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(path, *problem));
        prepared.raw = file.read(MailMessage::kMaxMessageBytes + 1);
        if (file.error() != QFileDevice::NoError)
            return failed(
                DropImportTr::tr("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(path, file.errorString()));
        if (m_recheck) {
            // The bytes read are the content, as long as the file did not change meanwhile.
            if (!before || FileHashes::stampOf(path) != before || prepared.raw.size() != before->size)
                return failed(
                    DropImportTr::tr("Die Datei \"%1\" wurde geändert, während sie gelesen wurde, und wurde nicht "
                                     "importiert.")
                        .arg(path));
            prepared.fingerprint = FileHashes::ofBytes(prepared.raw, *before);
            try {
                if (!options.allowDuplicates) {
                    if (const std::optional<FileHashes::Row> holder = knownContent(path, *prepared.fingerprint)) {
                        prepared.kind = PreparedItem::Kind::Duplicate;
                        prepared.target = path;
                        prepared.holder = holder;
                        return prepared;
                    }
                }
            } catch (const DxError& error) {
                return failed(error.message());
            }
        }
        prepared.kind = PreparedItem::Kind::Message;
        prepared.values = values;
        return prepared;
    }
    QString key = QLatin1Char('.') + info.suffix().toLower();
    if (info.suffix().isEmpty())
        key.clear();
    QString target = path;
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        const QString suffix = QFileInfo(target).suffix().toLower();
        key = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    }
    bool webAddress = false;
    if (key == QLatin1String(".lnk") || key == QLatin1String(".desktop")) {
        target = ReadShellLink(path);
        if (target.isEmpty())
            return failed(
                DropImportTr::tr("Die Verknüpfung \"%1\" nennt kein Ziel und wurde nicht importiert.").arg(path));
        if (hasUrlScheme(target) && !target.startsWith(QLatin1Char('/'))) {
            webAddress = true;
        } else {
            const QFileInfo targetInfo(target);
            if (!targetInfo.exists())
                return failed(DropImportTr::tr("Die Verknüpfung \"%1\" führt zu keiner vorhandenen Datei (\"%2\").")
                                  .arg(path, target));
            if (targetInfo.isDir())
                return failed(DropImportTr::tr("Die Verknüpfung \"%1\" führt zu einem Ordner (\"%2\") und wurde nicht "
                                               "importiert.")
                                  .arg(path, target));
            target = targetInfo.absoluteFilePath();
            key = targetInfo.suffix().isEmpty() ? QString() : QLatin1Char('.') + targetInfo.suffix().toLower();
        }
    } else if (key == QLatin1String(".url")) {
        target = ReadInternetShortcut(path).trimmed();
        if (target.isEmpty())
            return failed(
                DropImportTr::tr("Die Internet-Verknüpfung \"%1\" enthält keine Adresse und wurde nicht importiert.")
                    .arg(path));
        if (!hasUrlScheme(target))
            return failed(
                DropImportTr::tr("Die Internet-Verknüpfung \"%1\" enthält keine gültige Internet-Adresse (\"%2\") "
                                 "und wurde nicht importiert.")
                    .arg(path, target.left(200)));
        webAddress = true;
    }
    if (webAddress)
        key = QStringLiteral("url");
    else if (!item.absoluteAndClean || target != path)
        target = QFileInfo(target).absoluteFilePath();

    try {
        if (!options.allowDuplicates && knownDocument(target)) {
            prepared.kind = PreparedItem::Kind::Duplicate;
            prepared.target = target;
            return prepared;
        }
        if (m_recheck && !webAddress) {
            if (m_moveIntoDocumentFolder && target == QFileInfo(path).absoluteFilePath()) {
                QString problem;
                prepared.fingerprint = takeFingerprint(target, problem);
                if (!prepared.fingerprint)
                    return failed(problem);
                prepared.stamp = prepared.fingerprint->stamp;
            } else {
                prepared.stamp = FileHashes::stampOf(target);
                if (!prepared.stamp)
                    return failed(DropImportTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(target));
            }
        }
        if (!options.allowDuplicates && !webAddress) {
            // The same content only for a file whose size the archive knows.
            if (const std::optional<FileHashes::Row> holder
                = prepared.fingerprint ? knownContent(target, *prepared.fingerprint) : knownContent(target)) {
                prepared.kind = PreparedItem::Kind::Duplicate;
                prepared.target = target;
                prepared.holder = holder;
                return prepared;
            }
        }
        // A mail file where it lies: its sender, subject and date.
        if (!webAddress && (key == QLatin1String(".eml")))
            values = MailMessage::MailPresets(MailMessage::ParseMessage(readMailHeader(target), QString()), values);
    } catch (const DxError& error) {
        return failed(error.message());
    }
    if (!Presets::value(values, kName))
        Presets::set(values, kName, info.completeBaseName());
    prepared.kind = PreparedItem::Kind::Entry;
    prepared.target = target;
    prepared.typeKey = key;
    prepared.webAddress = webAddress;
    prepared.values = values;
    return prepared;
}

TDropImport::PreparedItem TDropImport::prepareWebAddress(
    const Item& item, const TPresets& presets, const TImportOptions& options)
{
    PreparedItem prepared;
    prepared.path = item.path;
    prepared.givenAddress = true;
    // A control character or a missing scheme would make an address that opens nothing.
    if (!hasUrlScheme(item.path) || item.path.startsWith(QLatin1Char('/'))) {
        prepared.kind = PreparedItem::Kind::Failed;
        prepared.text = DropImportTr::tr("\"%1\" ist keine gültige Internetadresse und wurde nicht importiert.")
                            .arg(item.path.left(200));
        return prepared;
    }
    try {
        if (!options.allowDuplicates && knownDocument(item.path)) {
            prepared.kind = PreparedItem::Kind::Duplicate;
            prepared.target = item.path;
            return prepared;
        }
    } catch (const DxError& error) {
        prepared.kind = PreparedItem::Kind::Failed;
        prepared.text = error.message();
        return prepared;
    }
    TPresets values = presets;
    if (!Presets::value(values, kName))
        Presets::set(values, kName, item.title.isEmpty() ? item.path : item.title);
    prepared.kind = PreparedItem::Kind::Entry;
    prepared.target = item.path;
    prepared.typeKey = QStringLiteral("url");
    prepared.webAddress = true;
    prepared.values = values;
    return prepared;
}

std::optional<qint64> TDropImport::writeEntry(
    const PreparedItem& item, const TImportOptions& options, TImportResult& result)
{
    const QString& path = item.path;
    const QString& target = item.target;
    auto failed = [&](const QString& text) -> std::optional<qint64> {
        fail(result, path, text);
        return std::nullopt;
    };
    try {
        // The file must still be the one that was looked at.
        const std::optional<FileStamp> now = item.stamp ? FileHashes::stampOf(target) : std::nullopt;
        if (item.stamp && !now)
            return failed(DropImportTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(target));
        if (item.stamp && now != item.stamp)
            return failed(DropImportTr::tr("Die Datei \"%1\" wurde geändert, seit sie gelesen wurde, und wurde nicht "
                                           "importiert.")
                              .arg(target));
        if (!options.allowDuplicates) {
            // An earlier item of the same transaction may have pointed to the file, and rechecked,
            // another program may have filed it since it was looked at: the archive as this
            // transaction sees it decides.
            std::optional<TDuplicateFile> known;
            if (knownDocument(target))
                known = duplicateOf(path, target, std::nullopt);
            else if (m_recheck && !item.webAddress)
                known = filedMeanwhile(path, target, item.fingerprint);
            if (known) {
                result.duplicateFiles.append(target);
                result.skipped.append(*known);
                ++result.duplicates;
                return std::nullopt;
            }
        }
        QString typeKey = item.typeKey;
        if (!item.webAddress && !m_core.applications().EnsureDocumentType(typeKey))
            return failed(
                DropImportTr::tr("Die Datei \"%1\" konnte nicht importiert werden.Es ist kein Dokumenttyp für "
                                 "\"%2\"-Dateien registriert.")
                    .arg(path, item.typeKey));
        TPresets values = item.values;
        Presets::set(values, kApplName, typeKey);
        // A link's target may have gone meanwhile; the record rules would make an empty file in its place.
        if (!item.webAddress && target != path && !QFileInfo::exists(target))
            return failed(DropImportTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(target));
        if (m_moveIntoDocumentFolder && item.fingerprint && target == path) {
            const qint64 newKey = addMovedDocument(item, values);
            rememberDocument(m_dm.AdoQueryDoc.text(DocColumn::FileName), newKey);
            return newKey;
        }
        Presets::set(values, kFileName, target);
        // The record rules store the fingerprint with the record, so the index does not read the file for
        // it: the one taken, or the digest read to compare the file with another of its size.
        DocumentRecords& records = m_dm.Records();
        records.NewFileFingerprint = item.fingerprint;
        if (!records.NewFileFingerprint && item.stamp && m_knownContents)
            if (const std::optional<QByteArray> read = m_knownContents->digestRead(target); read && !read->isEmpty())
                records.NewFileFingerprint = FileFingerprint{*item.stamp, *read};
        const std::optional<FileFingerprint> taken = records.NewFileFingerprint;
        const auto forget = qScopeGuard([&records] { records.NewFileFingerprint.reset(); });
        const qint64 newKey = addDocument(values);
        rememberDocument(target, newKey);
        // Later files of the import are compared with it (its digest read when one has its size).
        if (m_recheck && item.stamp && m_knownContents)
            m_knownContents->add({newKey, target, taken ? *taken : FileFingerprint{*item.stamp, {}}});
        return newKey;
    } catch (const AbortError&) {
        ++result.failed;
        result.failedFiles.insert(path, DropImportTr::tr("Die Datei \"%1\" wurde nicht importiert.").arg(path));
        return std::nullopt;
    } catch (const DxError& error) {
        return failed((item.givenAddress
                              ? DropImportTr::tr("Die Internetadresse \"%1\" konnte nicht importiert werden.").arg(path)
                              : DropImportTr::tr("Die Datei \"%1\" konnte nicht importiert werden.").arg(path))
            + QLatin1Char('\n') + error.message());
    }
}

qint64 TDropImport::addMovedDocument(const PreparedItem& item, TPresets values)
{
    const QString& source = item.target;
    const FileFingerprint& fingerprint = *item.fingerprint;
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // The dates of the file, as an entry pointing to it would have them.
    if (const std::optional<FileOperations::FileTimes> times = FileOperations::fileTimes(source)) {
        const qint64 created = std::min(times->born.value_or(times->modified), times->modified);
        if (!Presets::value(values, QStringLiteral("CreateDate")))
            Presets::set(values, QStringLiteral("CreateDate"),
                DateSerial::toDisplayText(DateSerial::fromEpochMilliseconds(created)));
        if (!Presets::value(values, QStringLiteral("EditDate")))
            Presets::set(values, QStringLiteral("EditDate"),
                DateSerial::toDisplayText(DateSerial::fromEpochMilliseconds(times->modified)));
    }
    // The record rules make the file under the automatic name as a copy of the file, as they make
    // a new document's file from its template.
    const QString suffix = QFileInfo(source).suffix();
    Presets::set(
        values, kFileName, FileNameMarks::Automatic + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
    TDravonelDocument maker(m_dm, m_dm.Settings, m_core.shell(), documents);
    maker.TemplatePath = source;
    TDocumentFileMaker& files = m_core.documentFiles();
    TDravonelDocument* const current = std::exchange(files.CurrentDocument, &maker);
    const auto restore = qScopeGuard([&] { files.CurrentDocument = current; });
    const qint64 key = addDocument(values);
    const QString copy = documents.text(DocColumn::FileName);
    m_madeFiles << copy;
    // The copy counts only when the file did not change meanwhile: the copy is then its content.
    QString problem;
    const std::optional<FileStamp> copied = FileHashes::stampOf(copy);
    if (!copied || copied->size != fingerprint.stamp.size)
        problem = DropImportTr::tr("Die Datei \"%1\" konnte nicht in den Dokumentordner kopiert werden (\"%2\").")
                      .arg(source, copy);
    else if (FileHashes::stampOf(source) != fingerprint.stamp)
        problem = DropImportTr::tr("Die Datei \"%1\" wurde geändert, während sie abgelegt wurde, und wurde nicht "
                                   "importiert.")
                      .arg(source);
    if (!problem.isEmpty()) {
        try {
            if (!m_dm.Records().LocateDocument(key))
                throw DbError(DropImportTr::tr("Das Dokument %1 wurde nicht gefunden.").arg(key));
            documents.remove();
        } catch (const DxError& error) {
            // The entry stays in the open transaction, which is then given up as a whole.
            m_dm.LogQuietly(error.message());
            m_spoilt = problem + QLatin1Char('\n') + error.message();
        }
        QFile::remove(copy);
        m_madeFiles.removeAll(copy);
        throw IoError(problem);
    }
    // The copy keeps the file's time, as a moved file does.
    {
        QFile file(copy);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(
                QDateTime::fromMSecsSinceEpoch(fingerprint.stamp.modified, Qt::UTC), QFileDevice::FileModificationTime);
    }
    if (const std::optional<FileStamp> stamp = FileHashes::stampOf(copy))
        keepFingerprint(key, copy, {*stamp, fingerprint.digest});
    m_movedSources << source;
    return key;
}

qint64 TDropImport::addDocument(TPresets values)
{
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // A name the program derives (file name, subject) is cut to the field's width.
    if (const auto name = Presets::value(values, kName))
        Presets::set(values, kName, DocumentRecords::FitToField(documents, DocColumn::Name, *name));
    if (const auto sender = Presets::value(values, QStringLiteral("MailFrom")))
        Presets::set(values, QStringLiteral("MailFrom"),
            DocumentRecords::FitToField(documents, QStringLiteral("MailFrom"), *sender));
    const QString requested = Presets::value(values, kFileName).value_or(QString());
    try {
        return m_dm.Records().AddDocumentToTable(values);
    } catch (...) {
        // The record is given up, and with it an empty file the record rules made for it.
        const QString made = documents.isEditing() ? documents.text(DocColumn::FileName) : QString();
        if (documents.isEditing())
            documents.cancel();
        if (requested.startsWith(FileNameMarks::Automatic) && made != requested && !made.isEmpty()
            && QFileInfo(made).isFile() && QFileInfo(made).size() == 0)
            QFile::remove(made);
        throw;
    }
}

std::optional<QString> TDropImport::importMbox(
    const QString& path, const TPresets& presets, TImportResult& result, Batch& batch)
{
    QStringList problems;
    std::optional<QString> failure;
    // The messages read and not yet written: written in a transaction once enough are read.
    QList<MailMessage::TMboxMessage> read;
    qint64 readBytes = 0;
    int lastRead = 0; // the number of the last message read
    auto notImported = [&](int number) -> QString {
        return DropImportTr::tr("Die Nachricht %1 in \"%2\" wurde nicht importiert.").arg(number).arg(path);
    };
    auto write = [&] {
        qsizetype written = 0;
        for (const MailMessage::TMboxMessage& message : std::as_const(read)) {
            try {
                batch.begin();
            } catch (const DxError& error) {
                failure = error.message();
                break;
            }
            ++written;
            m_madeFiles.clear();
            try {
                const qint64 key
                    = SaveMessageDocument(MailMessage::ParseMessage(message.raw, QString()), presets, message.raw);
                batch.add({{key}, notImported(message.number), m_madeFiles, {}, {}});
            } catch (const AbortError&) {
                ++result.failed;
            } catch (const DxError& error) {
                problems << DropImportTr::tr("Die Nachricht %1 in \"%2\" konnte nicht importiert werden.")
                                .arg(message.number)
                                .arg(path)
                        + QLatin1Char('\n') + error.message();
            }
            // Committed also within a part, so that the index thread and other programs get their turn.
            if (m_spoilt || batch.connection().transactionLost() || batch.due()) {
                failure = commitBatch(batch, result);
                if (failure)
                    break;
            }
        }
        if (!failure)
            failure = commitBatch(batch, result);
        if (failure) {
            for (qsizetype i = written; i < read.size(); ++i)
                m_givenUp << notImported(read[i].number);
        }
        read.clear();
        readBytes = 0;
    };
    struct Stop
    {
    };
    try {
        MailMessage::ReadMbox(
            path,
            [&](const MailMessage::TMboxMessage& message) {
                read.append(message);
                readBytes += message.raw.size();
                lastRead = message.number;
                if (read.size() >= kMboxMessagesRead || readBytes >= kMboxBytesRead) {
                    write();
                    if (failure)
                        throw Stop();
                }
            },
            problems);
    } catch (const Stop&) {
        m_givenUp << DropImportTr::tr("Die Nachrichten nach Nummer %1 in \"%2\" wurden nicht mehr gelesen.")
                         .arg(lastRead)
                         .arg(path);
    } catch (const DxError& error) {
        problems << error.message();
    }
    if (!failure && !read.isEmpty())
        write();
    for (const QString& problem : problems)
        report(problem);
    result.failed += int(problems.size());
    if (!problems.isEmpty())
        result.failedFiles.insert(path, problems.join(QLatin1Char('\n')));
    if (failure)
        result.failedFiles.insert(path, *failure);
    return failure;
}

qint64 TDropImport::SaveMessageDocument(const TMailProperties& message, const TPresets& presets, const QByteArray& raw)
{
    TPresets values = presets;
    Presets::set(values, kApplName, QStringLiteral("email"));
    values = MailMessage::MailPresets(message, values);
    const MailMessage::TMessageFile file
        = MailMessage::MessageFile(message, raw, m_dm.Settings.Cfg.SaveFormat, m_dm.Settings.Cfg.SaveFormatEx);
    // The file is named by the record rules only (the automatic name in the document folder).
    Presets::set(values, kFileName, FileNameMarks::Automatic + file.extension);
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    const qint64 key = addDocument(values);
    const QString fileName = documents.text(DocColumn::FileName);
    if (!FileOperations::writeFileAtomically(fileName, file.contents)) {
        // No entry without its message: the record and its empty file go again.
        QString problem = DropImportTr::tr("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(fileName);
        const QStorageInfo storage(QFileInfo(fileName).absolutePath());
        if (storage.isValid() && storage.bytesAvailable() < file.contents.size() + kSpareBytes)
            problem += QLatin1Char(' ') + DropImportTr::tr("Auf dem Datenträger ist nicht genug Platz frei.");
        try {
            if (!m_dm.Records().LocateDocument(key))
                throw DbError(DropImportTr::tr("Das Dokument %1 wurde nicht gefunden.").arg(key));
            documents.remove();
        } catch (const DxError& error) {
            // The entry stays in the open transaction, which is then given up as a whole.
            m_dm.LogQuietly(error.message());
            m_spoilt = problem + QLatin1Char('\n') + error.message();
        }
        if (QFileInfo(fileName).size() == 0)
            QFile::remove(fileName);
        throw IoError(problem);
    }
    m_madeFiles << fileName;
    if (m_recheck)
        if (const std::optional<FileStamp> stamp = FileHashes::stampOf(fileName))
            keepFingerprint(key, fileName, FileHashes::ofBytes(file.contents, *stamp));
    if (m_dm.Settings.Cfg.FtiCreateMode == 2)
        m_core.fulltext().IndexDocument(documents, key, false, true);
    return key;
}

std::optional<qint64> TDropImport::ImportMessage(
    const QByteArray& raw, const TPresets& presets, const QString& mailProgram)
{
    if (raw.size() > MailMessage::kMaxMessageBytes) {
        report(DropImportTr::tr("Die Nachricht ist größer als %1 MB und wurde nicht importiert.")
                   .arg(MailMessage::kMaxMessageBytes / (1024 * 1024)));
        return std::nullopt;
    }
    // Saved on its own: an entry that could not be taken back is named in the message.
    m_spoilt.reset();
    try {
        return SaveMessageDocument(MailMessage::ParseMessage(raw, mailProgram), presets, raw);
    } catch (const AbortError&) {
        return std::nullopt;
    } catch (const DxError& error) {
        report(DropImportTr::tr("Die Nachricht konnte nicht importiert werden.") + QLatin1Char('\n') + error.message());
        return std::nullopt;
    }
}

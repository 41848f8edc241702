/*
 * Writes the archive's kept document files out to a folder, moves an archive's files in or out,
 * and checks single files out to a cache folder and back in. The three bulk runs first read their
 * whole document list, then step through it with an optional progress sink. Each document's
 * DxError is caught into its Outcome so the rest go on, and a cancel returns the outcomes gathered
 * so far. Each check-out has a sub-folder named by the document key, holding the file and a mark
 * that records the digest it was written with. checkOut, checkedOut and checkIn read and rewrite
 * that mark to tell an edited copy from a stale one.
 */
#include "KeptFiles.h"

#include "archive/DocumentStore.h"
#include "archive/FileHashes.h"
#include "documents/Document.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/Paths.h"
#include "platform/SpecialFolders.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace KeptFiles {

namespace {
// Name of the mark file in each check-out sub-folder: its first line is the digest, its second the
// checked-out file's name.
const QString kCheckOutMark = QStringLiteral(".doxarel-checkout");

// Gives the free functions a tr() that translates under the "KeptFiles" context.
struct KeptFilesTr
{
    Q_DECLARE_TR_FUNCTIONS(KeptFiles)
};

// A file's own name as a name in a folder: its stem and its extension cleaned.
QString cleanName(const QString& name, qint64 key)
{
    const QString extension = ExtractFileExt(name);
    QString stem = CleanFileName(ChangeFileExt(name, QString()), true);
    // A name whose stem cleans to nothing falls back to the key, so key 42 gives "42" plus the
    // cleaned extension.
    if (stem.isEmpty())
        stem = QString::number(key);
    // The extension keeps its dot, so only the part after it is cleaned and the dot is put back.
    return extension.isEmpty() ? stem : stem + QLatin1Char('.') + CleanFileName(extension.mid(1), true);
}

// Where a kept file goes below folder: its project's sub-folders and its own name; a file there of
// another content keeps its place.
QString targetFor(const QString& folder, const DocumentStore::Entry& entry)
{
    const QString name = cleanName(entry.name, entry.key);
    const QString first = WithTrailingSlash(folder) + ProjectFolders(entry.project) + name;
    const QString stem = ChangeFileExt(first, QString());
    const QString extension = ExtractFileExt(first);
    // name.pdf, name1.pdf, ...: the first that is free or holds this content already.
    for (int number = 0;; ++number) {
        // Tries "report.pdf", then "report1.pdf", "report2.pdf" and so on in the same folder.
        const QString target = number == 0 ? first : stem + QString::number(number) + extension;
        if (!QFileInfo::exists(target))
            return target;
        // A taken name whose content cannot be hashed or differs is passed over and the next
        // number is tried.
        const std::optional<FileFingerprint> there = FileHashes::compute(target);
        if (there && there->digest == entry.digest)
            return target;
    }
}

// Steps through the items with the progress window; false when it was cancelled.
bool step(ProgressSink* progress, int position, const QString& text)
{
    // Without a sink there is nothing to show and nothing can cancel.
    if (!progress)
        return true;
    progress->setPosition(position);
    progress->setText(text);
    return !progress->cancelled();
}

void writeMark(const CheckOut& checkOut)
{
    // The mark goes beside the checked-out file; QSaveFile replaces it only on commit, so a failed
    // write leaves the old mark whole.
    QSaveFile mark(QFileInfo(checkOut.path).absolutePath() + QLatin1Char('/') + kCheckOutMark);
    // A failed open, write or commit raises IoError with the save file's error text.
    if (!mark.open(QIODevice::WriteOnly)
        || mark.write(checkOut.digest + '\n' + QFileInfo(checkOut.path).fileName().toUtf8() + '\n') < 0
        || !mark.commit())
        throw IoError(KeptFilesTr::tr("Die Datei \"%1\" kann nicht geschrieben werden (%2).")
                          .arg(mark.fileName(), mark.errorString()));
}
} // namespace

std::vector<Outcome> exportAll(SqlConnection& connection, const QString& folder, ProgressSink* progress)
{
    std::vector<Outcome> outcomes;
    const std::vector<DocumentStore::Entry> entries = DocumentStore::entries(connection);
    if (progress)
        progress->setMaximum(int(entries.size()));
    int position = 0;
    for (const DocumentStore::Entry& entry : entries) {
        // The position is taken before it is counted up, so the first document shows at 0.
        if (!step(progress, position++, entry.name))
            break;
        Outcome outcome{entry.key, entry.name, {}, {}};
        try {
            outcome.to = targetFor(folder, entry);
            // An existing target already holds this content (targetFor returns no other), so
            // nothing is written and it counts as done.
            if (!QFileInfo::exists(outcome.to))
                DocumentStore::writeContent(connection, entry.digest, outcome.to);
        } catch (const DxError& error) {
            outcome.failure = error.message();
        }
        outcomes.push_back(outcome);
    }
    return outcomes;
}

std::vector<Outcome> moveAllIn(SqlConnection& connection, const QString& user, ProgressSink* progress)
{
    // The archive is switched to keep files before the existing ones are stored.
    DocumentStore::setKeepsFiles(connection, true);
    std::vector<std::pair<qint64, QString>> documents;
    {
        auto statement = connection.prepareLargeResult(
            QStringLiteral("SELECT DOCID, FILENAME FROM DOCUMENT WHERE FILENAME IS NOT NULL ORDER BY DOCID"));
        while (statement->step()) {
            const QString file = statement->value(1).toString();
            // Skips names already kept in the archive, relative paths and names that are not an
            // existing regular file.
            if (!DocumentStore::isMarked(file) && QFileInfo(file).isAbsolute() && QFileInfo(file).isFile())
                documents.emplace_back(statement->value(0).toLongLong(), file);
        }
    }
    std::vector<Outcome> outcomes;
    if (progress)
        progress->setMaximum(int(documents.size()));
    int position = 0;
    for (const auto& [key, file] : documents) {
        if (!step(progress, position++, file))
            break;
        Outcome outcome{key, file, {}, {}};
        try {
            DocumentStore::storeFile(connection, key, file, user);
            // The document now carries the kept form of the file's own name.
            outcome.to = DocumentStore::markedName(QFileInfo(file).fileName());
        } catch (const DxError& error) {
            outcome.failure = error.message();
        }
        outcomes.push_back(outcome);
    }
    return outcomes;
}

std::vector<Outcome> moveAllOut(SqlConnection& connection, const QString& folder, ProgressSink* progress)
{
    // Keeping is switched off before any file is moved out.
    DocumentStore::setKeepsFiles(connection, false);
    std::vector<Outcome> outcomes;
    const std::vector<DocumentStore::Entry> entries = DocumentStore::entries(connection);
    if (progress)
        progress->setMaximum(int(entries.size()));
    int position = 0;
    for (const DocumentStore::Entry& entry : entries) {
        if (!step(progress, position++, entry.name))
            break;
        // Reported from the kept form of the name, as the document holds it before the move.
        Outcome outcome{entry.key, DocumentStore::markedName(entry.name), {}, {}};
        try {
            outcome.to = targetFor(folder, entry);
            DocumentStore::moveOut(connection, entry.key, outcome.to);
        } catch (const DxError& error) {
            outcome.failure = error.message();
        }
        outcomes.push_back(outcome);
    }
    return outcomes;
}

QString checkOutFolder(const QString& archive)
{
    // The first 16 hex digits of the SHA-256 of the archive path give each archive path its own
    // folder.
    const QByteArray id = QCryptographicHash::hash(archive.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return SpecialFolders::cache() + QStringLiteral("checkout/") + QString::fromLatin1(id) + QLatin1Char('/');
}

std::optional<CheckOut> checkedOut(const QString& folder, qint64 key)
{
    const QString own = WithTrailingSlash(folder) + QString::number(key) + QLatin1Char('/');
    QFile mark(own + kCheckOutMark);
    if (!mark.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = mark.readAll().split('\n');
    // A mark with fewer than two lines, a first line that is not 64 bytes, or an empty name counts
    // as no check-out.
    if (lines.size() < 2 || lines[0].size() != 64 || lines[1].isEmpty())
        return std::nullopt;
    return CheckOut{key, own + QString::fromUtf8(lines[1]), lines[0]};
}

CheckOut checkOut(SqlConnection& connection, qint64 key, const QString& folder)
{
    const std::optional<DocumentStore::Reference> kept = DocumentStore::reference(connection, key);
    if (!kept)
        throw IoError(KeptFilesTr::tr("Die Datei des Dokuments %1 wird nicht im Archiv aufbewahrt.").arg(key));
    // The folder name uses the document's own file name, cleaned, with the key as fallback.
    const QString name = cleanName(
        DocumentStore::ownName(
            connection.scalar(QStringLiteral("SELECT FILENAME FROM DOCUMENT WHERE DOCID = ?"), {key}).toString()),
        key);
    const CheckOut wanted{
        key, WithTrailingSlash(folder) + QString::number(key) + QLatin1Char('/') + name, kept->digest};
    if (const std::optional<CheckOut> earlier = checkedOut(folder, key)) {
        const std::optional<FileFingerprint> there = FileHashes::compute(earlier->path);
        // Edited and not yet checked in: left for the check-in.
        if (there && there->digest != earlier->digest)
            return *earlier;
        // An unedited copy at the expected path that already holds the archive's content is not
        // written again.
        if (there && earlier->digest == kept->digest && earlier->path == wanted.path)
            return *earlier;
        // A copy under an old name is removed, so the sub-folder keeps only the current name.
        if (earlier->path != wanted.path)
            QFile::remove(earlier->path);
    }
    // The mark is written only after the content, so a failed write leaves any earlier mark in
    // place.
    DocumentStore::writeContent(connection, kept->digest, wanted.path);
    writeMark(wanted);
    return wanted;
}

QString fileToRead(SqlConnection& connection, qint64 key, const QString& fileName)
{
    // A name that is not kept is a plain file path and is read as it is.
    if (!DocumentStore::isMarked(fileName))
        return fileName;
    try {
        return checkOut(connection, key, checkOutFolder(connection.path())).path;
    } catch (const DxError&) {
        // Any DxError gives an empty path, which callers must check for.
        return {};
    }
}

CheckInResult checkIn(SqlConnection& connection, const CheckOut& checkOut, const QString& user)
{
    const DocumentStore::CheckIn done
        = DocumentStore::checkIn(connection, checkOut.key, checkOut.path, checkOut.digest, user);
    using Outcome = DocumentStore::CheckIn::Outcome;
    if (done.outcome != Outcome::Conflict) {
        // The mark takes the archive's new digest, so the next checkOut treats this copy as
        // unedited.
        if (done.digest != checkOut.digest)
            writeMark({checkOut.key, checkOut.path, done.digest});
        return {done.outcome == Outcome::Stored ? CheckInResult::Kind::Stored : CheckInResult::Kind::Unchanged, {}, {}};
    }
    // The edited file is kept beside, and the check-out holds the archive's content again.
    const QString copy = MakeUniqueFileName(copyName(checkOut.path, user));
    // The edited file is moved aside before the archive's content is written over it; if the
    // rename fails, the check-out is left untouched.
    if (!QFile::rename(checkOut.path, copy))
        throw IoError(
            KeptFilesTr::tr("Die Datei \"%1\" kann nicht in \"%2\" umbenannt werden.").arg(checkOut.path, copy));
    // The archive's current content and its digest replace the check-out, so it starts again from
    // what was stored.
    DocumentStore::writeContent(connection, done.digest, checkOut.path);
    writeMark({checkOut.key, checkOut.path, done.digest});
    return {CheckInResult::Kind::Refused, done.lastUser, copy};
}

QString copyName(const QString& path, const QString& user)
{
    const QString extension = ExtractFileExt(path);
    return ChangeFileExt(path, QString()) + KeptFilesTr::tr(" (Kopie von %1)").arg(user) + extension;
}

QString refusedText(const QString& name, const CheckInResult& result)
{
    return KeptFilesTr::tr(
        "Die Datei \"%1\" wurde nicht eingecheckt: %2 hat inzwischen eine andere Fassung eingecheckt. Ihre "
        "Änderungen sind in \"%3\" gespeichert.")
        .arg(name, result.lastUser, result.copy);
}
} // namespace KeptFiles

/*
 * Looks on disk for files that may be the lost files of documents. A Search is built from the lost
 * documents: one with a fingerprint is sought by its size, one without by its file name. walk
 * records each matching path once across all folders walked, and candidatesFor narrows these down,
 * by digest read lazily for fingerprinted documents and by name otherwise, leaving out paths in
 * the taken set. neighbourhoodOf suggests a folder to start from.
 */
#include "MovedFiles.h"

#include "archive/DocumentColumns.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/db/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace MovedFiles {

// Every non-null FILENAME is included, whether it names a file on disk or not.
QSet<QString> filesInUse(SqlConnection& connection)
{
    QSet<QString> files;
    auto statement = connection.prepare(QStringLiteral("SELECT FILENAME FROM DOCUMENT WHERE FILENAME IS NOT NULL"));
    while (statement->step())
        files.insert(statement->value(0).toString());
    return files;
}

Search::Search(const std::vector<Lost>& lost, QSet<QString> taken)
    : m_taken(std::move(taken))
{
    // A document with a fingerprint is sought only by size; its name is used only when it has no
    // fingerprint. An empty name is skipped.
    for (const Lost& document : lost) {
        if (document.fingerprint)
            m_sizes.insert(document.fingerprint->stamp.size);
        else if (const QString name = QFileInfo(document.file).fileName(); !name.isEmpty())
            m_names.insert(name);
    }
}

bool Search::walk(const QString& folder, int maxDepth, const std::function<bool()>& goOn)
{
    FolderWalk::Visitor visitor;
    visitor.file = [this](const QString& path, qint64 size) {
        const bool bySize = m_sizes.contains(size);
        QString name;
        // The name is cut out only when some document is sought by name; with no slash, mid(0)
        // keeps the whole path.
        if (!m_names.isEmpty())
            name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const bool byName = !name.isEmpty() && m_names.contains(name);
        // m_seen keeps a path from being recorded twice when several walks cover the same folder.
        if ((!bySize && !byName) || m_seen.contains(path))
            return;
        m_seen.insert(path);
        if (bySize)
            m_bySize.insert(size, path);
        if (byName)
            m_byName.insert(name, path);
    };
    visitor.failed = [this](const QString& failed, const QString& reason) {
        m_failures << QCoreApplication::translate("MovedFiles", "Der Ordner \"%1\" konnte nicht durchsucht werden: %2")
                          .arg(failed, reason);
    };
    visitor.goOn = goOn;
    return FolderWalk::walk(QDir::cleanPath(folder), visitor, maxDepth);
}

// Failed reads are cached too, so a path is read at most once per Search.
std::optional<FileFingerprint> Search::fingerprintOf(const QString& path)
{
    const auto known = m_read.constFind(path);
    if (known != m_read.constEnd())
        return *known;
    const std::optional<FileFingerprint> read = FileHashes::compute(path);
    m_read.insert(path, read);
    return read;
}

std::vector<Candidate> Search::candidatesFor(const Lost& lost)
{
    std::vector<Candidate> found;
    if (lost.fingerprint) {
        const qint64 size = lost.fingerprint->stamp.size;
        for (auto it = m_bySize.constFind(size); it != m_bySize.constEnd() && it.key() == size; ++it) {
            if (m_taken.contains(*it))
                continue;
            // Read as it is now: a file changed since the walk has another size or digest.
            const std::optional<FileFingerprint> read = fingerprintOf(*it);
            if (read && read->digest == lost.fingerprint->digest)
                found.push_back({*it, read});
        }
    } else {
        const QString name = QFileInfo(lost.file).fileName();
        for (auto it = m_byName.constFind(name); it != m_byName.constEnd() && it.key() == name; ++it) {
            if (!m_taken.contains(*it) && QFileInfo(*it).isFile())
                found.push_back({*it, std::nullopt});
        }
    }
    // Sorting by path gives the same order however the walk went.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.path < b.path; });
    return found;
}

// Example: /home/u/docs/a/file.pdf gives /home/u/docs, or /home/u when that is gone. A file
// directly under a root folder gives nothing.
std::optional<QString> neighbourhoodOf(const QString& file)
{
    if (file.isEmpty() || !QDir::isAbsolutePath(file))
        return std::nullopt;
    // The parent of the old folder; where that is gone too, the nearest folder above that is there.
    QString folder = QFileInfo(QFileInfo(QDir::cleanPath(file)).path()).path();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).path();
        // At the top, path() returns the folder itself, which ends the climb.
        if (up == folder)
            return std::nullopt;
        folder = up;
    }
    if (QDir(folder).isRoot())
        return std::nullopt;
    return folder;
}

} // namespace MovedFiles

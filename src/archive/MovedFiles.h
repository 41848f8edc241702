#pragma once

#include "archive/FileHashes.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class SqlConnection;

// Finds the files of documents whose files are missing among the files under some folders: the
// file moved or renamed elsewhere. A document with a stored fingerprint is matched by content:
// first by size from one walk over the folders, then by the digest of the files of that size,
// each read once and always as it is now (a stored digest of another file is never taken for it).
// A document without a fingerprint can only be matched by its file name; such a candidate is
// marked, since its content was never compared. Files a document already points to are never
// candidates.
namespace MovedFiles {

// A document whose file is missing.
struct Lost
{
    qint64 key = 0;
    QString file; // the name the document keeps
    std::optional<FileFingerprint> fingerprint; // the stored one
};

// A file that may be the lost document's.
struct Candidate
{
    QString path;
    // Its fingerprint as it was read for the comparison; none for a match by name only.
    std::optional<FileFingerprint> fingerprint;
    bool byNameOnly() const { return !fingerprint; }
    bool operator==(const Candidate&) const = default;
};

// The files the catalogue's documents point to (their FILENAME values).
QSet<QString> filesInUse(SqlConnection& connection);

class Search
{
public:
    // The lost documents tell what to look for: the sizes of their fingerprints, and the file
    // names of those without one. Files in taken are never candidates.
    Search(const std::vector<Lost>& lost, QSet<QString> taken);

    // Walks the folder and its sub-folders (maxDepth levels below it, no limit when negative) and
    // notes the files of a wanted size or name. A folder that cannot be read is noted among the
    // failures and skipped. Answers false when goOn ended the walk.
    bool walk(const QString& folder, int maxDepth = -1, const std::function<bool()>& goOn = {});

    // The candidates for the document, in the order of their paths: the files of its size whose
    // content has its digest; without a fingerprint, the files of its name. A file that vanished
    // or changed while it was read is none.
    std::vector<Candidate> candidatesFor(const Lost& lost);

    // A file now re-linked to a document: no candidate for the others any more.
    void take(const QString& path) { m_taken.insert(path); }

    // The message for each folder that could not be read, with the reason.
    const QStringList& failures() const { return m_failures; }
    // How many files the walks noted, and how many were read for their digest.
    int filesNoted() const { return int(m_seen.size()); }
    int filesRead() const { return int(m_read.size()); }

private:
    std::optional<FileFingerprint> fingerprintOf(const QString& path);

    QSet<qint64> m_sizes;
    QSet<QString> m_names;
    QSet<QString> m_taken;
    QSet<QString> m_seen; // a file under two of the folders is noted once
    QMultiHash<qint64, QString> m_bySize;
    QMultiHash<QString, QString> m_byName;
    QHash<QString, std::optional<FileFingerprint>> m_read;
    QStringList m_failures;
};

// The folder whose tree is searched for a document's file near where it was: the parent of the
// file's old folder, or its nearest existing ancestor; nothing when that would be the root.
std::optional<QString> neighbourhoodOf(const QString& file);
// How many levels below the neighbourhood's folder are searched.
inline constexpr int kNeighbourhoodDepth = 3;

} // namespace MovedFiles

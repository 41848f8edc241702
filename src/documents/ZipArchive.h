#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// A zip container opened for reading, as office documents and EPUB books are stored. What is read
// from it counts against a budget of uncompressed bytes for the whole container, so that a small
// file that unpacks to gigabytes costs no more than the budget. Raises IoError when the file is no
// readable zip container or an entry is damaged.
class ZipArchive
{
public:
    static constexpr qint64 kDefaultBudget = 64 * 1024 * 1024;

    explicit ZipArchive(const QString& path, qint64 budget = kDefaultBudget);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The names of the entries, in the container's order.
    QStringList entryNames() const;
    bool contains(const QString& name) const;
    // The entry's contents, at most what is left of the budget; an entry that is not there gives
    // nothing.
    QByteArray read(const QString& name);
    // The same handed over in pieces of at most 64 KiB as they are unpacked, so that the entry is
    // never held whole, until take answers false.
    void readPieces(const QString& name, const std::function<bool(QByteArrayView piece)>& take);
    // Whether a read was cut because the budget ran out.
    bool exhausted() const { return m_exhausted; }

private:
    QString m_path;
    void* m_zip = nullptr; // zip_t
    qint64 m_budget;
    bool m_exhausted = false;
};

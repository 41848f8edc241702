#include "ArchiveCopy.h"

#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTokenizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString bracketName(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

void removeArchiveFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Gives the finished copy the target's name, unless a file took that name meanwhile.
void putInPlace(const QString& written, const QString& target)
{
    const QByteArray from = QFile::encodeName(written);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        int error = errno;
        if (error == EINVAL || error == ENOSYS) {
            // A file system without the exclusive rename: a second name, then the first one goes.
            error = ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
            if (error == 0)
                ::unlink(from.constData());
        }
        if (error != 0)
            throw IoError(QCoreApplication::translate(
                "ArchiveCopy", "Die Kopie \"%1\" kann nicht nach \"%2\" umbenannt werden: %3")
                              .arg(written, target, QString::fromLocal8Bit(std::strerror(error))));
    }
    // The new name is on the disk before the command reports success.
    const int folder
        = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

qint64 copyRows(SqlConnection& source, SqlConnection& target, const TableSchema& schema)
{
    QStringList names;
    for (const ColumnInfo& column : schema.columns)
        names << quoteSqlName(column.name);
    const QString row
        = QLatin1Char('(') + QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const auto insert = [&](int rows) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(
                quoteSqlName(schema.name), names.join(QLatin1Char(',')), QStringList(rows, row).join(QLatin1Char(',')));
    };
    // On a server each statement is a round trip: the rows go many to a statement there.
    const int perStatement = target.isServer() ? std::clamp(30000 / std::max(1, int(names.size())), 1, 1000) : 1;
    const QString block = insert(perStatement);
    auto rows = source.prepare(QStringLiteral("SELECT * FROM ") + bracketName(schema.name));
    qint64 count = 0;
    int pending = 0;
    QVariantList values;
    while (rows->step()) {
        for (int i = 0; i < rows->columnCount(); ++i)
            values << rows->value(i);
        ++count;
        if (++pending == perStatement) {
            target.executeNative(block, values);
            values.clear();
            pending = 0;
        }
    }
    if (pending > 0)
        target.executeNative(insert(pending), values);
    return count;
}
} // namespace

namespace ArchiveCopy {

QString CreateStatementOf(SqlConnection& source, const QString& table)
{
    const TableSchema& schema = source.tableSchema(table);
    QStringList items;
    for (const ColumnInfo& column : schema.columns)
        items << bracketName(column.name) + QLatin1Char(' ') + column.declaredType
                + (column.notNull ? QStringLiteral(" NOT NULL") : QString());
    if (!schema.keyColumns.isEmpty()) {
        QStringList keys;
        for (const QString& key : schema.keyColumns)
            keys << bracketName(key);
        items << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QLatin1Char(',')));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(bracketName(schema.name), items.join(QLatin1Char(',')));
}

QString TemporaryCopyName(const QString& target)
{
    return target + QStringLiteral(".kopie.tmp");
}

Result CopyArchive(const QString& source, const QString& target, const QString& emptyTemplate, int busyTimeout)
{
    const bool fileTarget = !SqlConnection::isServerAddress(target);
    if (fileTarget && QFileInfo::exists(target))
        throw DbError(QStringLiteral("Die Datei \"%1\" ist bereits vorhanden.").arg(target));
    if (!SqlConnection::isServerAddress(source) && !QFileInfo(source).isFile())
        throw DbError(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(source));
    if (source == target)
        throw DbError(QCoreApplication::translate("ArchiveCopy", "Quelle und Ziel sind dasselbe Archiv."));

    SqlConnection from;
    from.setBusyTimeout(busyTimeout);
    from.open(source);
    if (!from.hasTable(QStringLiteral("DOCUMENT")))
        throw DbError(QStringLiteral("Das Archiv \"%1\" enthält keine Dokumenttabelle.").arg(source));

    // A file archive is written under a name of its own beside the target and takes the target's
    // name only when it is whole: a run that is killed leaves no half archive under that name, and
    // the next run removes what it left.
    const QString written = fileTarget ? TemporaryCopyName(target) : target;
    if (fileTarget) {
        removeArchiveFiles(written);
        if (QFileInfo::exists(written) || QFileInfo(written).isSymLink())
            throw IoError(QCoreApplication::translate("ArchiveCopy", "Die Datei \"%1\" kann nicht gelöscht werden.")
                              .arg(written));
    }
    SqlConnection to;
    to.setBusyTimeout(busyTimeout);
    bool made = false;
    try {
        if (fileTarget && QFileInfo::exists(emptyTemplate)) {
            if (!QFile::copy(emptyTemplate, written))
                throw IoError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(written));
            made = true;
            QFile::setPermissions(written, QFile::permissions(written) | QFileDevice::WriteOwner);
            to.open(written);
        } else {
            made = fileTarget;
            to.create(written);
        }
        Result result;
        // Everything in one transaction: the archive is there whole or not at all. The source
        // is read as it was when the copy started.
        SqlTransaction reading(from, false);
        SqlTransaction writing(to);
        for (const QString& table : from.tableNames()) {
            if (to.hasTable(table))
                throw DbError(QStringLiteral("Das Ziel enthält die Tabelle \"%1\" bereits.").arg(table));
            to.execute(CreateStatementOf(from, table));
            result.rows += copyRows(from, to, from.tableSchema(table));
            ++result.tables;
        }
        writing.commit();
        reading.commit();
        if (fileTarget) {
            // Everything in the one file before it is renamed: the log is written into it and
            // removed (the next opening starts a log again).
            if (to.scalar(QStringLiteral("PRAGMA journal_mode=DELETE"))
                    .toString()
                    .compare(QLatin1String("delete"), Qt::CaseInsensitive)
                != 0)
                throw DbError(
                    QCoreApplication::translate("ArchiveCopy", "Die Kopie \"%1\" kann nicht abgeschlossen werden.")
                        .arg(written));
            to.close();
            putInPlace(written, target);
        }
        return result;
    } catch (...) {
        to.close();
        if (made)
            removeArchiveFiles(written);
        throw;
    }
}

} // namespace ArchiveCopy

#include "ArchiveCopy.h"

#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlTokenizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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

qint64 copyRows(SqlConnection& source, SqlConnection& target, const TableSchema& schema)
{
    QStringList names;
    QStringList marks;
    for (const ColumnInfo& column : schema.columns) {
        names << quoteSqlName(column.name);
        marks << QStringLiteral("?");
    }
    const QString insert
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
              .arg(quoteSqlName(schema.name), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    auto rows = source.prepare(QStringLiteral("SELECT * FROM ") + bracketName(schema.name));
    qint64 count = 0;
    QVariantList values;
    while (rows->step()) {
        values.clear();
        for (int i = 0; i < rows->columnCount(); ++i)
            values << rows->value(i);
        target.executeNative(insert, values);
        ++count;
    }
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

    SqlConnection to;
    to.setBusyTimeout(busyTimeout);
    bool made = false;
    try {
        if (fileTarget && QFileInfo::exists(emptyTemplate)) {
            if (!QFile::copy(emptyTemplate, target))
                throw IoError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(target));
            made = true;
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            to.open(target);
        } else {
            to.create(target);
            made = fileTarget;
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
        return result;
    } catch (...) {
        to.close();
        if (made)
            removeArchiveFiles(target);
        throw;
    }
}

} // namespace ArchiveCopy

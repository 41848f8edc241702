#pragma once

#include <QString>

class SqlConnection;

// Moves an archive between a file and a server: a new archive at target (a path or a
// "postgresql://" address) with every table of source, the full-text index included, its
// columns' declared types and keys, and every row. The target must not hold an archive yet; when
// the copy fails nothing of it is left (the file is removed, the server's tables are not made).
namespace ArchiveCopy {

struct Result
{
    int tables = 0;
    qint64 rows = 0;
};

// emptyTemplate: the empty archive file a new file archive starts from (its header marks it as
// an archive); an SQLite file of its own when it is missing. A file archive is written as
// TemporaryCopyName(target) and renamed to target when it is complete.
Result CopyArchive(const QString& source, const QString& target, const QString& emptyTemplate, int busyTimeout);

// The name beside the target under which a file archive is copied; removed by the next copy to
// that target when a run left it.
QString TemporaryCopyName(const QString& target);

// The CREATE TABLE statement of the archive's dialect that makes a table like that of source.
QString CreateStatementOf(SqlConnection& source, const QString& table);

} // namespace ArchiveCopy

/*
 * Keeps one recognised text per content digest in the DOCOCR table. ensureTable creates the table
 * once, and find and store first check through hasTable that the connection is open and knows the
 * table, so on an archive without it they read and keep nothing.
 */
#include "archive/RecognisedTexts.h"

#include "platform/db/SqlConnection.h"

#include <QStringList>

namespace RecognisedTexts {
namespace {
const QString kTableName = QLatin1String(kTable);
}

bool hasTable(SqlConnection& connection)
{
    return connection.isConnected() && connection.hasKnownTable(kTableName);
}

void ensureTable(SqlConnection& connection)
{
    if (hasTable(connection))
        return;
    connection.execute(QStringList{QStringLiteral("CREATE TABLE ") + kTableName, QStringLiteral("("),
        QStringLiteral("DIGEST TEXT(64) NOT NULL,"), QStringLiteral("OCRTEXT LONGTEXT,"),
        QStringLiteral("PRIMARY KEY (DIGEST)"), QStringLiteral(")")});
}

std::optional<QString> find(SqlConnection& connection, const QByteArray& digest)
{
    if (digest.isEmpty() || !hasTable(connection))
        return std::nullopt;
    auto statement = connection.prepare(QStringLiteral("SELECT OCRTEXT FROM DOCOCR WHERE DIGEST = ?"));
    statement->bind(1, QString::fromLatin1(digest));
    if (!statement->step())
        return std::nullopt;
    return statement->value(0).toString();
}

// A text is replaced by deleting the digest's row and then inserting the new one, so the primary
// key on DIGEST never meets a second row for the same content; an empty digest keeps nothing.
void store(SqlConnection& connection, const QByteArray& digest, const QString& text)
{
    if (digest.isEmpty() || !hasTable(connection))
        return;
    connection.execute(QStringLiteral("DELETE FROM DOCOCR WHERE DIGEST = ?"), {QString::fromLatin1(digest)});
    connection.execute(
        QStringLiteral("INSERT INTO DOCOCR (DIGEST, OCRTEXT) VALUES (?, ?)"), {QString::fromLatin1(digest), text});
}
} // namespace RecognisedTexts

#include "archive/DocumentTexts.h"

#include "archive/FileHashes.h"
#include "archive/RecognisedTexts.h"
#include "platform/db/SqlConnection.h"

#include <QStringList>

#include <zlib.h>

#include <algorithm>

namespace DocumentTexts {
namespace {
const QString kTableName = QLatin1String(kTable);
// zlib's level 3: text packs to about a third, at several times the speed of its default level.
constexpr int kPackLevel = 3;
// Keys per statement when texts are read together.
constexpr size_t kKeysPerStatement = 500;

// The file's text and the text recognised in its pictures, one after the other.
QByteArray joined(const QByteArray& packed, const QVariant& recognised, qsizetype limit)
{
    QByteArray text = unpack(packed, limit);
    if (limit >= 0 && text.size() >= limit)
        return text;
    const QByteArray pictures = recognised.toString().toUtf8();
    if (!pictures.isEmpty()) {
        if (!text.isEmpty())
            text += "\n\n";
        text += pictures;
    }
    return text;
}

// The statement that reads kept texts with the recognised text of the same content, for the
// condition on T.DOCID.
QString selectTexts(SqlConnection& connection, const QString& condition)
{
    if (RecognisedTexts::hasTable(connection))
        return QStringLiteral("SELECT T.DOCID, T.PACKEDTEXT, O.OCRTEXT FROM DOCTEXT T LEFT JOIN DOCOCR O ON O.DIGEST "
                              "= T.DIGEST WHERE ")
            + condition;
    return QStringLiteral("SELECT T.DOCID, T.PACKEDTEXT, NULL FROM DOCTEXT T WHERE ") + condition;
}
} // namespace

bool hasTable(SqlConnection& connection)
{
    return connection.isConnected() && connection.hasTable(kTableName);
}

void ensureTable(SqlConnection& connection)
{
    if (hasTable(connection))
        return;
    connection.execute(QStringList{QStringLiteral("CREATE TABLE ") + kTableName, QStringLiteral("("),
        QStringLiteral("DOCID INTEGER NOT NULL,"), QStringLiteral("DIGEST TEXT(64),"),
        QStringLiteral("PACKEDTEXT IMAGE,"), QStringLiteral("PRIMARY KEY (DOCID)"), QStringLiteral(")")});
}

QByteArray pack(const QString& text)
{
    return qCompress(text.toUtf8(), kPackLevel);
}

QByteArray unpack(const QByteArray& packed, qsizetype limit)
{
    if (packed.size() <= 4)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(packed.constData());
    const qsizetype length = qsizetype((quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16)
        | (quint32(bytes[2]) << 8) | quint32(bytes[3]));
    // A part is read only as far as it is wanted, so that a long text costs no more than a short one.
    const qsizetype wanted = limit < 0 ? length : std::min(length, limit + 4);
    QByteArray text(wanted, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = const_cast<Bytef*>(bytes + 4);
    stream.avail_in = uInt(packed.size() - 4);
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = uInt(wanted);
    const int result = inflate(&stream, Z_FINISH);
    const qsizetype produced = qsizetype(stream.total_out);
    inflateEnd(&stream);
    text.truncate(result == Z_STREAM_END || result == Z_BUF_ERROR || result == Z_OK ? produced : 0);
    if (limit >= 0 && text.size() > limit) {
        // Cut after the character that holds the limit's byte.
        qsizetype end = limit;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        text.truncate(end);
    }
    return text;
}

void store(SqlConnection& connection, qint64 key, const QByteArray& packed)
{
    if (!hasTable(connection))
        return;
    connection.execute(QStringLiteral("DELETE FROM DOCTEXT WHERE DOCID = ?"), {key});
    if (FileHashes::hasTable(connection))
        connection.execute(QStringLiteral("INSERT INTO DOCTEXT (DOCID, DIGEST, PACKEDTEXT) VALUES (?, (SELECT "
                                          "DIGEST FROM DOCFILEHASH WHERE DOCID = ?), ?)"),
            {key, key, packed});
    else
        connection.execute(QStringLiteral("INSERT INTO DOCTEXT (DOCID, PACKEDTEXT) VALUES (?, ?)"), {key, packed});
}

void remove(SqlConnection& connection, qint64 key)
{
    if (hasTable(connection))
        connection.execute(QStringLiteral("DELETE FROM DOCTEXT WHERE DOCID = ?"), {key});
}

void removeAll(SqlConnection& connection)
{
    if (hasTable(connection))
        connection.execute(QStringLiteral("DELETE FROM DOCTEXT"));
}

std::optional<QByteArray> find(SqlConnection& connection, qint64 key)
{
    if (!hasTable(connection))
        return std::nullopt;
    auto statement = connection.prepare(selectTexts(connection, QStringLiteral("T.DOCID = ?")));
    statement->bind(1, key);
    if (!statement->step())
        return std::nullopt;
    return joined(statement->value(1).toByteArray(), statement->value(2), -1);
}

std::unordered_map<qint64, QByteArray> findAll(SqlConnection& connection, const std::vector<qint64>& keys, qsizetype limit)
{
    std::unordered_map<qint64, QByteArray> texts;
    if (keys.empty() || !hasTable(connection))
        return texts;
    for (size_t first = 0; first < keys.size(); first += kKeysPerStatement) {
        const size_t end = std::min(keys.size(), first + kKeysPerStatement);
        QString list;
        for (size_t i = first; i < end; ++i) {
            if (i > first)
                list += QLatin1Char(',');
            list += QString::number(keys[i]);
        }
        auto statement = connection.prepare(selectTexts(connection, QStringLiteral("T.DOCID IN (%1)").arg(list)));
        while (statement->step())
            texts.emplace(statement->value(0).toLongLong(),
                joined(statement->value(1).toByteArray(), statement->value(2), limit));
    }
    return texts;
}
} // namespace DocumentTexts

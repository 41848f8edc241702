#include "archive/DocumentTexts.h"

#include "archive/FileHashes.h"
#include "archive/RecognisedTexts.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlValueStart.h"

#include <QStringList>

#include <zlib.h>

#include <algorithm>

namespace DocumentTexts {
namespace {
const QString kTableName = QLatin1String(kTable);
// zlib's level 3: text packs to about a third, at several times the speed of its default level.
constexpr int kPackLevel = 3;

// Unpacks with one zlib stream for many texts. The zlib header is passed over and the checksum at
// the end not computed (the deflate data alone is read, raw), which saves a good part of the work.
class Unpacker
{
public:
    Unpacker() { m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK; }
    ~Unpacker()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    Unpacker(const Unpacker&) = delete;
    Unpacker& operator=(const Unpacker&) = delete;

    QByteArray unpack(const QByteArray& packed, qsizetype limit)
    {
        // Four bytes of the length, big-endian, then the zlib header of two bytes.
        if (!m_ready || packed.size() <= 6)
            return {};
        const auto* bytes = reinterpret_cast<const unsigned char*>(packed.constData());
        const qsizetype length = qsizetype(
            (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]));
        // A part is read only as far as it is wanted, so that a long text costs no more than a short one.
        const qsizetype wanted = limit < 0 ? length : std::min(length, limit + 4);
        QByteArray text(wanted, Qt::Uninitialized);
        inflateReset(&m_stream);
        m_stream.next_in = const_cast<Bytef*>(bytes + 6);
        m_stream.avail_in = uInt(packed.size() - 6);
        m_stream.next_out = reinterpret_cast<Bytef*>(text.data());
        m_stream.avail_out = uInt(wanted);
        const int result = inflate(&m_stream, Z_FINISH);
        const bool read = result == Z_STREAM_END || result == Z_BUF_ERROR || result == Z_OK;
        text.truncate(read ? qsizetype(m_stream.total_out) : 0);
        if (limit >= 0 && text.size() > limit) {
            // Cut after the character that holds the limit's byte.
            qsizetype end = limit;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            text.truncate(end);
        }
        return text;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

// The file's text and the text recognised in its pictures, one after the other.
QByteArray joined(Unpacker& unpacker, const QByteArray& packed, const QVariant& recognised, qsizetype limit)
{
    QByteArray text = unpacker.unpack(packed, limit);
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

// The statement that reads a document's kept text with the text recognised in the pictures of the
// same content.
QString selectText(SqlConnection& connection)
{
    if (RecognisedTexts::hasTable(connection))
        return QStringLiteral("SELECT T.PACKEDTEXT, O.OCRTEXT FROM DOCTEXT T LEFT JOIN DOCOCR O ON O.DIGEST = "
                              "T.DIGEST WHERE T.DOCID = ?");
    return QStringLiteral("SELECT T.PACKEDTEXT, NULL FROM DOCTEXT T WHERE T.DOCID = ?");
}
} // namespace

bool hasTable(SqlConnection& connection)
{
    return connection.isConnected() && connection.hasKnownTable(kTableName);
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
    return Unpacker().unpack(packed, limit);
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
    auto statement = connection.prepare(selectText(connection));
    statement->bind(1, key);
    if (!statement->step())
        return std::nullopt;
    Unpacker unpacker;
    return joined(unpacker, statement->value(0).toByteArray(), statement->value(1), -1);
}

std::unordered_map<qint64, QByteArray> findAll(
    SqlConnection& connection, const std::vector<qint64>& keys, qsizetype limit)
{
    std::unordered_map<qint64, QByteArray> texts;
    if (keys.empty() || !hasTable(connection))
        return texts;
    // One statement, run for each key: no list of keys to translate into the engine's dialect.
    auto statement = connection.prepare(selectText(connection));
    Unpacker unpacker;
    // Of a long text only the start is read from the file, as far as the limit needs: packed text
    // grows by at most 5 bytes per 64 KiB against the text itself (and the 6 bytes in front).
    const bool byStart = limit >= 0 && IsRowNumberKey(connection, kTable, "DOCID");
    const qsizetype startBytes = 6 + limit + 5 * (limit / 65535 + 1) + 64;
    for (const qint64 key : keys) {
        qint64 packedBytes = 0;
        if (const std::optional<QByteArray> start
            = byStart ? ReadValueStart(connection, kTable, "PACKEDTEXT", key, startBytes, packedBytes) : std::nullopt;
            start && packedBytes > start->size()) {
            // Longer than the start read, the text reaches the limit: the recognised text after it is not needed.
            texts.emplace(key, unpacker.unpack(*start, limit));
            continue;
        }
        statement->reset();
        statement->bind(1, key);
        if (statement->step())
            texts.emplace(key, joined(unpacker, statement->value(0).toByteArray(), statement->value(1), limit));
    }
    return texts;
}
} // namespace DocumentTexts

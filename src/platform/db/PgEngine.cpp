/*
 * Runs archive statements on a PostgreSQL server through libpq, which is loaded at first use.
 * PgEngine keeps a main connection for statements and transactions. While large results are read,
 * a second reading connection keeps a read-only transaction holding named cursors; PgCursor pulls
 * rows from either connection, and finishPortals drains every open cursor before a schema change.
 * Statements pass through PgDialect, are prepared and cached by their text, and run with text
 * parameters. Failures are mapped to the file engine's codes and messages with the help of
 * dxcatalog, and inside a transaction each writing statement runs between savepoints, so its
 * failure leaves the transaction usable.
 */
#include "PgEngine.h"

#include "platform/ArchiveAddress.h"
#include "platform/Errors.h"
#include "platform/LoadedLibrary.h"
#include "platform/db/JetDialect.h"
#include "platform/db/SqlTokenizer.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimeZone>

#include <deque>
#include <utility>

#include <libpq-fe.h>

namespace {
// The archive's write lock: the advisory lock every writing transaction takes first, so that
// writers wait for each other as they do on the archive file.
constexpr qint64 kWriteLock = 0x4458415243;
constexpr int kBusyCode = 5; // the code the file engine gives a lock held elsewhere
constexpr int kLockAttemptMilliseconds = 250; // one attempt of a retry policy
// The codes fail hands to DbError, chosen from the server's SQLSTATE: 23514 and class 22 give
// kConstraintCheck, 23502 gives kConstraintNotNull and 23505 gives kConstraintUnique.
constexpr int kConstraintCheck = 275;
constexpr int kConstraintNotNull = 1299;
constexpr int kConstraintUnique = 2067;
// Given when the main or the reading connection is gone; ensureConnected and commit also use it
// for a transaction that ended with its connection.
constexpr int kConnectionLost = 10;
constexpr int kOtherFailure = 1;
constexpr int kReadOnly = 8; // the file engine's code for an archive that may not be changed

// The server's type OIDs for the built-in types that convert and valueRef treat as numbers or
// bytes; every other type is read as UTF-8 text.
enum TypeOid : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    NumericOid = 1700,
};

// libpq, opened when a server archive is first used (see LoadedLibrary).
class LibPq
{
public:
    // Raises DbError when the library or one of its functions cannot be loaded.
    static const LibPq& get()
    {
        // Built once on the first call. A load problem stays recorded in m_library, so every later
        // call throws again with the same reason.
        static const LibPq library;
        if (!library.m_library.problem().isEmpty())
            throw DbError(QCoreApplication::translate(
                "PgEngine", "Die PostgreSQL-Bibliothek \"%1\" kann nicht geladen werden (%2).")
                              .arg(QString::fromLatin1(kFileName), library.m_library.problem()));
        return library;
    }

    // Function pointers resolved by name from the loaded library; decltype gives each the exact
    // type of its libpq declaration.
    decltype(&::PQbackendPID) PQbackendPID = nullptr;
    decltype(&::PQclear) PQclear = nullptr;
    decltype(&::PQcmdStatus) PQcmdStatus = nullptr;
    decltype(&::PQcmdTuples) PQcmdTuples = nullptr;
    decltype(&::PQconnectdbParams) PQconnectdbParams = nullptr;
    decltype(&::PQconnectionNeedsPassword) PQconnectionNeedsPassword = nullptr;
    decltype(&::PQconninfoFree) PQconninfoFree = nullptr;
    decltype(&::PQconninfoParse) PQconninfoParse = nullptr;
    decltype(&::PQconsumeInput) PQconsumeInput = nullptr;
    decltype(&::PQdb) PQdb = nullptr;
    decltype(&::PQdescribePrepared) PQdescribePrepared = nullptr;
    decltype(&::PQerrorMessage) PQerrorMessage = nullptr;
    decltype(&::PQexec) PQexec = nullptr;
    decltype(&::PQexecParams) PQexecParams = nullptr;
    decltype(&::PQexecPrepared) PQexecPrepared = nullptr;
    decltype(&::PQsendQueryParams) PQsendQueryParams = nullptr;
    decltype(&::PQsendQueryPrepared) PQsendQueryPrepared = nullptr;
    decltype(&::PQgetResult) PQgetResult = nullptr;
    // Pipelines (libpq 14 and later; null before).
    decltype(&::PQenterPipelineMode) PQenterPipelineMode = nullptr;
    decltype(&::PQexitPipelineMode) PQexitPipelineMode = nullptr;
    decltype(&::PQpipelineSync) PQpipelineSync = nullptr;
    decltype(&::PQfinish) PQfinish = nullptr;
    decltype(&::PQfname) PQfname = nullptr;
    decltype(&::PQfreemem) PQfreemem = nullptr;
    decltype(&::PQftable) PQftable = nullptr;
    decltype(&::PQftablecol) PQftablecol = nullptr;
    decltype(&::PQftype) PQftype = nullptr;
    decltype(&::PQgetisnull) PQgetisnull = nullptr;
    decltype(&::PQgetlength) PQgetlength = nullptr;
    decltype(&::PQgetvalue) PQgetvalue = nullptr;
    decltype(&::PQhost) PQhost = nullptr;
    decltype(&::PQnfields) PQnfields = nullptr;
    decltype(&::PQnotifies) PQnotifies = nullptr;
    decltype(&::PQntuples) PQntuples = nullptr;
    decltype(&::PQparameterStatus) PQparameterStatus = nullptr;
    decltype(&::PQport) PQport = nullptr;
    decltype(&::PQprepare) PQprepare = nullptr;
    decltype(&::PQreset) PQreset = nullptr;
    decltype(&::PQresultErrorField) PQresultErrorField = nullptr;
    decltype(&::PQresultErrorMessage) PQresultErrorMessage = nullptr;
    decltype(&::PQresultStatus) PQresultStatus = nullptr;
    decltype(&::PQstatus) PQstatus = nullptr;
    decltype(&::PQuser) PQuser = nullptr;

private:
    static constexpr const char* kFileName = DOXAREL_LIBPQ_FILE;

    LibPq()
        : m_library(kFileName)
    {
        m_library.resolve(PQbackendPID, "PQbackendPID");
        m_library.resolve(PQclear, "PQclear");
        m_library.resolve(PQcmdStatus, "PQcmdStatus");
        m_library.resolve(PQcmdTuples, "PQcmdTuples");
        m_library.resolve(PQconnectdbParams, "PQconnectdbParams");
        m_library.resolve(PQconnectionNeedsPassword, "PQconnectionNeedsPassword");
        m_library.resolve(PQconninfoFree, "PQconninfoFree");
        m_library.resolve(PQconninfoParse, "PQconninfoParse");
        m_library.resolve(PQconsumeInput, "PQconsumeInput");
        m_library.resolve(PQdb, "PQdb");
        m_library.resolve(PQdescribePrepared, "PQdescribePrepared");
        m_library.resolve(PQerrorMessage, "PQerrorMessage");
        m_library.resolve(PQexec, "PQexec");
        m_library.resolve(PQexecParams, "PQexecParams");
        m_library.resolve(PQexecPrepared, "PQexecPrepared");
        m_library.resolve(PQsendQueryParams, "PQsendQueryParams");
        m_library.resolve(PQsendQueryPrepared, "PQsendQueryPrepared");
        m_library.resolve(PQgetResult, "PQgetResult");
        // Only the pipeline functions are optional; run checks PQenterPipelineMode for null and
        // otherwise sends savepoint, statement and release one by one.
        m_library.resolveOptional(PQenterPipelineMode, "PQenterPipelineMode");
        m_library.resolveOptional(PQexitPipelineMode, "PQexitPipelineMode");
        m_library.resolveOptional(PQpipelineSync, "PQpipelineSync");
        m_library.resolve(PQfinish, "PQfinish");
        m_library.resolve(PQfname, "PQfname");
        m_library.resolve(PQfreemem, "PQfreemem");
        m_library.resolve(PQftable, "PQftable");
        m_library.resolve(PQftablecol, "PQftablecol");
        m_library.resolve(PQftype, "PQftype");
        m_library.resolve(PQgetisnull, "PQgetisnull");
        m_library.resolve(PQgetlength, "PQgetlength");
        m_library.resolve(PQgetvalue, "PQgetvalue");
        m_library.resolve(PQhost, "PQhost");
        m_library.resolve(PQnfields, "PQnfields");
        m_library.resolve(PQnotifies, "PQnotifies");
        m_library.resolve(PQntuples, "PQntuples");
        m_library.resolve(PQparameterStatus, "PQparameterStatus");
        m_library.resolve(PQport, "PQport");
        m_library.resolve(PQprepare, "PQprepare");
        m_library.resolve(PQreset, "PQreset");
        m_library.resolve(PQresultErrorField, "PQresultErrorField");
        m_library.resolve(PQresultErrorMessage, "PQresultErrorMessage");
        m_library.resolve(PQresultStatus, "PQresultStatus");
        m_library.resolve(PQstatus, "PQstatus");
        m_library.resolve(PQuser, "PQuser");
    }

    LoadedLibrary m_library;
};

// Every use of libpq goes through here, so the first call anywhere loads the library, and any call
// may throw DbError when it could not be loaded.
const LibPq& libpq()
{
    return LibPq::get();
}

// Declared ahead for readerFailed and translateFailure; the definition follows further down.
QString spelledAsWritten(QString message, const QString& sql);

// Clears its result when leaving scope, also when fail throws, so the failure paths free the
// failed result this way.
struct ResultGuard
{
    PGresult* result;
    ~ResultGuard() { libpq().PQclear(result); }
};

// Some libpq calls answer null; null becomes an empty string.
QString utf8(const char* text)
{
    return QString::fromUtf8(text ? text : "");
}

// Command and row results count as success; PGRES_PIPELINE_ABORTED, PGRES_PIPELINE_SYNC, an empty
// query and every error status do not.
bool succeeded(PGresult* result)
{
    const ExecStatusType status = libpq().PQresultStatus(result);
    return result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}

QString lostConnectionText(const QString& detail)
{
    return QCoreApplication::translate("PgEngine",
        "Die Verbindung zum Archivserver ist unterbrochen (%1). Bitte versuchen Sie es erneut, "
        "sobald der Server wieder erreichbar ist.")
        .arg(detail.trimmed());
}

// Goes through SqlConnection::failureText with the file engine's busy code, so callers see the
// same text as for a locked archive file.
QString lockedText()
{
    return SqlConnection::failureText(kBusyCode, QStringLiteral("database is locked"));
}

// A numeric text without a point, an exponent, NaN or Infinity is read as an integer, so "12.0"
// still counts as a float.
bool isIntegral(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (text[i] == '.' || text[i] == 'e' || text[i] == 'E' || text[i] == 'N' || text[i] == 'I')
            return false;
    return true;
}

// Turns a value in the server's text output into a QVariant: booleans to 0 or 1, integers to
// qint64, floats to double, numeric to an integer or a double by its text, bytea from hex. A
// numeric "42" gives 42 as qint64 and "4.2" the double 4.2.
QVariant convert(Oid type, const char* text, int length)
{
    switch (type) {
    case BoolOid: return QVariant(qint64(text[0] == 't' ? 1 : 0));
    case Int2Oid:
    case Int4Oid:
    case Int8Oid:
    // fromRawData wraps the buffer without copying; the temporary lives only within this
    // expression.
    case OidOid: return QVariant(QByteArray::fromRawData(text, length).toLongLong());
    case Float4Oid:
    case Float8Oid: return QVariant(QByteArray::fromRawData(text, length).toDouble());
    case NumericOid:
        if (isIntegral(text, length))
            return QVariant(QByteArray::fromRawData(text, length).toLongLong());
        return QVariant(QByteArray::fromRawData(text, length).toDouble());
    case ByteaOid:
        // bytea_output = 'hex', set by configure, writes \x followed by hex digits; text without
        // that prefix is taken as raw bytes.
        if (length >= 2 && text[0] == '\\' && text[1] == 'x')
            return QVariant(QByteArray::fromHex(QByteArray::fromRawData(text + 2, length - 2)));
        return QVariant(QByteArray(text, length));
    default: return QVariant(QString::fromUtf8(text, length));
    }
}

// The declared type of a column the catalogue does not know (a table made outside the program).
QString declaredTypeOf(const QString& serverType)
{
    if (serverType == QLatin1String("bigint") || serverType == QLatin1String("integer"))
        return QStringLiteral("INTEGER");
    if (serverType == QLatin1String("smallint"))
        return QStringLiteral("SMALLINT");
    if (serverType == QLatin1String("double precision") || serverType == QLatin1String("real")
        || serverType.startsWith(QLatin1String("numeric")))
        return QStringLiteral("FLOAT");
    if (serverType == QLatin1String("text"))
        return QStringLiteral("LONGTEXT");
    if (serverType == QLatin1String("bytea"))
        return QStringLiteral("IMAGE");
    // format_type writes "character varying(30)"; mid(17) keeps "(30)", giving TEXT(30).
    if (serverType.startsWith(QLatin1String("character varying(")))
        return QStringLiteral("TEXT") + serverType.mid(17);
    // Any other server type is given upper case as it is.
    return serverType.toUpper();
}

} // namespace

// A statement's parameters as libpq takes them: text, or bytes in binary form.
class PgParameterTexts
{
public:
    // Encodes each parameter once and keeps its bytes in m_texts, since libpq reads them through
    // the pointer array; the object must outlive the call it is passed to. Null values, and
    // positions beyond the list, stay null pointers, which libpq sends as SQL NULL.
    PgParameterTexts(int count, const QVariantList& parameters)
        : m_texts(size_t(count))
        , m_values(size_t(count), nullptr)
        , m_lengths(size_t(count), 0)
        , m_formats(size_t(count), 0)
    {
        for (int i = 0; i < count && i < parameters.size(); ++i) {
            const QVariant& value = parameters[i];
            if (value.isNull())
                continue;
            QByteArray& text = m_texts[size_t(i)];
            switch (value.typeId()) {
            // Booleans go as 1 and 0, and doubles with 17 significant digits, enough to read back
            // the same double. Byte arrays go in binary format (1); everything else goes as UTF-8
            // text.
            case QMetaType::Bool: text = value.toBool() ? "1" : "0"; break;
            case QMetaType::Double:
            case QMetaType::Float: text = QByteArray::number(value.toDouble(), 'g', 17); break;
            case QMetaType::QByteArray:
                text = value.toByteArray();
                m_formats[size_t(i)] = 1;
                break;
            default: text = value.toString().toUtf8();
            }
            m_values[size_t(i)] = text.constData();
            m_lengths[size_t(i)] = int(text.size());
        }
    }
    // Parallel arrays of count entries, laid out as PQexecParams and PQexecPrepared take them.
    int count() const { return int(m_values.size()); }
    const char* const* values() const { return m_values.data(); }
    const int* lengths() const { return m_lengths.data(); }
    const int* formats() const { return m_formats.data(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<const char*> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
};

namespace {

// Holds a reference to its engine and a shared pointer from engine.self(). The engine's destructor
// sets that pointer to null, after which the cursor no longer asks the engine to close its server
// cursor.
class PgCursor : public SqlCursor
{
public:
    // The rows of a large result come through a cursor of the engine's reading connection, in
    // pieces that grow from the first rows on; the others are read whole when first stepped.
    PgCursor(PgEngine& engine, PgEngine::Prepared statement, bool largeResult = false)
        : m_engine(engine)
        , m_statement(std::move(statement))
        , m_largeResult(largeResult)
        , m_engineAlive(engine.self())
    {
    }
    // Closes the server cursor first, so that the reading connection can commit, then frees every
    // result the cursor still owns.
    ~PgCursor() override
    {
        closePortal();
        clearResults();
        libpq().PQclear(m_description);
    }

    // The first step runs the statement; later steps move within the current result and, at its
    // end, on to the next piece. At the true end m_row is left one past the last row, so current()
    // is false and values read as null.
    bool step() override
    {
        if (!m_result)
            start();
        for (;;) {
            if (m_row + 1 < libpq().PQntuples(m_result)) {
                ++m_row;
                m_blobs.clear();
                return true;
            }
            if (!nextPiece()) {
                m_row = libpq().PQntuples(m_result);
                return false;
            }
        }
    }

    // Drops results and bound values, so the next step runs the statement again with parameters
    // bound afresh.
    void reset() override
    {
        closePortal();
        clearResults();
        m_parameters.clear();
        m_row = -1;
    }

    // Indexes start at 1. The list grows as needed and gaps stay null, which the parameter texts
    // send as NULL.
    void bind(int index, const QVariant& value) override
    {
        if (index < 1)
            throw DbError(QStringLiteral("column index out of range"));
        if (m_parameters.size() < index)
            m_parameters.resize(index);
        m_parameters[index - 1] = value;
    }

    // Works before the first step too, through the statement's description.
    int columnCount() const override { return libpq().PQnfields(described()); }
    // The server answers folded names. The spelling used in the statement wins; next comes the
    // catalogue's spelling when it equals the name apart from case; otherwise the folded name is
    // answered.
    QString columnName(int column) const override
    {
        const QString name = utf8(libpq().PQfname(described(), column));
        if (const auto it = m_statement.translation.spellings.constFind(name);
            it != m_statement.translation.spellings.cend())
            return *it;
        const PgEngine::ColumnOrigin origin = originOf(column);
        return origin.column.compare(name, Qt::CaseInsensitive) == 0 ? origin.column : name;
    }
    // Origins come from the catalogue through the engine's per-table cache; a column that is not a
    // plain table column has no table OID and answers empty.
    QString declaredType(int column) const override { return originOf(column).declaredType; }
    QString originTable(int column) const override { return originOf(column).table; }
    QString originColumn(int column) const override { return originOf(column).column; }

    // Outside a row, or for SQL NULL, an invalid QVariant is answered.
    QVariant value(int column) const override
    {
        if (!current() || libpq().PQgetisnull(m_result, m_row, column))
            return {};
        return convert(libpq().PQftype(m_result, column), libpq().PQgetvalue(m_result, m_row, column),
            libpq().PQgetlength(m_result, m_row, column));
    }

    // Like value, but text points into the result itself without copying, so the reference holds
    // only while the current result lives: until the next piece is taken, or reset.
    SqlValueRef valueRef(int column) const override
    {
        SqlValueRef ref;
        if (!current() || libpq().PQgetisnull(m_result, m_row, column))
            return ref;
        const char* text = libpq().PQgetvalue(m_result, m_row, column);
        const int length = libpq().PQgetlength(m_result, m_row, column);
        switch (libpq().PQftype(m_result, column)) {
        case BoolOid:
        case Int2Oid:
        case Int4Oid:
        case Int8Oid:
        case OidOid:
            ref.type = SqlValueRef::Type::Integer;
            ref.integer = convert(libpq().PQftype(m_result, column), text, length).toLongLong();
            break;
        case Float4Oid:
        case Float8Oid:
        // Numeric values become integers when their text has no fraction or exponent and floats
        // otherwise, as in convert.
        case NumericOid: {
            const QVariant number = convert(libpq().PQftype(m_result, column), text, length);
            if (number.typeId() == QMetaType::LongLong) {
                ref.type = SqlValueRef::Type::Integer;
                ref.integer = number.toLongLong();
            } else {
                ref.type = SqlValueRef::Type::Float;
                ref.real = number.toDouble();
            }
            break;
        }
        // The decoded bytes are kept in m_blobs per column so that the pointer handed out stays
        // valid; step clears them at each new row.
        case ByteaOid: {
            QByteArray& bytes = m_blobs[column];
            bytes = convert(ByteaOid, text, length).toByteArray();
            ref.type = SqlValueRef::Type::Blob;
            ref.data = bytes.constData();
            ref.size = bytes.size();
            break;
        }
        default:
            ref.type = SqlValueRef::Type::Text;
            ref.data = text;
            ref.size = length;
        }
        return ref;
    }

    bool isNull(int column) const override { return !current() || libpq().PQgetisnull(m_result, m_row, column); }

private:
    static constexpr int kFirstPiece = 1024; // rows: the first ones come at once
    // Pieces grow fourfold up to this many rows: 1024, 4096, 16384, 65536, 65536, and so on.
    static constexpr int kLargestPiece = 65536;

    bool current() const { return m_result && m_row >= 0 && m_row < libpq().PQntuples(m_result); }

    // Only Plain, reading statements with the large-result flag outside a transaction go through a
    // server cursor. A separate connection does not see the transaction's uncommitted changes, and
    // statements that write or use CHANGES() must run on the main connection.
    void start()
    {
        m_row = -1;
        const PgDialect::Translation& translation = m_statement.translation;
        if (!m_largeResult || m_engine.inTransaction() || !m_statement.readsOnly
            || translation.kind != PgDialect::Translation::Plain || translation.usesChanges) {
            m_result = m_engine.run(m_statement, m_parameters);
            return;
        }
        // The engine calls readRest through this callback when it needs the reading connection.
        // The callback captures the cursor, which therefore closes its portal before it is
        // destroyed, as the destructor does.
        m_portal = m_engine.openPortal(m_statement, m_parameters, [this] { readRest(); });
        m_piece = kFirstPiece;
        m_result = fetchPiece();
    }

    // The next piece of a large result's rows; false at its end.
    bool nextPiece()
    {
        PGresult* next = nullptr;
        // Rows read ahead by readRest come before new fetches; with neither left, the result is
        // exhausted.
        if (!m_rest.empty()) {
            next = m_rest.front();
            m_rest.pop_front();
        } else if (!m_portal.isEmpty()) {
            next = fetchPiece();
        } else {
            return false;
        }
        // The previous piece is freed here, so valueRef pointers into it end with this step.
        libpq().PQclear(m_result);
        m_result = next;
        m_row = -1;
        return true;
    }

    // Asks for m_piece rows and grows the next request.
    PGresult* fetchPiece()
    {
        const int rows = m_piece;
        PGresult* piece = m_engine.fetch(m_portal, rows);
        m_piece = std::min(m_piece * 4, kLargestPiece);
        // A short piece is the last: the cursor goes at once, so that the reading connection holds
        // no transaction while the rows are used.
        if (libpq().PQntuples(piece) < rows)
            closePortal();
        return piece;
    }

    // The engine needs its reading connection for other work: the rows left come now.
    void readRest()
    {
        // -1 makes fetch send FETCH ALL, so every remaining row is held in memory until stepped.
        m_rest.push_back(m_engine.fetch(m_portal, -1));
        closePortal();
    }

    // The name is cleared before the engine is told, so a second call does nothing. When the
    // engine is already destroyed only the local name is dropped.
    void closePortal()
    {
        if (m_portal.isEmpty())
            return;
        const QString portal = std::exchange(m_portal, QString());
        if (*m_engineAlive)
            m_engine.closePortal(portal);
    }

    void clearResults()
    {
        libpq().PQclear(m_result);
        m_result = nullptr;
        for (PGresult* rest : m_rest)
            libpq().PQclear(rest);
        m_rest.clear();
    }

    // The result, or before it the statement's description, for the names and types of its columns.
    PGresult* described() const
    {
        // Before the first step the description comes from a separate describe round trip and is
        // kept until the cursor is destroyed.
        if (m_result)
            return m_result;
        if (!m_description)
            m_description = m_engine.describe(m_statement);
        return m_description;
    }

    // A column computed from an expression has InvalidOid as its table and yields an empty origin.
    PgEngine::ColumnOrigin originOf(int column) const
    {
        PGresult* result = described();
        const Oid table = libpq().PQftable(result, column);
        if (table == InvalidOid)
            return {};
        return m_engine.origin(table, libpq().PQftablecol(result, column));
    }

    PgEngine& m_engine;
    PgEngine::Prepared m_statement;
    bool m_largeResult = false;
    // Shared with the engine, which sets the pointee to null when it is destroyed.
    std::shared_ptr<PgEngine*> m_engineAlive;
    QString m_portal; // the open cursor of a large result
    int m_piece = kFirstPiece; // rows asked for next
    std::deque<PGresult*> m_rest; // rows read ahead of their turn
    QVariantList m_parameters;
    PGresult* m_result = nullptr;
    // Mutable because the const column accessors fill it lazily.
    mutable PGresult* m_description = nullptr;
    // -1 before the first row of the current result.
    int m_row = -1;
    mutable QHash<int, QByteArray> m_blobs;
};
} // namespace

// --- connecting ---------------------------------------------------------------------------

PgEngine::~PgEngine()
{
    *m_self = nullptr;
    // Cursors that outlive the engine see the null through their shared pointer and no longer call
    // into it; both connections are closed here, the reading one first.
    libpq().PQfinish(m_reader);
    libpq().PQfinish(m_conn);
}

// The archive address goes in as dbname with expand_dbname set (the last argument 1), so a
// connection string in it is expanded into its parts; the keys added after it give the password
// and replace the database.
pg_conn* PgEngine::connect(const QString& address, const QString& password, const QString& database)
{
    const QByteArray addressText = address.toUtf8();
    const QByteArray passwordText = password.toUtf8();
    const QByteArray databaseText = database.toUtf8();
    // connect_timeout limits the wait for an unreachable server to ten seconds.
    std::vector<const char*> keys{"dbname", "client_encoding", "application_name", "connect_timeout"};
    std::vector<const char*> values{addressText.constData(), "UTF8", "doxarel", "10"};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(passwordText.constData());
    }
    if (!database.isEmpty()) {
        // A second dbname replaces the one of the address.
        keys.push_back("dbname");
        values.push_back(databaseText.constData());
    }
    // Both arrays end in null, as PQconnectdbParams requires.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = libpq().PQconnectdbParams(keys.data(), values.data(), 1);
    // A null PGconn means libpq could not even allocate a connection.
    if (!conn)
        throw DbError(
            QStringLiteral("Der Archivserver \"%1\" kann nicht erreicht werden.").arg(WithoutPasswords(address)));
    // The message and the password need are read before the connection is finished, since both
    // come from it. A missing password gets kPasswordMissing, so that callers can ask for one.
    if (libpq().PQstatus(conn) != CONNECTION_OK) {
        const QString detail = utf8(libpq().PQerrorMessage(conn)).trimmed();
        const bool needsPassword = libpq().PQconnectionNeedsPassword(conn);
        libpq().PQfinish(conn);
        throw DbError(
            QStringLiteral("Das Archiv \"%1\" kann nicht geöffnet werden (%2).").arg(WithoutPasswords(address), detail),
            needsPassword ? SqlConnection::kPasswordMissing : kOtherFailure);
    }
    return conn;
}

// Applied to every new session (the main one, the reading one and one made again after a reset),
// since SET outside a transaction lasts only for its session. Failures of both settings are
// ignored; their results are only freed.
void PgEngine::configure(pg_conn* conn)
{
    // now() gives the local time of the program, as on the archive file.
    const QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // Without a known system zone the server's own TimeZone stays in force.
    if (!zone.isEmpty())
        libpq().PQclear(
            libpq().PQexec(conn, (QStringLiteral("SET TimeZone = ") + quoteSqlLiteral(zone)).toUtf8().constData()));
    // convert and valueRef decode bytea only in hex form.
    libpq().PQclear(libpq().PQexec(conn, "SET bytea_output = 'hex'"));
}

// Refuses a database without the dxcatalog table, so a database without the catalogue is never
// opened as an archive.
std::unique_ptr<PgEngine> PgEngine::open(const QString& address, const QString& password)
{
    std::unique_ptr<PgEngine> engine(new PgEngine);
    engine->m_address = address;
    engine->m_password = password;
    engine->m_conn = connect(address, password);
    configure(engine->m_conn);
    // to_regclass answers null rather than failing for an unknown table, so the query yields one
    // row, t or f.
    ResultGuard found{engine->exec(QStringLiteral("SELECT to_regclass('dxcatalog') IS NOT NULL"))};
    if (QByteArray(libpq().PQgetvalue(found.result, 0, 0)) != "t")
        throw DbError(QStringLiteral("Die Datenbank \"%1\" enthält kein Archiv.").arg(WithoutPasswords(address)));
    return engine;
}

// Reads the dbname of the address and makes that database through the maintenance database
// postgres when the server has none of that name. Then it connects and installs setupStatements in
// one transaction.
std::unique_ptr<PgEngine> PgEngine::create(const QString& address, const QString& password)
{
    // The database is made on the server when it has none of that name.
    PQconninfoOption* options = libpq().PQconninfoParse(address.toUtf8().constData(), nullptr);
    if (!options)
        throw DbError(
            QStringLiteral("Die Adresse \"%1\" ist keine gültige Serveradresse.").arg(WithoutPasswords(address)));
    QString database;
    std::unique_ptr<PgEngine> maintenance;
    // Takes the value of the dbname option, if one is given; an address without one leaves
    // database empty, and no database is created.
    for (PQconninfoOption* option = options; option->keyword; ++option)
        if (qstrcmp(option->keyword, "dbname") == 0 && option->val)
            database = utf8(option->val);
    libpq().PQconninfoFree(options);
    if (!database.isEmpty()) {
        maintenance.reset(new PgEngine);
        try {
            maintenance->m_conn = connect(address, password, QStringLiteral("postgres"));
        } catch (const DbError&) {
            // A login without access to the maintenance database: the database must exist already,
            // and connecting to it below says whether it does.
            maintenance.reset();
        }
    }
    if (!database.isEmpty() && maintenance) {
        const QByteArray name = database.toUtf8();
        const char* values[] = {name.constData()};
        ResultGuard exists{libpq().PQexecParams(maintenance->m_conn, "SELECT 1 FROM pg_database WHERE datname = $1", 1,
            nullptr, values, nullptr, nullptr, 0)};
        if (!succeeded(exists.result))
            maintenance->fail(exists.result, {});
        // The name is double-quoted with embedded quotes doubled, so the database gets exactly the
        // letter case written.
        if (libpq().PQntuples(exists.result) == 0)
            maintenance->execQuietlyOrFail(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' "
                                                          "LOCALE 'C'")
                                               .arg(database.replace(QLatin1Char('"'), QStringLiteral("\"\""))));
    }

    std::unique_ptr<PgEngine> engine(new PgEngine);
    engine->m_address = address;
    engine->m_password = password;
    engine->m_conn = connect(address, password);
    configure(engine->m_conn);
    {
        ResultGuard found{engine->exec(QStringLiteral("SELECT to_regclass('dxcatalog') IS NOT NULL"))};
        // A catalogue that exists and has rows means an archive is already there.
        if (QByteArray(libpq().PQgetvalue(found.result, 0, 0)) == "t") {
            // A database prepared before whose tables were never made is taken as it is.
            ResultGuard tables{engine->exec(QStringLiteral("SELECT count(*) FROM dxcatalog"))};
            if (QByteArray(libpq().PQgetvalue(tables.result, 0, 0)) != "0")
                throw DbError(
                    QStringLiteral("Das Archiv \"%1\" ist bereits vorhanden.").arg(WithoutPasswords(address)));
            return engine;
        }
    }
    // Setup runs in one transaction, so a failure in any of its statements leaves none of them
    // behind.
    libpq().PQclear(engine->exec(QStringLiteral("BEGIN")));
    try {
        for (const QString& statement : PgDialect::setupStatements())
            libpq().PQclear(engine->exec(statement));
        libpq().PQclear(engine->exec(QStringLiteral("COMMIT")));
    } catch (const DbError&) {
        engine->execQuietly(QStringLiteral("ROLLBACK"));
        throw;
    }
    return engine;
}

// Opens a fresh engine with the same address and password; it must still find the catalogue.
std::unique_ptr<SqlEngine> PgEngine::connectAgain() const
{
    return open(m_address, m_password);
}

// --- announcements ------------------------------------------------------------------------

int PgEngine::sessionId() const
{
    // The server process ID of the main connection; takeAnnouncements reports notifying sessions
    // by the same kind of ID, so a caller can tell its own announcements from others.
    return libpq().PQbackendPID(m_conn);
}

// The channel is appended unquoted, so it must be written as a valid name.
void PgEngine::listen(const QString& channel)
{
    execute(QStringLiteral("LISTEN ") + channel, {}, true);
}

std::vector<int> PgEngine::takeAnnouncements()
{
    // Reads what the server sent meanwhile without waiting for more.
    if (libpq().PQconsumeInput(m_conn) == 0)
        throw DbError(lostConnectionText(utf8(libpq().PQerrorMessage(m_conn)).trimmed()), kConnectionLost);
    std::vector<int> sessions;
    // Each queued notification yields its sender's process ID, repeats included, and is freed at
    // once.
    while (PGnotify* notice = libpq().PQnotifies(m_conn)) {
        sessions.push_back(notice->be_pid);
        libpq().PQfreemem(notice);
    }
    return sessions;
}

// --- running statements -------------------------------------------------------------------

void PgEngine::ensureConnected()
{
    // A transaction lost with the connection keeps failing every statement until commit or
    // rollback clears m_lostTransaction, so no later statement runs outside the transaction the
    // caller believes open.
    if (!m_lostTransaction.isEmpty())
        throw DbError(lostConnectionText(m_lostTransaction), kConnectionLost);
    if (libpq().PQstatus(m_conn) == CONNECTION_OK)
        return;
    // Inside a transaction, connecting again would drop its work without a word, so the loss is
    // recorded and reported instead.
    if (m_inTransaction) {
        m_inTransaction = false;
        m_lostTransaction = utf8(libpq().PQerrorMessage(m_conn)).trimmed();
        throw DbError(lostConnectionText(m_lostTransaction), kConnectionLost);
    }
    // Between transactions a lost connection is made again: nothing was lost with it.
    libpq().PQreset(m_conn);
    if (libpq().PQstatus(m_conn) != CONNECTION_OK)
        throw DbError(lostConnectionText(utf8(libpq().PQerrorMessage(m_conn))), kConnectionLost);
    // A new session has no prepared statements and may see another schema, so both caches are
    // dropped and the session settings applied again.
    m_prepared.clear();
    forgetSchema();
    configure(m_conn);
}

// For statements without parameters on the main connection. Answers a successful result that the
// caller must clear, or throws through fail while the guard frees the failed result.
PGresult* PgEngine::exec(const QString& sql)
{
    ensureConnected();
    PGresult* result = libpq().PQexec(m_conn, sql.toUtf8().constData());
    if (!succeeded(result)) {
        ResultGuard failed{result};
        fail(result, sql);
    }
    return result;
}

// Ignores both a failure and a lost connection; used for undo and cleanup steps whose own failure
// must not hide the first error.
void PgEngine::execQuietly(const QString& sql)
{
    libpq().PQclear(libpq().PQexec(m_conn, sql.toUtf8().constData()));
}

void PgEngine::execQuietlyOrFail(const QString& sql)
{
    libpq().PQclear(exec(sql));
}

// Cached by text and dialect. Only Plain statements without a schema change or CHANGES() get a
// server-side name and a cache entry; the others are translated on every call and run unnamed.
PgEngine::Prepared PgEngine::prepared(const QString& sql, bool native)
{
    const auto key = std::make_pair(native, sql);
    if (const auto it = m_prepared.find(key); it != m_prepared.end())
        return it->second;
    Prepared statement;
    statement.translation = native ? PgDialect::translateNative(sql) : PgDialect::translate(sql);
    // readsOnly is true only for text that starts with SELECT, so for instance not for one that
    // starts with WITH.
    statement.readsOnly = statement.translation.sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    const PgDialect::Translation& translation = statement.translation;
    if (translation.kind != PgDialect::Translation::Plain || translation.changesSchema || translation.usesChanges)
        return statement;
    ensureConnected();
    // At 200 cached statements, the server-side statements and the cache are emptied together, so
    // every name in the cache exists on the server.
    if (m_prepared.size() >= 200) {
        execQuietly(QStringLiteral("DEALLOCATE ALL"));
        m_prepared.clear();
    }
    // Names dx0, dx1, … are not reused during the engine's life, even after DEALLOCATE ALL.
    statement.name = QStringLiteral("dx%1").arg(m_nextStatement++);
    ResultGuard done{libpq().PQprepare(
        m_conn, statement.name.toUtf8().constData(), translation.sql.toUtf8().constData(), 0, nullptr)};
    if (!succeeded(done.result))
        fail(done.result, translation.sql);
    return m_prepared.emplace(key, statement).first->second;
}

// An unnamed statement is first prepared as the session's unnamed statement, replacing whichever
// was there. The description then gives the column names, types and table origins.
PGresult* PgEngine::describe(const Prepared& statement)
{
    ensureConnected();
    if (statement.name.isEmpty()) {
        ResultGuard done{libpq().PQprepare(m_conn, "", statement.translation.sql.toUtf8().constData(), 0, nullptr)};
        if (!succeeded(done.result))
            fail(done.result, statement.translation.sql);
    }
    PGresult* result = libpq().PQdescribePrepared(m_conn, statement.name.toUtf8().constData());
    if (!succeeded(result)) {
        ResultGuard failed{result};
        fail(result, statement.translation.sql);
    }
    return result;
}

// Executes on the main connection and answers a successful result for the caller to clear. The row
// count of an INSERT, UPDATE or DELETE is kept for a later CHANGES().
PGresult* PgEngine::run(const Prepared& statement, const QVariantList& parameters)
{
    ensureConnected();
    const PgDialect::Translation& translation = statement.translation;
    const PgParameterTexts values(translation.parameterCount, parameters);

    QString sql = translation.sql;
    // The marker is replaced by the count of the last write at the time of running, so one
    // translated text serves every call.
    if (translation.usesChanges)
        sql.replace(QLatin1String(PgDialect::kChangesMarker), QString::number(m_lastChanges));
    // Within a transaction a failing statement must not end it: a savepoint takes the failure of
    // what writes (a refused key, a value too wide). A read that fails ends the transaction, and its
    // commit says so.
    const bool guarded = m_inTransaction && !statement.readsOnly;
    PGresult* result = nullptr;
    // With pipeline support the savepoint, the statement and the release go in one round trip;
    // otherwise they take three.
    if (guarded && libpq().PQenterPipelineMode) {
        result = runBetweenSavepoints(statement, sql, values);
    } else {
        if (guarded)
            libpq().PQclear(exec(QStringLiteral("SAVEPOINT dx_statement")));
        const QByteArray text = sql.toUtf8();
        result = statement.name.isEmpty() ? libpq().PQexecParams(m_conn, text.constData(), values.count(), nullptr,
                     values.values(), values.lengths(), values.formats(), 0)
                                          : libpq().PQexecPrepared(m_conn, statement.name.toUtf8().constData(),
                                              values.count(), values.values(), values.lengths(), values.formats(), 0);
        // A failing release replaces the statement's result, so the failure handling below rolls
        // back to the savepoint.
        if (guarded && succeeded(result)) {
            PGresult* released = libpq().PQexec(m_conn, "RELEASE SAVEPOINT dx_statement");
            if (!succeeded(released)) {
                libpq().PQclear(result);
                result = released;
            } else {
                libpq().PQclear(released);
            }
        }
    }
    if (!succeeded(result)) {
        // The guard frees the failed result once fail throws. Undoing to the savepoint first,
        // while the connection stands, keeps the transaction usable; without a connection there is
        // nothing to undo, and fail reports the loss.
        ResultGuard failed{result};
        // The transaction goes on; the failure's text may ask the catalogue.
        if (guarded && libpq().PQstatus(m_conn) == CONNECTION_OK)
            execQuietly(QStringLiteral("ROLLBACK TO SAVEPOINT dx_statement; RELEASE SAVEPOINT dx_statement"));
        fail(result, sql);
    }
    // Only these three command tags update m_lastChanges, so a SELECT leaves the previous count;
    // the tag "INSERT 0 3" gives 3.
    const char* tag = libpq().PQcmdStatus(result);
    if (qstrncmp(tag, "INSERT", 6) == 0 || qstrncmp(tag, "UPDATE", 6) == 0 || qstrncmp(tag, "DELETE", 6) == 0)
        m_lastChanges = QByteArray(libpq().PQcmdTuples(result)).toInt();
    return result;
}

PGresult* PgEngine::runBetweenSavepoints(const Prepared& statement, const QString& sql, const PgParameterTexts& values)
{
    // The savepoint, the statement and the release go to the server together, in one round trip
    // instead of three; the result is the statement's, or the failure of whichever failed first.
    const LibPq& pq = libpq();
    // Pipeline mode is entered for this one exchange and left again before returning.
    if (pq.PQenterPipelineMode(m_conn) != 1)
        return pq.PQexec(m_conn, "SAVEPOINT dx_statement"); // fails with the connection's reason
    const auto sendPlain = [&](const char* text) {
        return pq.PQsendQueryParams(m_conn, text, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    };
    const QByteArray text = sql.toUtf8();
    // Sending stops at the first refused query because of &&; sent is false then, and the answer
    // is null.
    const bool sent = sendPlain("SAVEPOINT dx_statement")
        && (statement.name.isEmpty() ? pq.PQsendQueryParams(m_conn, text.constData(), values.count(), nullptr,
                values.values(), values.lengths(), values.formats(), 0)
                                     : pq.PQsendQueryPrepared(m_conn, statement.name.toUtf8().constData(),
                                         values.count(), values.values(), values.lengths(), values.formats(), 0))
            == 1
        && sendPlain("RELEASE SAVEPOINT dx_statement");
    // The sync ends the pipeline. After a failure the server skips the rest up to the sync and
    // answers PGRES_PIPELINE_ABORTED for each query skipped.
    pq.PQpipelineSync(m_conn);
    // Each query's result is followed by a null, the whole by the sync.
    std::vector<PGresult*> results;
    // Results are collected until the sync arrives. Three queries give three nulls, so a fourth
    // null without a sync ends the loop too, as does a lost connection.
    for (int nulls = 0; libpq().PQstatus(m_conn) == CONNECTION_OK;) {
        PGresult* next = pq.PQgetResult(m_conn);
        if (!next) {
            if (++nulls > 3)
                break;
            continue;
        }
        if (pq.PQresultStatus(next) == PGRES_PIPELINE_SYNC) {
            pq.PQclear(next);
            break;
        }
        results.push_back(next);
    }
    pq.PQexitPipelineMode(m_conn);
    // The first failure, else the statement's result.
    size_t chosen = 1;
    // Index 1 is the statement when all succeed, with 0 the SAVEPOINT and 2 the RELEASE. Aborted
    // results are skipped, so for SAVEPOINT ok, statement failed, RELEASE aborted, the statement's
    // failure at 1 is chosen.
    for (size_t i = 0; i < results.size(); ++i)
        if (!succeeded(results[i]) && pq.PQresultStatus(results[i]) != PGRES_PIPELINE_ABORTED) {
            chosen = i;
            break;
        }
    PGresult* outcome = nullptr;
    for (size_t i = 0; i < results.size(); ++i) {
        if (i == chosen)
            outcome = results[i];
        else
            pq.PQclear(results[i]);
    }
    // An unsent query, or fewer than three results, answers null; run treats that as a failure,
    // which translateFailure explains from the connection's error message.
    if (!sent || results.size() < 3) {
        // Not all was sent or answered: the connection's own words tell why.
        pq.PQclear(outcome);
        return nullptr;
    }
    return outcome;
}

// Answers the affected row count for Plain statements and 0 for ignored ones and schema changes.
// Before any statement that changes the schema, open cursors are read to their end and closed, so
// no read transaction stays open on the reading connection across the change.
int PgEngine::execute(const QString& sql, const QVariantList& parameters, bool native)
{
    const Prepared statement = prepared(sql, native);
    if (statement.translation.kind != PgDialect::Translation::Ignored
        && (statement.translation.kind != PgDialect::Translation::Plain || statement.translation.changesSchema))
        finishPortals();
    switch (statement.translation.kind) {
    case PgDialect::Translation::Ignored: return 0;
    case PgDialect::Translation::Plain: break;
    default: runSchemaChange(statement.translation); return 0;
    }
    ResultGuard done{run(statement, parameters)};
    // Plain statements with changesSchema, such as CREATE INDEX, run as they are and then drop the
    // cached table origins.
    if (statement.translation.changesSchema)
        forgetSchema();
    return QByteArray(libpq().PQcmdTuples(done.result)).toInt();
}

// Only Plain statements give a cursor. Ignored statements and the kinds runSchemaChange carries
// out are refused.
std::unique_ptr<SqlCursor> PgEngine::prepare(const QString& sql, bool native)
{
    Prepared statement = prepared(sql, native);
    if (statement.translation.kind != PgDialect::Translation::Plain)
        throw DbError(QCoreApplication::translate("PgEngine", "Die Anweisung liefert keine Datensätze: %1").arg(sql));
    return std::make_unique<PgCursor>(*this, std::move(statement));
}

std::unique_ptr<SqlCursor> PgEngine::prepareLargeResult(const QString& sql)
{
    // Such a statement is often one a reader tries (a query put around another); one that cannot
    // be prepared leaves an open transaction as it was, as on the file.
    Prepared statement;
    if (m_inTransaction) {
        // A failed prepare would abort the transaction; undoing to this savepoint keeps it going.
        libpq().PQclear(exec(QStringLiteral("SAVEPOINT dx_prepare")));
        try {
            statement = prepared(sql, false);
        } catch (const DbError&) {
            if (libpq().PQstatus(m_conn) == CONNECTION_OK)
                execQuietly(QStringLiteral("ROLLBACK TO SAVEPOINT dx_prepare; RELEASE SAVEPOINT dx_prepare"));
            throw;
        }
        libpq().PQclear(exec(QStringLiteral("RELEASE SAVEPOINT dx_prepare")));
    } else {
        statement = prepared(sql, false);
    }
    if (statement.translation.kind != PgDialect::Translation::Plain)
        throw DbError(QCoreApplication::translate("PgEngine", "Die Anweisung liefert keine Datensätze: %1").arg(sql));
    // The large-result flag lets the cursor use the reading connection; start still reads directly
    // when a transaction is open.
    return std::make_unique<PgCursor>(*this, std::move(statement), true);
}

// --- cursors of large results ---------------------------------------------------------------

QString PgEngine::openPortal(const Prepared& statement, const QVariantList& parameters, std::function<void()> readRest)
{
    // The first cursor begins a read-only transaction on the reading connection, connecting it on
    // first use; later cursors join that transaction until the last one closes.
    if (m_portals.empty()) {
        // Between cursors the reading connection holds no transaction: one lost meanwhile is made
        // anew.
        if (m_reader && libpq().PQstatus(m_reader) != CONNECTION_OK) {
            libpq().PQfinish(m_reader);
            m_reader = nullptr;
        }
        if (!m_reader) {
            m_reader = connect(m_address, m_password);
            configure(m_reader);
        }
        ResultGuard begun{libpq().PQexec(m_reader, "BEGIN READ ONLY")};
        if (!succeeded(begun.result))
            readerFailed(begun.result, QStringLiteral("BEGIN"));
    }
    // dxc0, dxc1, … are unique for the engine's life.
    const QString name = QStringLiteral("dxc%1").arg(m_nextPortal++);
    // DECLARE takes the statement's text, not its prepared name, because the reading connection is
    // a separate session without the main one's prepared statements.
    const QString sql = QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(name, statement.translation.sql);
    const PgParameterTexts values(statement.translation.parameterCount, parameters);
    ResultGuard declared{libpq().PQexecParams(m_reader, sql.toUtf8().constData(), values.count(), nullptr,
        values.values(), values.lengths(), values.formats(), 0)};
    if (!succeeded(declared.result))
        readerFailed(declared.result, statement.translation.sql);
    // readRest is kept with the name, so that finishPortals can make the owning cursor take its
    // remaining rows.
    m_portals.emplace(name, std::move(readRest));
    return name;
}

// A name missing from m_portals means the reading transaction failed and its cursors went; the
// stored failure is thrown again. rows < 0 fetches the whole rest.
pg_result* PgEngine::fetch(const QString& portal, int rows)
{
    if (!m_portals.contains(portal))
        throw DbError(m_readerFailure);
    const QString sql = rows < 0 ? QStringLiteral("FETCH ALL FROM %1").arg(portal)
                                 : QStringLiteral("FETCH %1 FROM %2").arg(rows).arg(portal);
    PGresult* result = libpq().PQexec(m_reader, sql.toUtf8().constData());
    if (!succeeded(result)) {
        ResultGuard failed{result};
        readerFailed(result, sql);
    }
    return result;
}

// Unknown names are ignored, so the cursor and finishPortals may both close the same portal.
// Closing the last cursor commits the reading transaction, so between cursors the reading
// connection holds none.
void PgEngine::closePortal(const QString& portal)
{
    if (m_portals.erase(portal) == 0)
        return;
    libpq().PQclear(libpq().PQexec(m_reader, QStringLiteral("CLOSE %1").arg(portal).toUtf8().constData()));
    if (m_portals.empty())
        libpq().PQclear(libpq().PQexec(m_reader, "COMMIT"));
}

void PgEngine::finishPortals()
{
    while (!m_portals.empty()) {
        const auto first = m_portals.begin();
        const QString name = first->first;
        // Copied before the call, because the callback closes the portal and so erases the map
        // entry that holds it; the close afterwards covers a callback that did not.
        const std::function<void()> readRest = first->second;
        readRest();
        closePortal(name); // when the owner has not
    }
}

// Always throws. Every portal entry is dropped, so cursors fetching later get m_readerFailure from
// fetch, and a broken reading connection is replaced when openPortal next starts a transaction.
void PgEngine::readerFailed(pg_result* result, const QString& sql)
{
    // The transaction of the reading connection has ended: every cursor in it goes.
    const bool connected = libpq().PQstatus(m_reader) == CONNECTION_OK;
    QString detail;
    if (connected) {
        detail = utf8(libpq().PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        if (detail.isEmpty())
            detail = utf8(libpq().PQerrorMessage(m_reader)).trimmed();
        // The rollback ends the failed transaction, so that the next openPortal can BEGIN again.
        libpq().PQclear(libpq().PQexec(m_reader, "ROLLBACK"));
    } else {
        detail = utf8(libpq().PQerrorMessage(m_reader)).trimmed();
    }
    m_portals.clear();
    m_readerFailure = connected ? SqlConnection::failureText(kOtherFailure, spelledAsWritten(detail, sql))
                                : lostConnectionText(detail);
    throw DbError(m_readerFailure, connected ? kOtherFailure : kConnectionLost);
}

// A non-Plain statement is executed for its effect and answers null. Otherwise the answer is the
// first column of the first row, or null for no row, no column or SQL NULL.
QVariant PgEngine::scalar(const QString& sql, const QVariantList& parameters)
{
    const Prepared statement = prepared(sql, false);
    if (statement.translation.kind != PgDialect::Translation::Plain) {
        execute(sql, parameters, false);
        return {};
    }
    ResultGuard done{run(statement, parameters)};
    if (libpq().PQntuples(done.result) == 0 || libpq().PQnfields(done.result) == 0
        || libpq().PQgetisnull(done.result, 0, 0))
        return {};
    return convert(
        libpq().PQftype(done.result, 0), libpq().PQgetvalue(done.result, 0, 0), libpq().PQgetlength(done.result, 0, 0));
}

// --- failures -----------------------------------------------------------------------------

void PgEngine::fail(pg_result* result, const QString& sql)
{
    // A lost main connection overrides the result's own error. Inside a transaction the loss is
    // kept, so later statements and commit report it as well.
    if (libpq().PQstatus(m_conn) != CONNECTION_OK) {
        const QString detail = utf8(libpq().PQerrorMessage(m_conn)).trimmed();
        if (m_inTransaction)
            m_lostTransaction = detail;
        m_inTransaction = false;
        throw DbError(lostConnectionText(detail), kConnectionLost);
    }
    const QString state = result ? utf8(libpq().PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    // The SQLSTATE picks the code. Class 22, the data exceptions such as a too long or invalid
    // value, counts as a check failure like 23514. Lock not available, serialization failure and
    // deadlock give the busy code, which begin tests with isBusy. Missing privilege and a
    // read-only transaction give kReadOnly.
    int code = kOtherFailure;
    if (state == QLatin1String("23514") || state.startsWith(QLatin1String("22")))
        code = kConstraintCheck;
    else if (state == QLatin1String("23502"))
        code = kConstraintNotNull;
    else if (state == QLatin1String("23505"))
        code = kConstraintUnique;
    else if (state == QLatin1String("55P03") || state == QLatin1String("40001") || state == QLatin1String("40P01"))
        code = kBusyCode;
    else if (state == QLatin1String("42501") || state == QLatin1String("25006"))
        code = kReadOnly; // no right to write, or a read-only transaction
    throw DbError(SqlConnection::failureText(code, translateFailure(result, sql)), code);
}

namespace {
// The server names tables and columns folded to lower case: they are told as the statement spells them.
QString spelledAsWritten(QString message, const QString& sql)
{
    // Every word of the statement is indexed by its lower-case form; a later spelling of the same
    // word replaces an earlier one.
    QHash<QString, QString> spellings;
    for (const SqlToken& token : significantTokens(sql))
        if (token.type == SqlToken::Word)
            spellings.insert(token.text.toLower(), token.text);
    // Each double-quoted name in the message is replaced by its spelling in the statement when one
    // is known, and the quotes stay: relation "document" becomes "Document" for a statement that
    // wrote Document.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\""));
    QString out;
    qsizetype last = 0;
    for (auto it = quoted.globalMatch(message); it.hasNext();) {
        const auto match = it.next();
        out += message.mid(last, match.capturedStart(1) - last);
        out += spellings.value(match.captured(1), match.captured(1));
        last = match.capturedEnd(1);
    }
    return out + message.mid(last);
}
} // namespace

// Words a failure as the file engine words the same violation, looking up the column's declared
// type and spelling in dxcatalog. Whenever that lookup throws, or yields no text, the server's
// message is answered with the names respelt.
QString PgEngine::translateFailure(pg_result* result, const QString& sql)
{
    if (!result)
        return utf8(libpq().PQerrorMessage(m_conn)).trimmed();
    auto field = [&](int code) { return utf8(libpq().PQresultErrorField(result, code)); };
    const QString state = field(PG_DIAG_SQLSTATE);
    QString message = field(PG_DIAG_MESSAGE_PRIMARY);
    if (message.isEmpty())
        message = utf8(libpq().PQresultErrorMessage(result)).trimmed();
    const QString table = field(PG_DIAG_TABLE_NAME);
    try {
        if (state == QLatin1String("23514")) {
            const QString constraint = field(PG_DIAG_CONSTRAINT_NAME);
            // For width and range checks the column name follows the four-character prefix of the
            // constraint name: dxw_title gives title.
            if (constraint.startsWith(QLatin1String("dxw_")) || constraint.startsWith(QLatin1String("dxk_"))) {
                const ColumnOrigin column = catalogueColumn(table, constraint.mid(4));
                const QString text
                    = JetDialect::violationMessage(column.column, parseDeclaredType(column.declaredType));
                if (!text.isEmpty())
                    return QStringLiteral("CHECK constraint failed: ") + text;
            }
        } else if (state.startsWith(QLatin1String("22"))) {
            // A value the column cannot take: the statement's position of it names the column.
            qsizetype offset = field(PG_DIAG_STATEMENT_POSITION).toInt() - 1;
            // The statement position is 1-based and reads 0 when absent, so offset is -1 when the
            // server gives none.
            if (offset < 0) {
                // A bad parameter value has no position; the context names the parameter's number,
                // and that parameter's first occurrence in the text is used instead.
                static const QRegularExpression parameter(QStringLiteral("parameter \\$(\\d+)"));
                const auto match = parameter.match(field(PG_DIAG_CONTEXT));
                if (match.hasMatch()) {
                    static const QRegularExpression any(QStringLiteral("\\$\\d+"));
                    const QString wanted = QLatin1Char('$') + match.captured(1);
                    for (auto it = any.globalMatch(sql); it.hasNext();) {
                        const auto found = it.next();
                        if (found.captured(0) == wanted) {
                            offset = found.capturedStart();
                            break;
                        }
                    }
                }
            }
            const QString target = PgDialect::targetTable(sql);
            QString column = offset >= 0 ? PgDialect::columnFilledAt(sql, offset) : QString();
            // "#N" from columnFilledAt is resolved against the table's column order, counting from
            // 0: #1 is its second column.
            if (column.startsWith(QLatin1Char('#')) && !target.isEmpty()) {
                const TableSchema schema = tableSchema(target);
                const size_t at = size_t(column.mid(1).toInt());
                column = at < schema.columns.size() ? schema.columns[at].name : QString();
            }
            if (!column.isEmpty() && !target.isEmpty()) {
                const ColumnOrigin origin = catalogueColumn(target, column);
                const QString text
                    = JetDialect::violationMessage(origin.column, parseDeclaredType(origin.declaredType));
                if (!text.isEmpty())
                    return QStringLiteral("CHECK constraint failed: ") + text;
            }
        } else if (state == QLatin1String("23502")) {
            // The table and column come back in their catalogue spelling when it is recorded.
            const ColumnOrigin column = catalogueColumn(table, field(PG_DIAG_COLUMN_NAME));
            return QStringLiteral("NOT NULL constraint failed: %1.%2").arg(column.table, column.column);
        } else if (state == QLatin1String("23505")) {
            // The detail reads like Key (a, b)=(1, 2) already exists; the names inside the first
            // parentheses before = are the key's columns.
            static const QRegularExpression key(QStringLiteral("\\(([^)]*)\\)="));
            const auto match = key.match(field(PG_DIAG_MESSAGE_DETAIL));
            QStringList names;
            if (match.hasMatch())
                for (const QString& name : match.captured(1).split(QLatin1Char(','))) {
                    const ColumnOrigin column = catalogueColumn(table, name.trimmed());
                    names << column.table + QLatin1Char('.') + column.column;
                }
            if (!names.isEmpty())
                return QStringLiteral("UNIQUE constraint failed: ") + names.join(QStringLiteral(", "));
        }
    } catch (const DbError&) {
        // The server's own text is told when the catalogue cannot be read.
    }
    return spelledAsWritten(message, sql);
}

// Answers the names as given, and an empty declared type, when the catalogue has no row; a failed
// query is treated the same way and does not throw.
PgEngine::ColumnOrigin PgEngine::catalogueColumn(const QString& table, const QString& column)
{
    ColumnOrigin origin{table, column, QString()};
    const QByteArray tableText = table.toUtf8();
    const QByteArray columnText = column.toUtf8();
    const char* values[] = {tableText.constData(), columnText.constData()};
    ResultGuard found{libpq().PQexecParams(m_conn,
        "SELECT tablename, columnname, jettype FROM dxcatalog WHERE lower(tablename) = lower($1) AND "
        "lower(columnname) = lower($2)",
        2, nullptr, values, nullptr, nullptr, 0)};
    if (succeeded(found.result) && libpq().PQntuples(found.result) > 0) {
        origin.table = utf8(libpq().PQgetvalue(found.result, 0, 0));
        origin.column = utf8(libpq().PQgetvalue(found.result, 0, 1));
        origin.declaredType = utf8(libpq().PQgetvalue(found.result, 0, 2));
    }
    return origin;
}

// --- the schema ---------------------------------------------------------------------------

void PgEngine::forgetSchema()
{
    // Clears the origin cache used by PgCursor and counts m_schemaGeneration up by one on every
    // call.
    m_tables.clear();
    ++m_schemaGeneration;
}

// Lists the ordinary and partitioned tables of the current schema, except the catalogue, each
// under its catalogue spelling when recorded. COLLATE "C" sorts by code point, so upper-case names
// come before lower-case ones.
QStringList PgEngine::tableNames()
{
    ResultGuard names{exec(QStringLiteral(
        "SELECT name FROM (SELECT coalesce((SELECT min(d.tablename) FROM dxcatalog d WHERE lower(d.tablename) = "
        "c.relname), c.relname::text) AS name FROM pg_class c WHERE c.relkind IN ('r', 'p') AND c.relnamespace = "
        "current_schema()::regnamespace AND c.relname <> 'dxcatalog') AS t ORDER BY name COLLATE \"C\""))};
    QStringList list;
    for (int row = 0; row < libpq().PQntuples(names.result); ++row)
        list << utf8(libpq().PQgetvalue(names.result, row, 0));
    return list;
}

// One row per live column, in column order: the catalogue's spelling and declared type when
// recorded, otherwise the server's name and a type from declaredTypeOf. The fifth field is the
// column's 1-based place in the primary key, 0 when it is not part of the key.
TableSchema PgEngine::tableSchema(const QString& table)
{
    ensureConnected();
    const QByteArray name = table.toUtf8();
    const char* values[] = {name.constData()};
    ResultGuard columns{libpq().PQexecParams(m_conn,
        "SELECT coalesce(d.columnname, a.attname::text), coalesce(d.jettype, ''), format_type(a.atttypid, "
        "a.atttypmod), a.attnotnull, coalesce((SELECT k.n FROM pg_index i, unnest(i.indkey) WITH ORDINALITY AS "
        "k(att, n) WHERE i.indrelid = c.oid AND i.indisprimary AND k.att = a.attnum), 0), coalesce((SELECT "
        "min(t.tablename) FROM dxcatalog t WHERE lower(t.tablename) = c.relname), c.relname::text) FROM pg_class "
        "c JOIN pg_attribute a ON a.attrelid = c.oid LEFT JOIN dxcatalog d ON lower(d.tablename) = c.relname AND "
        "lower(d.columnname) = a.attname WHERE c.relname = lower($1) AND c.relkind IN ('r', 'p') AND "
        "c.relnamespace = current_schema()::regnamespace AND a.attnum > 0 AND NOT a.attisdropped ORDER BY "
        "a.attnum",
        1, nullptr, values, nullptr, nullptr, 0)};
    if (!succeeded(columns.result)) {
        fail(columns.result, {});
    }
    TableSchema schema;
    std::vector<std::pair<int, QString>> keys;
    for (int row = 0; row < libpq().PQntuples(columns.result); ++row) {
        ColumnInfo column;
        column.name = utf8(libpq().PQgetvalue(columns.result, row, 0));
        column.declaredType = utf8(libpq().PQgetvalue(columns.result, row, 1));
        // A column the catalogue does not know gets its type from the server's type text.
        if (column.declaredType.isEmpty())
            column.declaredType = declaredTypeOf(utf8(libpq().PQgetvalue(columns.result, row, 2)));
        column.type = parseDeclaredType(column.declaredType);
        column.notNull = QByteArray(libpq().PQgetvalue(columns.result, row, 3)) == "t";
        column.keyPosition = QByteArray(libpq().PQgetvalue(columns.result, row, 4)).toInt();
        if (column.keyPosition > 0)
            keys.emplace_back(column.keyPosition, column.name);
        // Every row carries the table's name; the last one read is kept.
        schema.name = utf8(libpq().PQgetvalue(columns.result, row, 5));
        schema.columns.push_back(column);
    }
    // No rows means no such table in the current schema.
    if (schema.columns.empty())
        throw DbError(
            QCoreApplication::translate("SqlConnection", "Die Tabelle \"%1\" ist nicht vorhanden.").arg(table));
    // Sorting by key position gives keyColumns in the key's own order, not the table's: for
    // PRIMARY KEY (B, A) it is B, A.
    std::sort(keys.begin(), keys.end());
    for (const auto& key : keys)
        schema.keyColumns << key.second;
    return schema;
}

// Cached per table OID until forgetSchema. A table whose query fails is cached as empty, and an
// unknown column number answers an empty origin.
PgEngine::ColumnOrigin PgEngine::origin(unsigned tableOid, int columnNumber)
{
    auto it = m_tables.find(tableOid);
    if (it == m_tables.end()) {
        const QByteArray oid = QByteArray::number(tableOid);
        const char* values[] = {oid.constData()};
        ResultGuard columns{libpq().PQexecParams(m_conn,
            "SELECT a.attnum, coalesce(d.columnname, a.attname::text), coalesce(d.jettype, ''), "
            "format_type(a.atttypid, a.atttypmod), coalesce((SELECT min(t.tablename) FROM dxcatalog t WHERE "
            "lower(t.tablename) = c.relname), c.relname::text) FROM pg_class c JOIN pg_attribute a ON a.attrelid = "
            "c.oid LEFT JOIN dxcatalog d ON lower(d.tablename) = c.relname AND lower(d.columnname) = a.attname "
            "WHERE c.oid = $1::oid AND a.attnum > 0",
            1, nullptr, values, nullptr, nullptr, 0)};
        TableMeta meta;
        if (succeeded(columns.result)) {
            for (int row = 0; row < libpq().PQntuples(columns.result); ++row) {
                ColumnOrigin column;
                column.table = utf8(libpq().PQgetvalue(columns.result, row, 4));
                column.column = utf8(libpq().PQgetvalue(columns.result, row, 1));
                column.declaredType = utf8(libpq().PQgetvalue(columns.result, row, 2));
                if (column.declaredType.isEmpty())
                    column.declaredType = declaredTypeOf(utf8(libpq().PQgetvalue(columns.result, row, 3)));
                meta.name = column.table;
                meta.columns.insert(QByteArray(libpq().PQgetvalue(columns.result, row, 0)).toInt(), column);
            }
        }
        it = m_tables.insert(tableOid, meta);
    }
    return it->columns.value(columnNumber);
}

// Runs the change and its dxcatalog rows in a transaction of its own, or under the savepoint
// dx_schema inside the caller's. On a failure both are undone and the cached schema forgotten; on
// success every prepared statement is deallocated.
void PgEngine::runSchemaChange(const PgDialect::Translation& translation)
{
    using T = PgDialect::Translation;
    // The change and its catalogue rows go together or not at all.
    const bool own = !m_inTransaction;
    libpq().PQclear(exec(own ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT dx_schema")));
    const QString undo = own ? QStringLiteral("ROLLBACK")
                             : QStringLiteral("ROLLBACK TO SAVEPOINT dx_schema; RELEASE SAVEPOINT dx_schema");
    bool undone = false;
    // Runs one step with text parameters. On failure it undoes first and sets undone, so the catch
    // below does not undo a second time.
    auto run = [&](const QString& sql, const QStringList& parameters = {}) {
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        for (const QString& parameter : parameters)
            texts.push_back(parameter.toUtf8());
        for (const QByteArray& text : texts)
            values.push_back(text.constData());
        ResultGuard result{libpq().PQexecParams(
            m_conn, sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0)};
        if (!succeeded(result.result)) {
            // Undone first, so that the failure's text can ask the catalogue.
            if (libpq().PQstatus(m_conn) == CONNECTION_OK)
                execQuietly(undo);
            undone = true;
            fail(result.result, sql);
        }
    };
    const QString table = PgDialect::quoteName(translation.table);
    const QString forgetRows = QStringLiteral("DELETE FROM dxcatalog WHERE lower(tablename) = lower($1)");
    // position is one more than the table's highest so far, so a new table's three columns are
    // numbered 1, 2, 3 in the order added.
    const QString addRow = QStringLiteral("INSERT INTO dxcatalog (tablename, columnname, position, jettype) VALUES "
                                          "($1, $2, (SELECT coalesce(max(position), 0) + 1 FROM dxcatalog WHERE "
                                          "lower(tablename) = lower($1)), $3)");
    try {
        switch (translation.kind) {
        case T::CreateTable:
            run(translation.sql);
            // Rows left from an earlier table of the same name are removed before the new columns
            // are recorded.
            run(forgetRows, {translation.table});
            for (const PgDialect::ColumnPlan& column : translation.columns)
                run(addRow, {translation.table, column.name, column.jetType});
            break;
        case T::DropTable:
            run(translation.sql);
            run(forgetRows, {translation.table});
            break;
        case T::AddColumn: {
            const PgDialect::ColumnPlan& column = translation.columns.front();
            run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, column.definition + column.constraints));
            // The row uses the table's spelling as recorded, which tableSchema answers, not as
            // this statement writes it.
            run(addRow, {tableSchema(translation.table).name, column.name, column.jetType});
            break;
        }
        case T::AlterColumn: {
            const PgDialect::ColumnPlan& column = translation.columns.front();
            const TableSchema schema = tableSchema(translation.table);
            const int at = schema.indexOf(column.name);
            if (at < 0)
                throw DbError(QCoreApplication::translate("SqlConnection", "Das Feld \"%1\" ist nicht vorhanden.")
                                  .arg(column.name));
            const QString name = PgDialect::quoteName(column.name);
            // The old checks are dropped first, since they may not fit the new type or width; the
            // new ones are added after the type change.
            QStringList steps{
                QStringLiteral("DROP CONSTRAINT IF EXISTS ")
                    + PgDialect::quoteName(PgDialect::widthConstraintName(column.name)),
                QStringLiteral("DROP CONSTRAINT IF EXISTS ")
                    + PgDialect::quoteName(PgDialect::kindConstraintName(column.name)),
            };
            const QString oldCast = PgDialect::castType(schema.columns[size_t(at)].type);
            const QString newCast = PgDialect::castType(column.type);
            QString type = PgDialect::serverType(column.type);
            // The identity clause is not part of a type, so it is removed for ALTER COLUMN … TYPE,
            // and the type becomes plain bigint.
            type.remove(QStringLiteral(" GENERATED BY DEFAULT AS IDENTITY"));
            // USING casts the old values to the new plain type, as in "size" TYPE bigint USING
            // "size"::bigint, so text holding numbers converts. A value that does not convert
            // fails the step, and all of it is undone.
            steps << QStringLiteral("ALTER COLUMN %1 TYPE %2 USING %1::%3").arg(name, type, newCast);
            // The not-null state follows the new definition, except that a primary-key column
            // keeps NOT NULL when the definition does not say it.
            if (column.notNull)
                steps << QStringLiteral("ALTER COLUMN %1 SET NOT NULL").arg(name);
            else if (schema.columns[size_t(at)].keyPosition == 0)
                steps << QStringLiteral("ALTER COLUMN %1 DROP NOT NULL").arg(name);
            Q_UNUSED(oldCast);
            // All the steps form one ALTER TABLE, so they take effect together.
            run(QStringLiteral("ALTER TABLE %1 %2").arg(table, steps.join(QStringLiteral(", "))));
            if (!column.constraints.isEmpty())
                run(QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, column.constraints.trimmed()));
            run(QStringLiteral("UPDATE dxcatalog SET jettype = $3 WHERE lower(tablename) = lower($1) AND "
                               "lower(columnname) = lower($2)"),
                {translation.table, column.name, column.jetType});
            break;
        }
        case T::DropColumn: {
            const TableSchema schema = tableSchema(translation.table);
            const int at = schema.indexOf(translation.column);
            if (at < 0)
                throw DbError(QCoreApplication::translate("SqlConnection", "Das Feld \"%1\" ist nicht vorhanden.")
                                  .arg(translation.column));
            // Key columns are refused before anything runs.
            if (schema.columns[size_t(at)].keyPosition > 0)
                throw DbError(
                    QStringLiteral("Das Feld \"%1\" ist Teil eines Schlüssels und kann nicht gelöscht werden.")
                        .arg(translation.column));
            run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, PgDialect::quoteName(translation.column)));
            run(QStringLiteral("DELETE FROM dxcatalog WHERE lower(tablename) = lower($1) AND lower(columnname) = "
                               "lower($2)"),
                {translation.table, translation.column});
            break;
        }
        default: break;
        }
        libpq().PQclear(exec(own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT dx_schema")));
    } catch (const DbError&) {
        if (!undone && libpq().PQstatus(m_conn) == CONNECTION_OK)
            execQuietly(undo);
        forgetSchema();
        throw;
    }
    // Prepared statements may name what changed.
    execQuietly(QStringLiteral("DEALLOCATE ALL"));
    m_prepared.clear();
    forgetSchema();
}

// --- transactions -------------------------------------------------------------------------

void PgEngine::begin(bool immediate, const std::function<bool(const DbError&, int)>& retry, int busyTimeout)
{
    // Waiting writers queue for the lock in the order they came, so that none of several busy
    // machines waits for ever; with a retry policy each attempt waits a short while in the queue
    // and the policy decides about the next one, as on the archive file.
    const int wait = retry ? std::min(std::max(busyTimeout, 1), kLockAttemptMilliseconds) : std::max(busyTimeout, 1);
    // Each attempt waits at most wait milliseconds for the advisory lock, which is held until
    // commit or rollback; lock_timeout goes back to 0 afterwards, so later statements of the
    // transaction wait as long as needed. A busyTimeout of 5000 gives attempts of 250 ms with a
    // retry policy, and one attempt of 5000 ms without.
    const QString take = QStringLiteral("SET LOCAL lock_timeout = %1; SELECT pg_advisory_xact_lock(%2); SET LOCAL "
                                        "lock_timeout = 0")
                             .arg(wait)
                             .arg(kWriteLock);
    // failures counts the attempts from 1 and is handed to the retry policy, which answers whether
    // to try again.
    for (int failures = 1;; ++failures) {
        libpq().PQclear(exec(QStringLiteral("BEGIN")));
        m_inTransaction = true;
        // A deferred transaction takes no lock and proceeds at once.
        if (!immediate)
            return;
        try {
            libpq().PQclear(exec(take));
            return;
        } catch (const DbError& error) {
            rollback(); // a lock that timed out has ended the transaction
            if (!error.isBusy())
                throw;
            // The server's timeout message is replaced by the file engine's locked text with the
            // busy code.
            const DbError busy(lockedText(), kBusyCode);
            if (!retry || !retry(busy, failures))
                throw busy;
        }
    }
}

void PgEngine::commit()
{
    if (!m_lostTransaction.isEmpty()) {
        // The transaction ended with the connection; the next one may connect again.
        const QString detail = std::exchange(m_lostTransaction, QString());
        throw DbError(lostConnectionText(detail), kConnectionLost);
    }
    ResultGuard done{exec(QStringLiteral("COMMIT"))};
    m_inTransaction = false;
    // A transaction the server had given up is rolled back by COMMIT.
    if (qstrcmp(libpq().PQcmdStatus(done.result), "ROLLBACK") == 0)
        throw DbError(QCoreApplication::translate(
            "PgEngine", "Die Transaktion wurde vom Archivserver abgebrochen und nicht gespeichert."));
}

void PgEngine::rollback()
{
    // The transaction state is cleared even when the connection is gone, so the next begin starts
    // clean; the schema may have changed within the transaction and is forgotten.
    const bool connected = libpq().PQstatus(m_conn) == CONNECTION_OK;
    m_inTransaction = false;
    m_lostTransaction.clear();
    if (connected)
        libpq().PQclear(exec(QStringLiteral("ROLLBACK")));
    forgetSchema();
}

// Savepoint names carry the depth (dx_1, dx_2, …), so nested levels stay apart from dx_statement,
// dx_schema and the other fixed names.
void PgEngine::savepoint(int depth)
{
    libpq().PQclear(exec(QStringLiteral("SAVEPOINT dx_%1").arg(depth)));
}

void PgEngine::releaseSavepoint(int depth)
{
    libpq().PQclear(exec(QStringLiteral("RELEASE SAVEPOINT dx_%1").arg(depth)));
}

void PgEngine::rollbackToSavepoint(int depth)
{
    // Rolling back keeps the savepoint; releasing it as well ends the level, as releaseSavepoint
    // does.
    libpq().PQclear(exec(QStringLiteral("ROLLBACK TO SAVEPOINT dx_%1; RELEASE SAVEPOINT dx_%1").arg(depth)));
    forgetSchema();
}

qint64 PgEngine::lastInsertId()
{
    // lastval() fails when this session has drawn no number yet; the savepoint keeps a
    // transaction going.
    if (m_inTransaction)
        libpq().PQclear(exec(QStringLiteral("SAVEPOINT dx_lastval")));
    PGresult* result = libpq().PQexec(m_conn, "SELECT lastval()");
    const bool ok = succeeded(result);
    // 0 when lastval fails; otherwise the last sequence value this session drew, from whichever
    // table drew it.
    const qint64 value = ok ? QByteArray(libpq().PQgetvalue(result, 0, 0)).toLongLong() : 0;
    libpq().PQclear(result);
    if (m_inTransaction)
        execQuietly(ok ? QStringLiteral("RELEASE SAVEPOINT dx_lastval")
                       : QStringLiteral("ROLLBACK TO SAVEPOINT dx_lastval; RELEASE SAVEPOINT dx_lastval"));
    return value;
}

// --- information --------------------------------------------------------------------------

QString PgEngine::engineName() const
{
    return QStringLiteral("PostgreSQL");
}

QString PgEngine::engineVersion()
{
    // Only the text before the first space of server_version is kept.
    return utf8(libpq().PQparameterStatus(m_conn, "server_version")).section(QLatin1Char(' '), 0, 0);
}

QString PgEngine::connectionString()
{
    // Host, port, database and user as libpq used them; the address is shown with its passwords
    // removed.
    return QStringLiteral("Data Source=%1;Server=%2;Port=%3;Database=%4;User=%5")
        .arg(WithoutPasswords(m_address), utf8(libpq().PQhost(m_conn)), utf8(libpq().PQport(m_conn)),
            utf8(libpq().PQdb(m_conn)), utf8(libpq().PQuser(m_conn)));
}

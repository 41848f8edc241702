/*
 * Gives the program one archive connection over two back ends: a local SQLite file used through
 * its C API, or a server engine from PgEngine when the path is a server address. SqlStatement
 * either runs its own prepared sqlite3_stmt or forwards each call to a SqlCursor from the server.
 * SqlConnection opens and configures the file, translates statement text through JetDialect, keeps
 * up to 64 prepared statements and a cache of table schemas, and nests transactions as savepoints
 * counted in m_depth. Engine result codes become German messages in DbError. SqlTransaction ties
 * one transaction level to a scope and rolls it back unless commit() ran.
 */
#include "SqlConnection.h"

#include "platform/ArchiveAddress.h"
#include "platform/Errors.h"
#include "platform/db/JetDialect.h"
#include "platform/db/PgEngine.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/SqlTokenizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <thread>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// SQLite keeps the text per connection and replaces it on the next call, so it is copied into a
// QString at once.
QString engineText(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Names the file that could not be written; engineFailure passes the archive's file and vacuumInto
// passes the copy's target.
QString diskFullText(const QString& file)
{
    return QCoreApplication::translate(
        "SqlConnection", "Der Datenträger ist voll: \"%1\" konnte nicht geschrieben werden.")
        .arg(file);
}

// The failure of the engine's last call on the connection: a full disk in the program's words,
// naming the archive's file; everything else in the engine's.
DbError engineFailure(sqlite3* db)
{
    // Extended codes carry the primary code in the low byte, so masking with 0xff lets every
    // variant of a primary code take the same branch.
    const int code = sqlite3_extended_errcode(db);
    if ((code & 0xff) == SQLITE_FULL) {
        // sqlite3_db_filename can give null or an empty name, for example for a temporary
        // database; the engine's own text then stands in for the file name.
        const char* file = sqlite3_db_filename(db, "main");
        return DbError(diskFullText(file && *file ? QFile::decodeName(file) : engineText(db)), code);
    }
    // The extended code stays in the DbError so that callers such as vacuumInto can mask it again
    // and choose their own wording.
    return DbError(SqlConnection::failureText(code, engineText(db)), code);
}

// German context for the failures a user meets when opening an archive; the engine's own text
// follows in parentheses.
QString openFailureText(int code, const QString& path, const QString& engine)
{
    // Only the low byte picks the message, so extended variants of BUSY, CANTOPEN and the others
    // land in the same cases; any other code falls back to the generic failureText.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return QCoreApplication::translate("SqlConnection", "Die Datei \"%1\" ist keine Archivdatei (%2).")
            .arg(path, engine);
    case SQLITE_CORRUPT:
        return QCoreApplication::translate(
            "SqlConnection", "Die Archivdatei \"%1\" ist unvollständig oder beschädigt (%2).")
            .arg(path, engine);
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QCoreApplication::translate("SqlConnection", "Die Archivdatei \"%1\" kann nicht geöffnet werden (%2).")
            .arg(path, engine);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QCoreApplication::translate(
            "SqlConnection", "Die Archivdatei \"%1\" wird gerade von einem anderen Programm gesperrt (%2).")
            .arg(path, engine);
    default: return SqlConnection::failureText(code, engine);
    }
}

// A file whose header promises more pages than the file holds was cut off.
bool looksTruncated(const QString& path)
{
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        return false; // missing pages may still be in the write-ahead log
    QFile file(path);
    // A file that cannot be read is not judged here, so openHandle later reports the real open
    // failure.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(100);
    // A short file, or one that does not begin with the SQLite header string, is left for the
    // engine to reject.
    if (header.size() < 100 || !header.startsWith("SQLite format 3"))
        return false;
    // Header fields are big-endian: be16 joins two bytes, and be32 joins two be16 halves.
    auto be16 = [&](int at) { return (uint(uchar(header[at])) << 8) | uchar(header[at + 1]); };
    auto be32 = [&](int at) { return (be16(at) << 16) | be16(at + 2); };
    qint64 pageSize = be16(16);
    // A page size of 65536 does not fit in 16 bits, so the header stores 1 for it.
    if (pageSize == 1)
        pageSize = 65536;
    const qint64 pages = be32(28);
    // The page count is trusted only when it is nonzero and the header words at offsets 24 and 92
    // are equal; otherwise the file is not called truncated.
    const bool sizeValid = pages > 0 && be32(24) == be32(92);
    // Example: a page size of 4096 and 10 pages promise 40960 bytes, so a file of 32768 bytes
    // returns true, and one of 40960 bytes or more returns false.
    return sizeValid && file.size() < pages * pageSize;
}
} // namespace

// Linear, case-insensitive search that returns the position of the first match, or -1 when no
// column has that name.
int TableSchema::indexOf(const QString& column) const
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// --- SqlStatement -------------------------------------------------------------------------

SqlStatement::SqlStatement(sqlite3* db, const QString& sqliteSql)
    : m_db(db)
{
    // Only the first statement in sqliteSql is prepared. tail points just past it inside utf8,
    // which lives until the constructor ends.
    const QByteArray utf8 = sqliteSql.toUtf8();
    const char* tail = nullptr;
    // fail() reads the connection's error while it still belongs to this failed call.
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, &tail) != SQLITE_OK)
        fail();
    // SQLite reports success with a null statement when the text holds only whitespace or
    // comments, so that case is reported as an empty statement.
    if (!m_stmt)
        throw DbError(QCoreApplication::translate("SqlConnection", "Die SQL-Anweisung ist leer."));
    if (tail) {
        const QString rest = QString::fromUtf8(tail);
        // Any token from significantTokens other than ';' marks the text as trailing. A tail of
        // lone semicolons passes, while a tail holding a second SELECT throws.
        for (const SqlToken& token : significantTokens(rest)) {
            if (token.text != QLatin1String(";")) {
                m_trailing = true;
                break;
            }
        }
    }
    // The statement is finalized here because a destructor does not run for an object whose
    // constructor throws.
    if (m_trailing) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(
            QCoreApplication::translate("SqlConnection", "Zeichen nach dem Ende der SQL-Anweisung gefunden."));
    }
}

// Server form: every method below checks m_cursor first and forwards to it, and no SQLite
// statement is prepared.
SqlStatement::SqlStatement(std::unique_ptr<SqlCursor> cursor)
    : m_cursor(std::move(cursor))
{
}

SqlStatement::~SqlStatement()
{
    // sqlite3_finalize does nothing when given a null handle.
    sqlite3_finalize(m_stmt);
}

void SqlStatement::fail() const
{
    // Always throws. The error describes the last call on m_db, so this must follow the failing
    // call directly.
    throw engineFailure(m_db);
}

bool SqlStatement::step()
{
    if (m_cursor)
        return m_cursor->step();
    // SQLITE_ROW means a row is ready and SQLITE_DONE means the end; anything else is a failure.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error is captured before sqlite3_reset, which touches the connection's error state. The
    // reset returns the statement to its start and releases what the unfinished run held, so it
    // can be run again after the throw.
    const DbError failure = engineFailure(m_db);
    sqlite3_reset(m_stmt);
    throw failure;
}

void SqlStatement::reset()
{
    if (m_cursor)
        return m_cursor->reset();
    // A plain reset keeps the bound values; clearing them makes any parameter left unbound on the
    // next run NULL.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

// Parameter indexes start at 1, as in SQLite. A null variant binds NULL whatever its type, a bool
// becomes 0 or 1, the listed integer types widen to 64 bits, floating types bind as double, and a
// byte array becomes a blob. Every other type, ULongLong among them, is bound as its string form
// in UTF-8.
void SqlStatement::bind(int index, const QVariant& value)
{
    if (m_cursor)
        return m_cursor->bind(index, value);
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::Short: rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_stmt, index, value.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because bytes is destroyed at the end
            // of this block.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text64(
                m_stmt, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    // An index outside the statement's parameters gives SQLITE_RANGE, which is thrown as a
    // DbError.
    if (rc != SQLITE_OK)
        fail();
}

int SqlStatement::columnCount() const
{
    if (m_cursor)
        return m_cursor->columnCount();
    return sqlite3_column_count(m_stmt);
}

QString SqlStatement::columnName(int column) const
{
    if (m_cursor)
        return m_cursor->columnName(column);
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString SqlStatement::declaredType(int column) const
{
    if (m_cursor)
        return m_cursor->declaredType(column);
    // The type as written in the table's CREATE text; a computed column has none and yields an
    // empty string.
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, column));
}

QString SqlStatement::originTable(int column) const
{
    if (m_cursor)
        return m_cursor->originTable(column);
    // A column that is an expression has no origin table; the null pointer then becomes a null
    // QString.
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, column));
}

QString SqlStatement::originColumn(int column) const
{
    if (m_cursor)
        return m_cursor->originColumn(column);
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, column));
}

bool SqlStatement::isNull(int column) const
{
    if (m_cursor)
        return m_cursor->isNull(column);
    // Reads the storage class of the current row's value, so this is valid only after step() has
    // returned true.
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant SqlStatement::value(int column) const
{
    if (m_cursor)
        return m_cursor->value(column);
    // The switch follows the value's storage class, not the declared type: text '12' stored in an
    // INTEGER column comes back as a QString.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)), sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(m_stmt, column);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column)));
    }
    default: return QVariant();
    }
}

// No copy is made: data points into SQLite's own buffers and stays valid only until the next step,
// reset or finalize, or a different typed read of the same column. A NULL value leaves ref as it
// was default-constructed.
SqlValueRef SqlStatement::valueRef(int column) const
{
    if (m_cursor)
        return m_cursor->valueRef(column);
    SqlValueRef ref;
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        ref.type = SqlValueRef::Type::Integer;
        ref.integer = sqlite3_column_int64(m_stmt, column);
        break;
    case SQLITE_FLOAT:
        ref.type = SqlValueRef::Type::Float;
        ref.real = sqlite3_column_double(m_stmt, column);
        break;
    case SQLITE_TEXT:
        ref.type = SqlValueRef::Type::Text;
        ref.data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        ref.size = sqlite3_column_bytes(m_stmt, column);
        break;
    case SQLITE_BLOB:
        ref.type = SqlValueRef::Type::Blob;
        ref.data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
        ref.size = sqlite3_column_bytes(m_stmt, column);
        break;
    default: break;
    }
    return ref;
}

// Copies the referenced bytes into Qt values of their own, so the result outlives the row; call it
// before the statement moves on.
QVariant SqlValueRef::toVariant() const
{
    switch (type) {
    case Type::Integer: return QVariant(integer);
    case Type::Float: return QVariant(real);
    case Type::Text: return QVariant(QString::fromUtf8(data, size));
    case Type::Blob: return QVariant(QByteArray(data, size));
    case Type::Null: break;
    }
    return QVariant();
}

// --- SqlConnection ------------------------------------------------------------------------

SqlConnection::SqlConnection() = default;

SqlConnection::~SqlConnection()
{
    // Closing finalizes the cached statements before the handle goes away.
    close();
}

bool SqlConnection::isServerAddress(const QString& name)
{
    return IsServerArchiveAddress(name);
}

// Picks a German sentence by the primary code and appends the trimmed engine text in parentheses.
// Example: SQLITE_IOERR_WRITE (778) masked with 0xff gives 10, SQLITE_IOERR, so the read-or-write
// message is chosen.
QString SqlConnection::failureText(int code, const QString& engineText)
{
    const QString detail = engineText.trimmed();
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QCoreApplication::translate("SqlConnection",
            "Das Archiv wird gerade von einem anderen Programm oder Benutzer gesperrt. Bitte versuchen Sie es "
            "später erneut (%1).")
            .arg(detail);
    case SQLITE_FULL:
        return QCoreApplication::translate("SqlConnection", "Auf dem Datenträger des Archivs ist kein Platz mehr (%1).")
            .arg(detail);
    case SQLITE_IOERR:
        return QCoreApplication::translate(
            "SqlConnection", "Die Archivdatei kann nicht gelesen oder geschrieben werden (%1).")
            .arg(detail);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QCoreApplication::translate("SqlConnection", "Die Archivdatei ist beschädigt (%1).").arg(detail);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QCoreApplication::translate("SqlConnection", "Das Archiv darf nicht geändert werden (%1).").arg(detail);
    case SQLITE_CANTOPEN:
        return QCoreApplication::translate("SqlConnection", "Eine Datei des Archivs kann nicht geöffnet werden (%1).")
            .arg(detail);
    case SQLITE_NOMEM:
        return QCoreApplication::translate("SqlConnection", "Der Datenbank fehlt Arbeitsspeicher (%1).").arg(detail);
    case SQLITE_CONSTRAINT:
        return QCoreApplication::translate("SqlConnection", "Die Tabelle nimmt den Wert nicht an (%1).").arg(detail);
    default:
        return QCoreApplication::translate("SqlConnection", "Die SQL-Anweisung kann nicht ausgeführt werden (%1).")
            .arg(detail);
    }
}

void SqlConnection::requireOpen() const
{
    // Either a file handle or a server engine counts as open.
    if (!m_db && !m_server)
        throw DbError(QCoreApplication::translate("SqlConnection", "Die Verbindung zum Archiv ist nicht geöffnet."));
}

// When an error such as a full disk makes SQLite roll back the whole transaction, it drops back to
// autocommit. If m_depth is still above zero at that point, the program's transaction is gone.
bool SqlConnection::transactionLost() const
{
    if (m_depth == 0)
        return false;
    if (m_server)
        return m_server->transactionLost();
    return m_db && sqlite3_get_autocommit(m_db);
}

void SqlConnection::requireLiveTransaction() const
{
    // The SQLITE_ABORT code makes further statements in a rolled-back transaction fail. Otherwise
    // they would run in autocommit and each would commit on its own. This applies to the file back
    // end only.
    if (m_db && m_depth > 0 && sqlite3_get_autocommit(m_db))
        throw DbError(QCoreApplication::translate(
                          "SqlConnection", "Die Änderungen am Archiv \"%1\" wurden nach einem Fehler zurückgenommen.")
                          .arg(m_path),
            SQLITE_ABORT);
}

void SqlConnection::openHandle(const QString& path, int flags)
{
    // Any connection already open is closed first, so opening again replaces it.
    close();
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's per-connection mutex, so one connection must not be used by two
    // threads at once; another thread needs its own, for example from secondConnection.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // On most failures SQLite still returns a handle that carries the message and must be
        // closed. If db is null, only the generic text for the code is available.
        const QString text = db ? engineText(db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(openFailureText(rc, path, text));
    }
    m_db = db;
    m_path = path;
    // Extended codes let the result be told apart finely; every mapping in this file masks them
    // back with 0xff.
    sqlite3_extended_result_codes(m_db, 1);
}

namespace {
constexpr int kPageCacheKiB = 64 * 1024;
} // namespace

// Shared setup for open() and create(), run right after openHandle. On any DbError the message is
// reworded for opening an archive and the handle is closed, so the object is left closed.
void SqlConnection::configure()
{
    SqlFunctions::install(m_db);
    waitForLocks(m_busyTimeout);
    try {
        // Reading the schema validates the header before anything is written.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // The mode is read first so an archive already in WAL is not switched again. WAL mode
        // stays recorded in the file.
        const QString mode = scalar(QStringLiteral("PRAGMA journal_mode")).toString();
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
        // In WAL mode NORMAL syncs at checkpoints rather than at every commit: the last commits
        // may be lost on power failure, but the file is not damaged.
        execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
        // The pages read stay with the connection up to this size instead of the engine's 2 MB: a
        // search or a grid page then reads the index and catalogue pages it met before from
        // memory, not through a system call each.
        execute(QStringLiteral("PRAGMA cache_size=-%1").arg(kPageCacheKiB));
        // Writing is allowed, so an archive in an older text order is reindexed and marked here.
        settleTextOrder(true);
    } catch (const DbError&) {
        // The code and text come from the handle, not from the exception, and are read before
        // close() discards the handle.
        const int code = sqlite3_extended_errcode(m_db);
        const QString text = openFailureText(code, m_path, engineText(m_db));
        close();
        throw DbError(text);
    }
}

void SqlConnection::settleTextOrder(bool mayWrite)
{
    m_olderTextOrder = false;
    auto version = [this] { return scalar(QStringLiteral("PRAGMA user_version")).toInt(); };
    if (version() >= SqlFunctions::kTextOrderVersion)
        return;
    // sqlite3_db_readonly returns 1 when the main database is read-only.
    if (!mayWrite || sqlite3_db_readonly(m_db, "main") == 1) {
        if (SqlFunctions::writtenInOlderOrder(m_db)) {
            SqlFunctions::installOlderOrder(m_db);
            m_olderTextOrder = true;
        }
        return;
    }
    // The key trees of the text columns are sorted anew in one transaction, and the archive marked:
    // another process may have done it meanwhile.
    SqlTransaction transaction(*this);
    if (version() < SqlFunctions::kTextOrderVersion) {
        // executeNative skips JetDialect, so this text reaches SQLite unchanged.
        executeNative(QStringLiteral("REINDEX ") + QLatin1String(JetDialect::kCollation));
        executeNative(QStringLiteral("PRAGMA user_version = %1").arg(SqlFunctions::kTextOrderVersion));
    }
    // If the REINDEX or the stamp throws, the transaction's destructor rolls back and user_version
    // stays below the mark.
    transaction.commit();
}

void SqlConnection::open(const QString& path, const QString& password)
{
    // Server addresses skip every file check below.
    if (isServerAddress(path)) {
        close();
        m_server = PgEngine::open(path, password);
        m_path = path;
        return;
    }
    if (!QFileInfo(path).isFile())
        throw DbError(QCoreApplication::translate("SqlConnection", "Die Datei \"%1\" wurde nicht gefunden.").arg(path));
    // A truncated file is reported as damaged before the engine opens it. The detail is SQLite's
    // own wording for a malformed image.
    if (looksTruncated(path))
        throw DbError(openFailureText(SQLITE_CORRUPT, path, QStringLiteral("database disk image is malformed")));
    // Opening without SQLITE_OPEN_CREATE means a file that vanished meanwhile fails with CANTOPEN
    // instead of becoming an empty archive.
    openHandle(path, SQLITE_OPEN_READWRITE);
    configure();
}

void SqlConnection::create(const QString& path, const QString& password)
{
    if (isServerAddress(path)) {
        close();
        m_server = PgEngine::create(path, password);
        m_path = path;
        return;
    }
    // An existing path is refused, so no file is taken over. The new file is created by
    // SQLITE_OPEN_CREATE and then set up by configure().
    if (QFileInfo::exists(path))
        throw DbError(
            QCoreApplication::translate("SqlConnection", "Die Datei \"%1\" ist bereits vorhanden.").arg(path));
    openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    configure();
}

void SqlConnection::close()
{
    // On a server, dropping the engine ends its session, and only the depth and schema cache are
    // reset.
    if (m_server) {
        m_server.reset();
        m_depth = 0;
        m_schemas.clear();
        return;
    }
    if (!m_db)
        return;
    // Cached statements are finalized first. sqlite3_close_v2 then closes the handle, or defers
    // the close until statements still held elsewhere are finalized.
    m_statements.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_olderTextOrder = false;
    m_depth = 0;
    m_schemas.clear();
}

// The new connection gets the same busy timeout. A file is opened again by path through open(), so
// it goes through the file checks and configure(); a server gives a new session through
// connectAgain.
std::unique_ptr<SqlConnection> SqlConnection::secondConnection() const
{
    requireOpen();
    auto second = std::make_unique<SqlConnection>();
    second->m_busyTimeout = m_busyTimeout;
    if (m_server) {
        second->m_server = m_server->connectAgain();
        second->m_path = m_path;
        return second;
    }
    second->open(m_path);
    return second;
}

// Only the server has a separate path for large results; for a file this is the same as prepare().
std::unique_ptr<SqlStatement> SqlConnection::prepareLargeResult(const QString& sql)
{
    requireOpen();
    if (m_server)
        return std::make_unique<SqlStatement>(m_server->prepareLargeResult(sql));
    return prepare(sql);
}

// For statements that return rows. Only the Plain kind is accepted, because AlterColumn and
// DropColumn run through execute() as table rebuilds. A schema-changing statement empties the
// schema cache before it is prepared. The caller owns the result, and it is not cached.
std::unique_ptr<SqlStatement> SqlConnection::prepare(const QString& sql)
{
    requireOpen();
    if (m_server)
        return std::make_unique<SqlStatement>(m_server->prepare(sql, false));
    requireLiveTransaction();
    const JetDialect::Statement statement = JetDialect::translate(sql);
    if (statement.kind != JetDialect::Statement::Plain)
        throw DbError(
            QCoreApplication::translate("SqlConnection", "Die Anweisung liefert keine Datensätze: %1").arg(sql));
    if (statement.changesSchema)
        forgetSchemas();
    return std::make_unique<SqlStatement>(m_db, statement.sql);
}

// The key pairs the translate flag with the caller's original text, so the same text kept raw and
// kept translated makes two entries. Returns null for translated statements that are not Plain or
// that change the schema, and callers then run them one-off.
SqlStatement* SqlConnection::cachedStatement(const QString& key, bool translate)
{
    requireOpen();
    auto it = m_statements.find({translate, key});
    if (it != m_statements.end())
        return it->second.get();
    QString sql = key;
    if (translate) {
        const JetDialect::Statement statement = JetDialect::translate(key);
        if (statement.kind != JetDialect::Statement::Plain || statement.changesSchema)
            return nullptr; // statements that change the schema are not kept
        sql = statement.sql;
    }
    // The bound is kept by dropping the whole cache. Example: the 65th distinct statement finds 64
    // entries, clears them all, and becomes the only entry.
    if (m_statements.size() >= 64)
        m_statements.clear();
    auto prepared = std::make_unique<SqlStatement>(m_db, sql);
    // The map owns the statement; the returned pointer stays valid until the cache is cleared or
    // the connection closes.
    return m_statements.emplace(std::make_pair(translate, key), std::move(prepared)).first->second.get();
}

// Runs a statement from the cache: reset, bind the parameters from index 1 in order, then either
// return the first column of the first row (a null QVariant when there is no row) or step to the
// end and return sqlite3_changes. Text that cannot be cached goes to the one-off scalar(sql) or
// execute(sql).
QVariant SqlConnection::runCached(const QString& key, bool translate, const QVariantList& parameters, bool wantValue)
{
    requireLiveTransaction();
    SqlStatement* statement = cachedStatement(key, translate);
    if (!statement)
        return wantValue ? scalar(key) : QVariant(execute(key));
    // The reset also clears the previous call's bindings, so no value carries over from one call
    // to the next.
    statement->reset();
    for (qsizetype i = 0; i < parameters.size(); ++i)
        statement->bind(int(i) + 1, parameters[i]);
    QVariant result;
    if (wantValue) {
        if (statement->step() && statement->columnCount() > 0)
            result = statement->value(0);
    } else {
        while (statement->step()) { }
        // Rows changed by the most recent INSERT, UPDATE or DELETE on this connection.
        result = sqlite3_changes(m_db);
    }
    statement->reset(); // a statement left running would keep the archive locked
    return result;
}

// Text that is not Plain, or that changes the schema, is not cached; runCached then hands it to
// execute(sql), which rebuilds tables as needed.
int SqlConnection::execute(const QString& sql, const QVariantList& parameters)
{
    if (m_server)
        return m_server->execute(sql, parameters, false);
    return runCached(sql, true, parameters, false).toInt();
}

// The text is in SQLite's dialect and is not translated. The server receives true where execute()
// passes false.
int SqlConnection::executeNative(const QString& sqliteSql, const QVariantList& parameters)
{
    requireOpen();
    if (m_server)
        return m_server->execute(sqliteSql, parameters, true);
    return runCached(sqliteSql, false, parameters, false).toInt();
}

QVariant SqlConnection::scalarNative(const QString& sqliteSql)
{
    requireOpen();
    // The text is in SQLite's dialect, which a server engine is not given.
    if (m_server)
        throw DbError(QStringLiteral("scalarNative: a statement of the file engine on a server"));
    return runCached(sqliteSql, false, {}, true);
}

// A file archive has none. For a server, a new session from connectAgain listens on channel, apart
// from the session used for queries.
std::unique_ptr<SqlEngine> SqlConnection::serverListener(const QString& channel) const
{
    if (!m_server)
        return nullptr;
    std::unique_ptr<SqlEngine> listener = m_server->connectAgain();
    listener->listen(channel);
    return listener;
}

int SqlConnection::serverSessionId() const
{
    // 0 for a file archive.
    return m_server ? m_server->sessionId() : 0;
}

QVariant SqlConnection::scalar(const QString& sql, const QVariantList& parameters)
{
    requireOpen();
    if (m_server)
        return m_server->scalar(sql, parameters);
    // Translated and cached: returns the first column of the first row, or a null QVariant.
    return runCached(sql, true, parameters, true);
}

// Text already cached runs at once without a second translation. Otherwise the text is translated:
// Plain statements that leave the schema alone go to the cache, and the rest run one-off, with
// AlterColumn and DropColumn rebuilding the table and returning 0. The schema cache is emptied
// both before and after a schema change.
int SqlConnection::execute(const QString& sql)
{
    requireOpen();
    if (m_server)
        return m_server->execute(sql, {}, false);
    // A hit means this text was translated earlier and found Plain and free of schema changes.
    if (m_statements.count({true, sql}))
        return runCached(sql, true, {}, false).toInt();
    const JetDialect::Statement statement = JetDialect::translate(sql);
    if (statement.kind == JetDialect::Statement::Plain && !statement.changesSchema)
        return runCached(sql, true, {}, false).toInt();
    requireLiveTransaction();
    if (statement.changesSchema)
        forgetSchemas();
    switch (statement.kind) {
    case JetDialect::Statement::AlterColumn:
        rebuildTable(statement.table, statement.column, &statement.columnDefinition);
        return 0;
    case JetDialect::Statement::DropColumn: rebuildTable(statement.table, statement.column, nullptr); return 0;
    case JetDialect::Statement::Plain: break;
    }
    SqlStatement prepared(m_db, statement.sql);
    while (prepared.step()) { }
    if (statement.changesSchema)
        forgetSchemas();
    return sqlite3_changes(m_db);
}

// Not cached: the statement is prepared again on each call and finalized when it goes out of
// scope, which ends its read.
QVariant SqlConnection::scalar(const QString& sql)
{
    requireOpen();
    if (m_server)
        return m_server->scalar(sql, {});
    requireLiveTransaction();
    SqlStatement statement(m_db, JetDialect::translate(sql).sql);
    return statement.step() && statement.columnCount() > 0 ? statement.value(0) : QVariant();
}

// SQLite's internal tables, whose names start with sqlite_, are left out. The underscore is
// escaped because LIKE would otherwise read it as any single character. The names come sorted.
QStringList SqlConnection::tableNames() const
{
    requireOpen();
    if (m_server)
        return m_server->tableNames();
    QStringList names;
    SqlStatement statement(m_db,
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                       "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (statement.step())
        names << statement.value(0).toString();
    return names;
}

bool SqlConnection::hasTable(const QString& table) const
{
    requireOpen();
    // A server is asked for the one table: listing them all costs it far more, and the program asks
    // for a table with every document it saves.
    if (m_server) {
        // This name answers false on a server without any query.
        if (table.compare(QLatin1String(PgDialect::kCatalogue), Qt::CaseInsensitive) == 0)
            return false;
        // Answers are remembered only inside a write-locked transaction and only while the
        // server's schema generation is unchanged; otherwise the memo is emptied before each
        // question.
        const bool keep = m_depth > 0 && m_writeLocked;
        if (!keep || m_tablesSeenGeneration != m_server->schemaGeneration())
            m_tablesSeen.clear();
        const QString key = table.toLower();
        if (const auto seen = m_tablesSeen.find(key); seen != m_tablesSeen.end())
            return seen->second;
        // The name is compared with lower(?). relkind 'r' and 'p' are ordinary and partitioned
        // tables, and only the current schema is searched.
        const bool found = m_server
                               ->scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = lower(?) AND "
                                                       "relkind IN ('r', 'p') AND relnamespace = (SELECT oid FROM "
                                                       "pg_namespace WHERE nspname = current_schema())"),
                                   {table})
                               .toLongLong()
            > 0;
        if (keep) {
            m_tablesSeen.emplace(key, found);
            m_tablesSeenGeneration = m_server->schemaGeneration();
        }
        return found;
    }
    // Asked for every document saved (the tables beside the catalogue): one look-up, kept prepared.
    return const_cast<SqlConnection*>(this)
        ->runCached(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
            false, {table}, true)
        .isValid();
}

// Looks in the schema cache first, keyed by the upper-cased name. A table that hasTable finds then
// has its schema loaded, so the next call answers from memory. On a server, a changed schema
// generation empties the cache first.
bool SqlConnection::hasKnownTable(const QString& table)
{
    requireOpen();
    if (m_server && m_server->schemaGeneration() != m_schemaGeneration) {
        m_schemas.clear();
        m_schemaGeneration = m_server->schemaGeneration();
    }
    if (m_schemas.contains(table.toUpper()))
        return true;
    if (!hasTable(table))
        return false;
    tableSchema(table); // kept from now on
    return true;
}

// File: a one-off, case-insensitive look-up in sqlite_master. Server: pg_indexes in the current
// schema, matched with lower(?).
bool SqlConnection::hasIndex(const QString& index) const
{
    requireOpen();
    if (m_server)
        return m_server
                   ->scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                                           "indexname = lower(?)"),
                       {index})
                   .toLongLong()
            > 0;
    SqlStatement statement(
        m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE"));
    statement.bind(1, index);
    return statement.step();
}

// Returns a reference into m_schemas that stays valid until the cache is cleared, as close() and a
// changed server generation do.
const TableSchema& SqlConnection::tableSchema(const QString& table)
{
    requireOpen();
    if (m_server && m_server->schemaGeneration() != m_schemaGeneration) {
        m_schemas.clear();
        m_schemaGeneration = m_server->schemaGeneration();
    }
    const QString key = table.toUpper();
    if (auto it = m_schemas.find(key); it != m_schemas.end())
        return it->second;
    if (m_server)
        return m_schemas.emplace(key, m_server->tableSchema(table)).first->second;

    TableSchema schema;
    // table_info columns used: 1 is the name, 2 the declared type, 3 the not-null flag, and 5 the
    // position in the primary key, which is 0 for columns outside it.
    SqlStatement info(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteSqlName(table)));
    while (info.step()) {
        ColumnInfo column;
        column.name = info.value(1).toString();
        column.declaredType = info.value(2).toString();
        column.type = parseDeclaredType(column.declaredType);
        column.notNull = info.value(3).toLongLong() != 0;
        column.keyPosition = int(info.value(5).toLongLong());
        schema.columns.push_back(column);
    }
    // table_info returns no rows for an unknown table rather than an error, so an empty result
    // means the table is missing.
    if (schema.columns.empty())
        throw DbError(
            QCoreApplication::translate("SqlConnection", "Die Tabelle \"%1\" ist nicht vorhanden.").arg(table));
    SqlStatement nameQuery(m_db,
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                       "COLLATE NOCASE"));
    nameQuery.bind(1, table);
    // Keeps the name as written in the schema, for example Orders when asked for ORDERS.
    schema.name = nameQuery.step() ? nameQuery.value(0).toString() : table;
    std::vector<const ColumnInfo*> keys;
    for (const ColumnInfo& column : schema.columns)
        if (column.keyPosition > 0)
            keys.push_back(&column);
    // Puts composite keys in key order. Example: A with key position 2 and B with position 1 give
    // keyColumns [B, A].
    std::sort(keys.begin(), keys.end(), [](auto a, auto b) { return a->keyPosition < b->keyPosition; });
    for (const ColumnInfo* column : keys)
        schema.keyColumns << column->name;
    return m_schemas.emplace(key, std::move(schema)).first->second;
}

// Changes or drops a column by copying the table. A new table is built under a temporary name, the
// kept columns are copied over, the original is dropped, the copy is renamed, and the indexes and
// triggers are made again. All of this runs in one transaction, or in a savepoint inside an open
// one, so a failure leaves the table as it was.
void SqlConnection::rebuildTable(const QString& table, const QString& column, const QString* newDefinition)
{
    SqlTransaction transaction(*this);
    QString tableName;
    QString tableSql;
    {
        SqlStatement source(m_db,
            QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = "
                           "?1 COLLATE NOCASE"));
        source.bind(1, table);
        if (!source.step())
            throw DbError(
                QCoreApplication::translate("SqlConnection", "Die Tabelle \"%1\" ist nicht vorhanden.").arg(table));
        tableName = source.value(0).toString();
        tableSql = source.value(1).toString();
    }
    // items and columnNames run in parallel. An item with an empty name is a table constraint, as
    // the drop check below treats it.
    JetDialect::TableDefinition def = JetDialect::parseCreateTable(tableSql);

    const qsizetype at = [&] {
        for (qsizetype i = 0; i < def.columnNames.size(); ++i)
            if (def.columnNames[i].compare(column, Qt::CaseInsensitive) == 0)
                return i;
        return qsizetype(-1);
    }();
    if (at < 0)
        throw DbError(QCoreApplication::translate("SqlConnection", "Das Feld \"%1\" ist nicht vorhanden.").arg(column));

    // When altering, every named column is copied, the changed one included, so its data moves
    // into the new definition. When dropping, that column is left out.
    QStringList keptColumns;
    for (const QString& name : def.columnNames)
        if (!name.isEmpty() && (newDefinition || name.compare(column, Qt::CaseInsensitive) != 0))
            keptColumns << quoteSqlName(name);

    if (newDefinition) {
        def.items[at] = *newDefinition;
    } else {
        // A table constraint that lists the column, such as a composite key, stops the drop before
        // anything is changed.
        for (qsizetype i = 0; i < def.items.size(); ++i) {
            if (def.columnNames[i].isEmpty()
                && JetDialect::constraintColumns(def.items[i]).contains(column, Qt::CaseInsensitive))
                throw DbError(QCoreApplication::translate(
                    "SqlConnection", "Das Feld \"%1\" ist Teil eines Schlüssels und kann nicht gelöscht werden.")
                                  .arg(column));
        }
        def.items.removeAt(at);
        def.columnNames.removeAt(at);
    }

    // Indexes and triggers of the table are made again afterwards, except those naming a dropped column.
    QStringList dependents;
    {
        SqlStatement others(m_db,
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                           "AND tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL"));
        others.bind(1, tableName);
        while (others.step()) {
            const QString sql = others.value(0).toString();
            // Whole tokens are compared through unquoted(), not substrings, so a column Nr does
            // not match a token NrOld.
            bool names = false;
            for (const SqlToken& token : significantTokens(sql))
                if (token.unquoted().compare(column, Qt::CaseInsensitive) == 0)
                    names = true;
            // When altering, every index and trigger is made again. When dropping, only those that
            // do not name the column are.
            if (newDefinition || !names)
                dependents << sql;
        }
    }

    const QString temporary = tableName + QStringLiteral("_dxrebuild");
    const QString columns = keptColumns.join(QStringLiteral(", "));
    auto run = [this](const QString& sql) {
        SqlStatement statement(m_db, sql);
        while (statement.step()) { }
    };
    run(JetDialect::buildCreateTable(temporary, def.items, def.suffix));
    run(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
            .arg(quoteSqlName(temporary), columns, quoteSqlName(tableName)));
    run(QStringLiteral("DROP TABLE %1").arg(quoteSqlName(tableName)));
    run(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteSqlName(temporary), quoteSqlName(tableName)));
    for (const QString& sql : dependents)
        run(sql);
    // The cache is cleared before the commit, so no TableSchema from before the change survives.
    forgetSchemas();
    transaction.commit();
}

// Depth 0 starts a real transaction. Deeper calls add savepoints named by depth (dx_1, dx_2, …),
// which commit and rollback release or undo in reverse. Example: begin, begin, commit sends BEGIN,
// SAVEPOINT dx_1, RELEASE dx_1 and leaves m_depth at 1.
void SqlConnection::beginTransaction(bool immediate)
{
    requireOpen();
    if (m_server) {
        if (m_depth == 0) {
            m_server->begin(immediate, m_writeLockRetry, m_busyTimeout);
            // hasTable keeps its memo only while this flag is set.
            m_writeLocked = immediate;
            m_tablesSeen.clear();
        } else {
            m_server->savepoint(m_depth);
        }
        ++m_depth;
        return;
    }
    if (m_depth == 0 && immediate && m_writeLockRetry) {
        // Each attempt fails at once while another connection writes; the policy waits and decides.
        waitForLocks(0);
        for (int failures = 1;; ++failures) {
            try {
                executeNative(QStringLiteral("BEGIN IMMEDIATE"));
                break;
            } catch (const DbError& error) {
                // A non-busy error, or a policy that returns false for this failure count (1, 2,
                // …), rethrows; m_depth is then not raised.
                if (!error.isBusy() || !m_writeLockRetry(error, failures)) {
                    waitForLocks(m_busyTimeout);
                    throw;
                }
            }
        }
        waitForLocks(m_busyTimeout);
    } else if (m_depth == 0)
        executeNative(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        executeNative(QStringLiteral("SAVEPOINT dx_%1").arg(m_depth)); // refused when the transaction was lost
    ++m_depth;
}

void SqlConnection::commit()
{
    requireOpen();
    if (m_depth == 0)
        throw DbError(QCoreApplication::translate("SqlConnection", "Es ist keine Transaktion aktiv."));
    if (m_server) {
        if (m_depth == 1) {
            m_depth = 0; // a failed commit ends the transaction on the server as well
            m_server->commit();
        } else {
            m_server->releaseSavepoint(m_depth - 1);
            --m_depth;
        }
        return;
    }
    // A transaction that SQLite has already rolled back is reported, not committed as if nothing
    // had happened.
    requireLiveTransaction();
    if (m_depth == 1)
        executeNative(QStringLiteral("COMMIT"));
    else
        executeNative(QStringLiteral("RELEASE dx_%1").arg(m_depth - 1));
    // The depth drops only after COMMIT or RELEASE succeeded. If COMMIT throws, for example on a
    // busy lock, m_depth stays so the caller can roll back.
    --m_depth;
}

void SqlConnection::rollback()
{
    requireOpen();
    if (m_depth == 0)
        throw DbError(QCoreApplication::translate("SqlConnection", "Es ist keine Transaktion aktiv."));
    // The depth drops first, so it is already right if the statement below throws. Example: at
    // depth 2, m_depth becomes 1, and dx_1 is rolled back to and released.
    --m_depth;
    if (m_server) {
        if (m_depth == 0)
            m_server->rollback();
        else
            m_server->rollbackToSavepoint(m_depth);
        forgetSchemas();
        return;
    }
    if (m_depth == 0) {
        // A transaction that SQLite has already ended is not rolled back again; SQLite would
        // refuse that because no transaction is active.
        if (!sqlite3_get_autocommit(m_db))
            executeNative(QStringLiteral("ROLLBACK"));
    } else if (!sqlite3_get_autocommit(m_db)) { // a lost transaction has nothing left to undo
        executeNative(QStringLiteral("ROLLBACK TO dx_%1").arg(m_depth));
        // ROLLBACK TO leaves the savepoint on the stack. RELEASE removes it so the name can be
        // used again at this depth.
        executeNative(QStringLiteral("RELEASE dx_%1").arg(m_depth));
    }
    // Rolled-back DDL may have changed tables, so cached schemas are dropped.
    forgetSchemas();
}

qint64 SqlConnection::lastInsertId() const
{
    requireOpen();
    // SQLite gives 0 when this connection has inserted nothing.
    return m_server ? m_server->lastInsertId() : qint64(sqlite3_last_insert_rowid(m_db));
}

// Turns an empty rowid table into a WITHOUT ROWID table by dropping it and creating it again from
// its stored CREATE text plus that clause. The NOT EXISTS subquery returns the text only while the
// table has no rows. Server archives, missing tables and tables already WITHOUT ROWID are left as
// they are.
void SqlConnection::storeByKey(const QString& table)
{
    if (isServer())
        return;
    QString sql;
    {
        SqlStatement read(m_db,
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1 AND NOT EXISTS "
                           "(SELECT 1 FROM \"%1\")")
                .arg(table));
        read.bind(1, table);
        if (read.step())
            sql = read.value(0).toString();
    }
    if (sql.isEmpty() || sql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive))
        return;
    try {
        // The write lock is taken at BEGIN, before the DROP.
        SqlTransaction transaction(*this, true);
        SqlStatement(m_db, QStringLiteral("DROP TABLE \"%1\"").arg(table)).step();
        // SQLite refuses WITHOUT ROWID for a table without a PRIMARY KEY. The throw then unwinds
        // the transaction, and its destructor rolls back the DROP.
        SqlStatement(m_db, sql + QStringLiteral(" WITHOUT ROWID")).step();
        transaction.commit();
    } catch (const DxError&) {
        // The table stays as it was made.
    }
    // Cleared in every outcome, success or failure.
    forgetSchemas();
}

void SqlConnection::vacuumInto(const QString& target)
{
    requireOpen();
    if (m_server)
        throw DbError(QCoreApplication::translate(
            "SqlConnection", "Ein Archiv auf einem Datenbankserver wird vom Server selbst verdichtet."));
    // VACUUM INTO writes a compacted copy to the bound target while the archive stays open and
    // unchanged.
    SqlStatement statement(m_db, QStringLiteral("VACUUM INTO ?1"));
    statement.bind(1, target);
    try {
        statement.step();
    } catch (const DbError& error) {
        if ((error.code() & 0xff) == SQLITE_FULL)
            throw DbError(diskFullText(target), error.code()); // the copy's disk, not the archive's
        throw;
    }
}

// Opens the file for sole use with the same existence and truncation checks as open(), but without
// configure(). The text order is only read here and never written.
void SqlConnection::openExclusive(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QCoreApplication::translate("SqlConnection", "Die Datei \"%1\" wurde nicht gefunden.").arg(path));
    if (looksTruncated(path))
        throw DbError(openFailureText(SQLITE_CORRUPT, path, QStringLiteral("database disk image is malformed")));
    openHandle(path, SQLITE_OPEN_READWRITE);
    SqlFunctions::install(m_db);
    waitForLocks(m_busyTimeout);
    auto run = [this](const char* pragma) -> QString {
        SqlStatement statement(m_db, QString::fromLatin1(pragma));
        return statement.step() && statement.columnCount() > 0 ? statement.value(0).toString() : QString();
    };
    try {
        // In this locking mode a lock once taken is kept until the connection closes.
        run("PRAGMA locking_mode=EXCLUSIVE");
        // Leaving the write-ahead log checkpoints it into the file, removes it, and is refused
        // while any other connection has the archive open.
        if (run("PRAGMA journal_mode=DELETE").compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
            throw DbError(openFailureText(SQLITE_BUSY, path, QStringLiteral("database is locked")), SQLITE_BUSY);
        // The exclusive lock keeps every other connection out from now on.
        run("BEGIN EXCLUSIVE");
        // The empty transaction leaves the exclusive lock held, because of the locking mode set
        // above.
        run("COMMIT");
        // Nothing is written any more: a journal kept under the archive's name by this connection
        // would otherwise be removed by name when it closes, after the file may have been replaced.
        run("PRAGMA journal_mode=TRUNCATE");
        // false: the archive is not reindexed here. An older text order is installed for reading
        // instead.
        settleTextOrder(false);
    } catch (const DbError& error) {
        // The DELETE check throws with SQLITE_BUSY. An error without a code takes the handle's
        // extended code instead.
        const int code = error.code() ? error.code() : sqlite3_extended_errcode(m_db);
        // Busy failures are reworded with the path; other errors keep their message.
        const QString text = error.isBusy() ? openFailureText(code, path, engineText(m_db)) : error.message();
        close();
        throw DbError(text, code);
    }
}

// Reads the file as it is: there is no truncation check, and the journal mode and cache size are
// left alone.
void SqlConnection::openReadOnly(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw DbError(QCoreApplication::translate("SqlConnection", "Die Datei \"%1\" wurde nicht gefunden.").arg(path));
    openHandle(path, SQLITE_OPEN_READONLY);
    SqlFunctions::install(m_db);
    waitForLocks(m_busyTimeout);
    try {
        // Reading the schema makes a file that is not an archive fail here rather than at a later
        // query.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        // A read-only archive in an older text order is read with the older collation instead of
        // being reindexed.
        settleTextOrder(false);
    } catch (const DbError&) {
        const int code = sqlite3_extended_errcode(m_db);
        const QString text = openFailureText(code, m_path, engineText(m_db));
        close();
        throw DbError(text, code);
    }
}

QStringList SqlConnection::integrityProblems()
{
    requireOpen();
    if (m_server)
        return {}; // the server keeps its own files sound
    QStringList problems;
    SqlStatement statement(m_db, QStringLiteral("PRAGMA integrity_check"));
    while (statement.step()) {
        const QString line = statement.value(0).toString();
        if (line.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            problems << line;
    }
    return problems;
}

// One count(*) per table from tableNames(); for a file, the name is quoted with quoteSqlName.
std::map<QString, qint64> SqlConnection::rowCounts()
{
    std::map<QString, qint64> counts;
    for (const QString& table : tableNames()) {
        if (m_server) {
            counts[table] = m_server->scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(table), {}).toLongLong();
            continue;
        }
        SqlStatement statement(m_db, QStringLiteral("SELECT count(*) FROM %1").arg(quoteSqlName(table)));
        counts[table] = statement.step() ? statement.value(0).toLongLong() : 0;
    }
    return counts;
}

// Tests, with F_GETLK, whether another process holds a lock in SQLite's shared-lock range on the
// file. F_GETLK reports a conflicting lock without taking one. A missing file, or one that cannot
// be opened, answers false.
bool SqlConnection::isOpenInOtherProcess(const QString& path)
{
    struct stat file
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return false;
    // Closing any descriptor of a file gives up all of this process's locks on it, those of its
    // own connections included; so a descriptor this process has open already is asked when
    // there is one, and a new one is opened (and closed) only when there is none.
    int descriptor = -1;
    // Linux only: /proc/self/fd lists this process's descriptors by number. Each is matched by
    // device and inode, so another path to the same file is found too.
    QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int fd = entry.toInt(&number);
        struct stat open
        {
        };
        // Entries that are not numbers are skipped.
        if (number && ::fstat(fd, &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino) {
            descriptor = fd;
            break;
        }
    }
    const bool own = descriptor < 0;
    // O_CLOEXEC keeps this short-lived descriptor out of any child process started meanwhile.
    if (own)
        descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // The range of SQLite's shared lock; locks of this process never show here.
    struct flock lock
    {
    };
    // A write lock is asked about because any read or write lock that another process holds in the
    // range conflicts with it.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000002;
    lock.l_len = 510;
    // When nothing conflicts, F_GETLK sets l_type to F_UNLCK. A failing fcntl also answers false.
    const bool locked = ::fcntl(descriptor, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    if (own)
        ::close(descriptor);
    return locked;
}

// The value is kept for later opens, for second connections, and for a server's next begin. It is
// applied at once only to an open file handle.
void SqlConnection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (m_db)
        waitForLocks(milliseconds);
}

// SQLite's own wait sleeps ever longer, up to 100 ms at a time, so a lock given back early was
// taken up late: a thread writing beside the program's own saves (the index thread) lost most of
// each wait. This one looks again every few milliseconds.
void SqlConnection::waitForLocks(int milliseconds)
{
    // The limit lives in the object because the capture-less callback reaches it through the this
    // pointer given as user data.
    m_lockWaitLimit = milliseconds;
    if (milliseconds <= 0) {
        // Zero or less removes the handler, so a locked database fails at once with SQLITE_BUSY.
        sqlite3_busy_handler(m_db, nullptr, nullptr);
        return;
    }
    sqlite3_busy_handler(
        m_db,
        [](void* connection, int attempt) -> int {
            auto& self = *static_cast<SqlConnection*>(connection);
            const auto now = std::chrono::steady_clock::now();
            // SQLite passes 0 on the first call of each wait, which starts the clock for that
            // wait.
            if (attempt == 0)
                self.m_lockWaitStart = now;
            // Returning 0 makes SQLite give up with SQLITE_BUSY. Example: with a limit of 5000 ms,
            // the call fails after about 5 s of retries.
            if (now - self.m_lockWaitStart >= std::chrono::milliseconds(self.m_lockWaitLimit))
                return 0;
            // The first ten retries sleep 0.5 ms each, and later ones 2 ms.
            std::this_thread::sleep_for(std::chrono::microseconds(attempt < 10 ? 500 : 2000));
            return 1;
        },
        this);
}

QString SqlConnection::lastErrorText() const
{
    // Empty when no file handle is open, which includes every server archive.
    return m_db ? engineText(m_db) : QString();
}

QString SqlConnection::archiveEngineName() const
{
    // The server's own engine, or else the SQLite library this program is linked with.
    return m_server ? m_server->engineName() : engineName();
}

QString SqlConnection::archiveEngineVersion() const
{
    return m_server ? m_server->engineVersion() : engineVersion();
}

QString SqlConnection::engineName()
{
    return QStringLiteral("SQLite");
}

QString SqlConnection::engineVersion()
{
    // The version of the library linked at run time, not of the headers it was built with.
    return QString::fromLatin1(sqlite3_libversion());
}

QString SqlConnection::connectionString()
{
    if (m_server)
        return m_server->connectionString();
    if (!m_db)
        return {};
    // Example for a file: Data Source=x.db;Journal Mode=wal;Busy Timeout=5000. The journal mode is
    // queried at each call. The string is empty when nothing is open.
    return QStringLiteral("Data Source=%1;Journal Mode=%2;Busy Timeout=%3")
        .arg(m_path, scalar(QStringLiteral("PRAGMA journal_mode")).toString())
        .arg(m_busyTimeout);
}

// --- SqlTransaction -----------------------------------------------------------------------

SqlTransaction::SqlTransaction(SqlConnection& connection, bool immediate)
    : m_connection(connection)
{
    // The transaction begins in the constructor, so each object stands for one level of m_depth.
    m_connection.beginTransaction(immediate);
}

SqlTransaction::~SqlTransaction()
{
    // After commit() there is nothing left to undo.
    if (!m_open)
        return;
    try {
        // Destructors must not throw, least of all while unwinding from another error, so a
        // failing rollback is swallowed.
        m_connection.rollback();
    } catch (...) {
        // A failed rollback leaves nothing more to undo here.
    }
}

void SqlTransaction::commit()
{
    m_connection.commit();
    // m_open is cleared only after commit returned. If commit throws, the destructor still rolls
    // back this level.
    m_open = false;
}

/*
 * Lets a connection learn cheaply whether other connections changed a set of tables. install puts
 * shared triggers into the archive: on a file they add one to the single row of DOCCHANGES per
 * changed row, and on a server they call a function that sends pg_notify on one channel. The
 * constructor then prepares this connection's side. On a file, temporary triggers count only its
 * own changes in a temporary twin table; on a server, a listener and the own session number are
 * kept. changedByOthers compares the shared count less the own count, or the announcing sessions,
 * with what it saw last.
 */
#include "ChangeFeed.h"

#include "platform/Errors.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlEngine.h"

#include <algorithm>

namespace {
// The counter of changes (a file) and the channel of the announcements (a server).
const QString kCounterTable = QStringLiteral("DOCCHANGES");
// Also the prefix of the own triggers' names, so they never share a name with the DOCCHANGES_…
// triggers of the file.
const QString kOwnCounterTable = QStringLiteral("DOCCHANGESOWN"); // temporary, one per connection
const QString kChannel = QStringLiteral("doxarel_changes");
const QString kNotifyFunction = QStringLiteral("doxarel_changed");

enum class Event { Insert, Update, Delete };

// Gives the SQL keyword of the event, used in the trigger statement and as the last part of
// trigger names; the final return is reached only for a value outside the three enumerators.
QString eventName(Event event)
{
    switch (event) {
    case Event::Insert: return QStringLiteral("INSERT");
    case Event::Update: return QStringLiteral("UPDATE");
    case Event::Delete: return QStringLiteral("DELETE");
    }
    return {};
}

// The trigger bumping a counter after each changed row, as SQLite runs triggers (a trigger's body names
// its tables without their schema: a temporary one finds the temporary counter). An update that
// changes the bookkeeping column is not counted.
QString fileTrigger(
    const QString& trigger, bool temporary, const ChangeFeed::Table& table, Event event, const QString& counter)
{
    // Example: an update trigger on a table with bookkeeping column INDEXTIME gets WHEN
    // NEW."INDEXTIME" IS OLD."INDEXTIME"; IS, unlike =, treats two NULLs as equal, so such rows
    // still count.
    QString when;
    if (event == Event::Update && !table.bookkeepingColumn.isEmpty())
        when = QStringLiteral(" WHEN NEW.\"%1\" IS OLD.\"%1\"").arg(table.bookkeepingColumn);
    // A temporary trigger names its table with main. because it watches the archive's table from
    // the temp schema; its unqualified counter then resolves to the temporary copy, while the
    // shared trigger's resolves to the file's.
    return QStringLiteral("CREATE %1TRIGGER IF NOT EXISTS \"%2\" AFTER %3 ON %4\"%5\"%6 BEGIN UPDATE %7 SET CHANGES = "
                          "CHANGES + 1; END")
        .arg(temporary ? QStringLiteral("TEMP ") : QString(), trigger, eventName(event),
            temporary ? QStringLiteral("main.") : QString(), table.name, when, counter);
}

QString triggerName(const QString& prefix, const ChangeFeed::Table& table, Event event)
{
    // Example: prefix DOCCHANGES, table doc and Update give DOCCHANGES_DOC_UPDATE; the server side
    // lowercases this name.
    return prefix + QLatin1Char('_') + table.name.toUpper() + QLatin1Char('_') + eventName(event);
}

constexpr Event kEvents[] = {Event::Insert, Event::Update, Event::Delete};

void installOnFile(SqlConnection& connection, const std::vector<ChangeFeed::Table>& tables)
{
    // Runs at every opening: IF NOT EXISTS and the guarded insert never add a second counter row
    // nor reset a count already there.
    connection.executeNative(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (CHANGES INTEGER NOT NULL)").arg(kCounterTable));
    connection.executeNative(
        QStringLiteral("INSERT INTO \"%1\" (CHANGES) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM \"%1\")")
            .arg(kCounterTable));
    for (const ChangeFeed::Table& table : tables)
        for (Event event : kEvents)
            connection.executeNative(
                fileTrigger(triggerName(kCounterTable, table, event), false, table, event, kCounterTable));
}

// On a server one announcement per statement that inserts or deletes rows, and per updated row
// (PostgreSQL sends one of equal announcements of a transaction, at its commit).
void installOnServer(SqlConnection& connection, const std::vector<ChangeFeed::Table>& tables)
{
    // CREATE OR REPLACE makes repeating this at each opening harmless; the payload is empty, so an
    // announcement tells only that some change happened.
    connection.executeNative(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                            "$$ BEGIN PERFORM pg_notify('%2', ''); RETURN NULL; END $$")
                                 .arg(kNotifyFunction, kChannel));
    for (const ChangeFeed::Table& table : tables) {
        // Lowercased to match how PostgreSQL stores unquoted identifiers, which the pg_trigger
        // lookup compares against.
        const QString rows = triggerName(kCounterTable, table, Event::Insert).toLower();
        const QString updates = triggerName(kCounterTable, table, Event::Update).toLower();
        // Each trigger is created only when pg_trigger has none of that name, in any table, so a
        // repeated install neither fails nor doubles it.
        const auto exists = [&](const QString& trigger) {
            return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_trigger WHERE tgname = ?"), {trigger})
                       .toInt()
                > 0;
        };
        // Statement-level and named after the insert event, this trigger also covers deletes: one
        // announcement per statement, however many rows it touches.
        if (!exists(rows))
            connection.executeNative(QStringLiteral(
                "CREATE TRIGGER %1 AFTER INSERT OR DELETE ON %2 FOR EACH STATEMENT EXECUTE PROCEDURE %3()")
                                         .arg(rows, table.name.toLower(), kNotifyFunction));
        if (!exists(updates)) {
            // IS NOT DISTINCT FROM is PostgreSQL's NULL-safe equality, matching the file trigger's
            // IS.
            const QString when = table.bookkeepingColumn.isEmpty()
                ? QString()
                : QStringLiteral(" WHEN (OLD.%1 IS NOT DISTINCT FROM NEW.%1)").arg(table.bookkeepingColumn.toLower());
            connection.executeNative(
                QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 FOR EACH ROW%3 EXECUTE PROCEDURE %4()")
                    .arg(updates, table.name.toLower(), when, kNotifyFunction));
        }
    }
}

std::vector<ChangeFeed::Table> presentTables(SqlConnection& connection, const std::vector<ChangeFeed::Table>& tables)
{
    std::vector<ChangeFeed::Table> present;
    for (const ChangeFeed::Table& table : tables)
        if (connection.hasTable(table.name))
            present.push_back(table);
    return present;
}
} // namespace

void ChangeFeed::install(SqlConnection& connection, const std::vector<Table>& tables)
{
    const std::vector<Table> present = presentTables(connection, tables);
    SqlTransaction transaction(connection, true);
    if (connection.isServer())
        installOnServer(connection, present);
    else
        installOnFile(connection, present);
    transaction.commit();
}

bool ChangeFeed::isInstalled(SqlConnection& connection)
{
    if (connection.isServer())
        return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc WHERE proname = ?"), {kNotifyFunction})
                   .toInt()
            > 0;
    return connection.hasTable(kCounterTable);
}

ChangeFeed::ChangeFeed(SqlConnection& connection, const std::vector<Table>& tables)
    : m_connection(connection)
    , m_tables(presentTables(connection, tables))
{
    // A server needs no per-connection triggers, since the shared ones announce every change to
    // the listener; m_version and m_othersChanges stay 0 here.
    if (connection.isServer()) {
        m_listener = connection.serverListener(kChannel);
        m_ownSession = connection.serverSessionId();
        return;
    }
    // This connection's own changes, counted by triggers only it has.
    connection.executeNative(
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS \"%1\" (CHANGES INTEGER NOT NULL)").arg(kOwnCounterTable));
    connection.executeNative(
        QStringLiteral("INSERT INTO temp.\"%1\" (CHANGES) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM temp.\"%1\")")
            .arg(kOwnCounterTable));
    for (const Table& table : m_tables)
        for (Event event : kEvents)
            connection.executeNative(
                fileTrigger(triggerName(kOwnCounterTable, table, event), true, table, event, kOwnCounterTable));
    // Baselines taken now, so changes made before the feed began are not reported by the first
    // call.
    m_version = dataVersion();
    m_othersChanges = othersChanges();
}

ChangeFeed::~ChangeFeed()
{
    // Only the file path made temporary triggers; on a server, or once the connection is gone,
    // there is nothing to drop.
    if (m_listener || !m_connection.isConnected())
        return;
    try {
        for (const Table& table : m_tables)
            for (Event event : kEvents)
                m_connection.executeNative(QStringLiteral("DROP TRIGGER IF EXISTS temp.\"%1\"")
                                               .arg(triggerName(kOwnCounterTable, table, event)));
    } catch (const DxError&) {
        // The connection's temporary triggers end with it anyway.
    }
}

qint64 ChangeFeed::dataVersion()
{
    // Changes only when another connection commits (SQLite's own promise).
    return m_connection.scalarNative(QStringLiteral("PRAGMA data_version")).toLongLong();
}

qint64 ChangeFeed::othersChanges()
{
    // Shared count less own count. Example: DOCCHANGES at 10 and own at 4 give 6. After this
    // connection changes 2 rows both rise by 2 and it stays 6; after another connection changes 1
    // row it is 7.
    return m_connection
        .scalarNative(QStringLiteral("SELECT (SELECT CHANGES FROM main.\"%1\") - (SELECT CHANGES FROM temp.\"%2\")")
                          .arg(kCounterTable, kOwnCounterTable))
        .toLongLong();
}

bool ChangeFeed::changedByOthers()
{
    // takeAnnouncements drains what arrived since the last call; any announcement from another
    // session counts, so this connection's own alone answer false.
    if (m_listener) {
        const std::vector<int> sessions = m_listener->takeAnnouncements();
        return std::any_of(sessions.begin(), sessions.end(), [this](int session) { return session != m_ownSession; });
    }
    // The cheap check first: without another connection's commit data_version stays the same and
    // the counters are not read.
    const qint64 version = dataVersion();
    if (version == m_version)
        return false;
    // Stored even when the count turns out unchanged, as when another connection committed only to
    // tables without triggers, so the next call starts again from the cheap check.
    m_version = version;
    const qint64 others = othersChanges();
    if (others == m_othersChanges)
        return false;
    m_othersChanges = others;
    return true;
}

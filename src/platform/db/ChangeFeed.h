#pragma once

#include <QString>

#include <memory>
#include <vector>

class SqlConnection;
class SqlEngine;

// Whether other connections changed some tables of an archive, asked cheaply and often (a window
// asks twice a second). The tables' triggers count every change in a one-row table (a file) or
// announce it (a server's NOTIFY); a connection's own changes are told apart: on a file its own
// temporary triggers count them, on a server the announcements carry the session's number.
class ChangeFeed
{
public:
    struct Table
    {
        QString name;
        // A column only bookkeeping writes (the index's time): an update that changes it is none.
        QString bookkeepingColumn;
    };

    // The counter and the triggers of the tables where they are missing; a table that is not there
    // is left out. Runs at every opening, so that an archive of an earlier version gets them.
    static void install(SqlConnection& connection, const std::vector<Table>& tables);
    // Whether the tables' changes are counted or announced (the archive was opened by a version
    // that installs them, with write rights).
    static bool isInstalled(SqlConnection& connection);

    // Starts listening for the connection; raises DbError when the listening cannot start.
    ChangeFeed(SqlConnection& connection, const std::vector<Table>& tables);
    ~ChangeFeed();
    ChangeFeed(const ChangeFeed&) = delete;
    ChangeFeed& operator=(const ChangeFeed&) = delete;

    // Whether another connection changed one of the tables since the last call (or since the feed
    // began). On a file nothing runs unless the file changed; raises DbError when the connection
    // to a server is lost.
    bool changedByOthers();

private:
    qint64 othersChanges();
    qint64 dataVersion();

    SqlConnection& m_connection;
    std::vector<Table> m_tables;
    // A file: the file's version for this connection and the others' count at the last call.
    qint64 m_version = 0;
    qint64 m_othersChanges = 0;
    // A server: the listening connection and the session of the archive's connection.
    std::unique_ptr<SqlEngine> m_listener;
    int m_ownSession = 0;
};

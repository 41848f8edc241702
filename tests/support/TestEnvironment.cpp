/*
 * Gives each test a fresh temporary home folder, points HOME, the XDG folders and the program's
 * config folder at it, and removes it after the test together with any server databases the test
 * asked for. newServerArchive names each database from the process id and a counter and records
 * it, so OnTestEnd can drop them all. The other helpers build paths below the current home, read
 * and write files, and poll a condition while letting Qt handle events.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <libpq-fe.h>

#include <cerrno>
#include <cstdlib>

#include <signal.h>
#include <unistd.h>

namespace {
// Replaced at each test start and reset at its end; home() is empty outside a test.
std::unique_ptr<QTemporaryDir> g_home;
QStringList g_serverDatabases; // made for the running test
// Never reset, so database names stay distinct across all tests in one process.
int g_serverDatabaseCount = 0;

void dropServerDatabases()
{
    if (g_serverDatabases.isEmpty())
        return;
    // Drops run from the postgres database because a database cannot be dropped by a session
    // connected to it.
    const QByteArray address = (TestEnv::serverAddress() + QStringLiteral("/postgres")).toUtf8();
    PGconn* conn = PQconnectdb(address.constData());
    // When the connection fails nothing is dropped, and the list is still cleared below.
    if (PQstatus(conn) == CONNECTION_OK) {
        for (const QString& name : std::as_const(g_serverDatabases)) {
            const QByteArray sql = QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name).toUtf8();
            PQclear(PQexec(conn, sql.constData()));
        }
    }
    PQfinish(conn);
    g_serverDatabases.clear();
}

void setEnv(const char* name, const QString& value)
{
    qputenv(name, value.toLocal8Bit());
}
} // namespace

void TemporaryHomeListener::OnTestStart(const testing::TestInfo&)
{
    // The six X are replaced by QTemporaryDir to give a unique folder; resetting the pointer
    // removes it.
    g_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/doxarel-test-XXXXXX"));
    const QString home = g_home->path();
    setEnv("HOME", home);
    setEnv("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    setEnv("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    setEnv("XDG_CACHE_HOME", home + QStringLiteral("/.cache"));
    setEnv("XDG_DOCUMENTS_DIR", home + QStringLiteral("/Dokumente"));
    setEnv("DOXAREL_CONFIG_DIR", home + QStringLiteral("/.config/Dravonel Lumaris"));
    // Only these two are created; the cache and documents folders are left to the code under test.
    QDir(home).mkpath(QStringLiteral(".config"));
    QDir(home).mkpath(QStringLiteral(".local/share"));
}

void TemporaryHomeListener::OnTestEnd(const testing::TestInfo&)
{
    // Databases go before the home, while the server address still reads the same environment.
    dropServerDatabases();
    g_home.reset();
}

namespace TestEnv {
QString home()
{
    return g_home ? g_home->path() + QLatin1Char('/') : QString();
}

QString makeFolder(const QString& relativePath)
{
    const QString path = home() + relativePath;
    QDir().mkpath(path);
    // Always ends in '/', so callers can append file names directly.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString writeFile(const QString& relativePath, const QByteArray& contents)
{
    // An absolute path is used as is; anything else is taken below the current home, and missing
    // parent folders are created.
    const QString path = relativePath.startsWith(QLatin1Char('/')) ? relativePath : home() + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The failure is recorded but the path is still returned, so the test goes on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write(contents);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool processGone(const QString& pidFile)
{
    const qint64 pid = QString::fromLatin1(readFile(pidFile)).trimmed().toLongLong();
    // Signal 0 only checks that the process exists; ESRCH means it is gone. An empty or unreadable
    // pid file gives 0, hence false.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Gives up once more than the given milliseconds have passed, handling events for up to 20
        // ms per round.
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QString serverAddress()
{
    QString address = qEnvironmentVariable("DOXAREL_TEST_SERVER");
    // Trailing slashes are removed so appending '/' and a name gives exactly one separator.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString newServerArchive()
{
    // For process 4242 and the third database of the run this gives dxtest_4242_3.
    const QString name = QStringLiteral("dxtest_%1_%2").arg(::getpid()).arg(++g_serverDatabaseCount);
    g_serverDatabases << name;
    return serverAddress() + QLatin1Char('/') + name;
}

QString archiveName(ArchiveEngine engine, const QString& fileName)
{
    return engine == ArchiveEngine::Server ? newServerArchive() : home() + fileName;
}

QString programFolder()
{
    // The environment variable overrides the folder fixed at build time.
    QString dir = qEnvironmentVariable("DOXAREL_PROGRAM_DIR", QStringLiteral(DOXAREL_BUILD_PROGRAM_DIR));
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace TestEnv

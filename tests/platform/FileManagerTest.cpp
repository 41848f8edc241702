/*
 * Checks FileManager, which shows a file in a file manager and otherwise opens the file's folder.
 * showItem hands the file's percent-encoded file URL and the set timeout to a call function,
 * either a test lambda or FileManager::busCall over a D-Bus connection. Only when that call is
 * refused or runs out of time does it open the folder through the Shell. It reports an Outcome
 * through a callback, possibly later, so the tests wait for it. PrivateBus starts a private
 * dbus-daemon, and FakeFileManager serves the ShowItems call on it, answering or staying silent.
 */
#include "PlatformTestHelpers.h"
#include "TestEnvironment.h"

#include "platform/FileManager.h"
#include "platform/Shell.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

namespace {
using Outcome = FileManager::Outcome;

// Asks the file manager and waits for the outcome.
std::optional<Outcome> showAndWait(FileManager& manager, const QString& path, int milliseconds = 5000)
{
    std::optional<Outcome> outcome;
    manager.showItem(path, [&](const Outcome& o) { outcome = o; });
    // The outcome may come later through the callback, so this waits until it is set or the limit
    // passes; an unset outcome is returned as nullopt.
    PlatformTest::waitUntil([&] { return outcome.has_value(); }, milliseconds);
    return outcome;
}
} // namespace

TEST(FileManagerTest, TheFolderOpensThroughTheDesktopOnlyWhenNoFileManagerAccepts)
{
    const QString file = TestEnv::writeFile(QStringLiteral("Neuer Ordner/Müller & Söhne.pdf"), "%PDF");
    const QString folder = TestEnv::home() + QStringLiteral("Neuer Ordner");
    // One row per path: the file manager accepts and the shell is not used; it refuses and the
    // desktop opens the folder; it refuses and the open fails, which yields a failure text naming
    // the folder.
    const struct
    {
        bool accepted;
        bool opens;
        QStringList opened;
        bool byFileManager;
        bool folderOpened;
        bool failed;
    } cases[] = {
        {true, true, {}, true, false, false},
        {false, true, {folder}, false, true, false},
        {false, false, {folder}, false, false, true},
    };
    for (const auto& c : cases) {
        RecordingShell shell;
        shell.setResult(RecordingShell::Operation::Open, c.opens);
        QStringList uris;
        int timeout = 0;
        // This call function takes the bus's place: it keeps the URLs and timeout it is given and
        // answers at once through the callback.
        FileManager manager(shell, [&](const QStringList& items, int milliseconds, std::function<void(bool)> answered) {
            uris = items;
            timeout = milliseconds;
            answered(c.accepted);
        });
        manager.setTimeout(1234);
        const std::optional<Outcome> outcome = showAndWait(manager, file);
        ASSERT_TRUE(outcome);
        // The item goes as an encoded file URL.
        EXPECT_EQ(uris,
            QStringList{QStringLiteral("file://") + TestEnv::home().toUtf8().toPercentEncoding("/")
                + QStringLiteral("Neuer%20Ordner/M%C3%BCller%20&%20S%C3%B6hne.pdf")});
        EXPECT_EQ(timeout, 1234);
        QStringList opened;
        // The first argument of each shell call is the path it opened; when the file manager
        // accepts, the list stays empty.
        for (const RecordingShell::Call& call : shell.calls())
            opened << call.arguments.value(0);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(outcome->byFileManager, c.byFileManager);
        EXPECT_EQ(outcome->folderOpened, c.folderOpened);
        // failure is empty exactly when the folder was shown one way or the other.
        EXPECT_EQ(outcome->failure.isEmpty(), !c.failed);
        if (c.failed)
            EXPECT_EQ(outcome->failure, QStringLiteral("Der Ordner \"%1\" kann nicht angezeigt werden.").arg(folder));
    }
}

namespace {
// A private message bus for the test, ended with it.
class PrivateBus
{
public:
    // If dbus-daemon is missing or does not start, address stays empty, which the test takes as
    // the signal to skip.
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // --print-address=1 makes the daemon write its address to file descriptor 1, its standard
        // output; --nofork keeps it the very child that m_process kills.
        m_process.start(daemon,
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                QStringLiteral("--print-address=1")});
        if (!m_process.waitForStarted(5000))
            return;
        // Output may come in pieces, so it is gathered until a full line is there.
        PlatformTest::waitUntil([&] {
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
            return m_output.contains('\n');
        });
        // The first line, trimmed, is the address to connect to.
        address = QString::fromUtf8(m_output).section(QLatin1Char('\n'), 0, 0).trimmed();
    }
    ~PrivateBus()
    {
        // The named connections are dropped before the daemon is killed; the names must be the
        // ones the test passes to connect.
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // connectToBus with a name already in use gives back that same connection.
    QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address, name); }

    QString address;

private:
    QProcess m_process;
    QByteArray m_output;
};

// A file manager on the bus: it records what ShowItems is given and answers, or never answers.
class FakeFileManager : public QDBusVirtualObject
{
public:
    // When false, calls are still recorded but no reply is sent, so the caller can only end by its
    // time limit.
    bool answers = true;
    QList<QVariantList> calls;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Anything but FileManager1.ShowItems returns false, leaving the message to the D-Bus
        // library.
        if (message.interface() != QLatin1String("org.freedesktop.FileManager1")
            || message.member() != QLatin1String("ShowItems"))
            return false;
        calls << message.arguments();
        if (answers)
            connection.send(message.createReply());
        return true;
    }
};
} // namespace

TEST(FileManagerTest, TheServiceIsAskedOnTheBusAndASilentOneRunsIntoTheTimeLimit)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    const QString file = TestEnv::writeFile(QStringLiteral("Briefe/Brief.odt"), "x");
    QDBusConnection client = bus.connect(QStringLiteral("client"));
    ASSERT_TRUE(client.isConnected());
    RecordingShell shell;
    // busCall builds the call function that sends ShowItems through the client connection.
    FileManager manager(shell, FileManager::busCall(client));
    manager.setTimeout(300);

    // No file manager on the bus: the folder opens through the desktop.
    std::optional<Outcome> outcome = showAndWait(manager, file);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->byFileManager);
    ASSERT_EQ(shell.calls().size(), 1);
    // With no service registered the call fails, so the file's folder is opened instead.
    EXPECT_EQ(shell.calls().first().arguments.value(0), TestEnv::home() + QStringLiteral("Briefe"));

    // A file manager that answers is given the file's URL and a startup id.
    QDBusConnection service = bus.connect(QStringLiteral("service"));
    FakeFileManager fake;
    // The fake is registered on a second connection under the well-known name, so the client's
    // call reaches it.
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fake));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    shell.clear();
    outcome = showAndWait(manager, file);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->byFileManager);
    EXPECT_TRUE(shell.calls().isEmpty());
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls.first().value(0).toStringList(), FileManager::itemUris({file}));
    // The second argument, the startup id, is an empty string here.
    EXPECT_EQ(fake.calls.first().value(1).toString(), QString());

    // One that takes the call and never answers: after the time limit the folder opens.
    fake.answers = false;
    // The limit is ten times the 300 ms timeout, so an outcome within it shows the silent call was
    // cut off by the timeout.
    QDeadlineTimer limit(3000);
    outcome = showAndWait(manager, file);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(limit.hasExpired());
    EXPECT_FALSE(outcome->byFileManager);
    EXPECT_TRUE(outcome->folderOpened);
    EXPECT_EQ(fake.calls.size(), 2);

    // An answer that comes after the manager is gone reaches nobody.
    bool heard = false;
    {
        // This manager is destroyed with its call still pending; waiting 500 ms, past its 200 ms
        // limit, shows its callback is never invoked.
        FileManager shortLived(shell, FileManager::busCall(client));
        shortLived.setTimeout(200);
        shortLived.showItem(file, [&](const Outcome&) { heard = true; });
    }
    // The predicate never holds, so this just waits the full 500 ms.
    PlatformTest::waitUntil([] { return false; }, 500);
    EXPECT_FALSE(heard);
    // The fake is a local destroyed before the connection, so its object path is unregistered
    // first.
    service.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
}

/*
 * Shows a file in the desktop's file manager through a replaceable asynchronous call, and falls
 * back to opening the file's folder through Shell. showItem turns the path into an encoded file
 * URI, passes it with the timeout to the call, and builds an Outcome when the call reports back. A
 * QObject owned by the instance is watched through a QPointer, so an answer arriving after the
 * instance is destroyed is dropped.
 */
#include "platform/FileManager.h"

#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QUrl>

namespace {
const QString kService = QStringLiteral("org.freedesktop.FileManager1");
const QString kPath = QStringLiteral("/org/freedesktop/FileManager1");
} // namespace

FileManager::FileManager(Shell& shell, ShowItemsCall call)
    : m_shell(shell)
    , m_call(call ? std::move(call) : busCall(QDBusConnection::sessionBus()))
    , m_context(std::make_unique<QObject>())
{
}

FileManager::~FileManager() = default;

QStringList FileManager::itemUris(const QStringList& paths)
{
    QStringList uris;
    for (const QString& path : paths)
        uris << QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded());
    return uris;
}

FileManager::ShowItemsCall FileManager::busCall(const QDBusConnection& bus)
{
    return [bus](const QStringList& uris, int timeoutMs, std::function<void(bool)> answered) {
        if (!bus.isConnected()) {
            // Without a bus connection, answered(false) runs at once, before the call returns.
            answered(false);
            return;
        }
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("ShowItems"));
        // The second argument, a string, is sent empty.
        message << uris << QString();
        // A file manager that is not running may be started by the bus for the call; the time limit
        // covers that too.
        auto* watcher = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(message, timeoutMs));
        QObject::connect(
            watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, answered = std::move(answered)] {
                // The watcher has no parent and deletes itself after the reply; a timeout arrives
                // as an error reply and so is reported as false.
                watcher->deleteLater();
                answered(!watcher->isError());
            });
    };
}

void FileManager::showItem(const QString& path, std::function<void(const Outcome&)> done)
{
    const QString folder = QFileInfo(path).absolutePath();
    QPointer<QObject> alive(m_context.get());
    m_call(itemUris({path}), m_timeout, [this, alive, folder, done = std::move(done)](bool accepted) {
        // this is used only after alive shows that the instance still exists.
        if (!alive)
            return;
        Outcome outcome;
        outcome.byFileManager = accepted;
        if (!accepted) {
            // Cleared first, so lastFailure reports only this open.
            m_shell.clearLastFailure();
            outcome.folderOpened = m_shell.open(folder);
            if (!outcome.folderOpened) {
                outcome.failure = m_shell.lastFailure().isEmpty()
                    ? QCoreApplication::translate("FileManager", "Der Ordner \"%1\" kann nicht angezeigt werden.")
                          .arg(QDir::toNativeSeparators(folder))
                    : m_shell.lastFailure();
            }
        }
        if (done)
            done(outcome);
    });
}

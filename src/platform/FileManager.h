#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDBusConnection;
class QObject;
class Shell;

// Shows a file in the desktop's file manager, selected in its folder: the freedesktop service
// org.freedesktop.FileManager1 is asked (ShowItems) on the session bus. When no file manager answers
// within the time limit, or the call fails, the folder is handed to the desktop's opener instead.
// The call never blocks: the answer (or the time limit) arrives through the event loop.
class FileManager
{
public:
    // The service's call for the items (file URLs): answered(true) once it accepted them,
    // answered(false) when it failed or did not answer within timeoutMs. It may answer at once.
    using ShowItemsCall
        = std::function<void(const QStringList& uris, int timeoutMs, std::function<void(bool)> answered)>;
    // How a request ended: shown by the file manager, the folder opened instead, or neither (failure
    // holds the sentence for the user).
    struct Outcome
    {
        bool byFileManager = false;
        bool folderOpened = false;
        QString failure;
    };

    static constexpr int kDefaultTimeout = 3000;

    // Without a call, the service on the session bus.
    explicit FileManager(Shell& shell, ShowItemsCall call = {});
    ~FileManager();

    // Shows the file (or folder) selected in its folder; done (when given) hears how it ended, unless
    // this object is gone by then.
    void showItem(const QString& path, std::function<void(const Outcome&)> done = {});
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    // The items as the service takes them: absolute file URLs, encoded.
    static QStringList itemUris(const QStringList& paths);
    // The call of org.freedesktop.FileManager1.ShowItems on that bus.
    static ShowItemsCall busCall(const QDBusConnection& bus);

private:
    Shell& m_shell;
    ShowItemsCall m_call;
    int m_timeout = kDefaultTimeout;
    // Answers that arrive after this object is gone are dropped with it.
    std::unique_ptr<QObject> m_context;
};

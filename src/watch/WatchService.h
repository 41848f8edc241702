#pragma once

#include "watch/FolderWatch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class FolderChanges;

// Watches the folders of the settings, each archive's folders in a session of its own: the
// program's core with that archive open (its own connection and index thread, questions answered
// as doxarel-cli answers them, messages into the archive's log) and a TFolderWatch over it. The
// window and "doxarel-cli watch" both run it. An archive that cannot be opened is logged and
// tried again every rescan interval; its folders show why they are not watched.
class TWatchService : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        QString programFolder;
        QString settingsFolder;
        QString userName;
        QString computerName;
        TFolderWatch::Timing timing;
        // Makes the notices of a session (the system's unless replaced; none when it answers null).
        std::function<std::unique_ptr<FolderChanges>()> makeChanges;
    };

    explicit TWatchService(Setup setup);
    ~TWatchService() override;

    // Told of every event of every session, with its archive.
    std::function<void(const QString& archive, const TWatchEvent& event)> Happened;
    // Asked before a session files (see TFolderWatch::MayFile), with its archive.
    std::function<bool(const QString& archive)> MayFile;

    // The timing of the sessions opened from now on (the window's tests take short times).
    void setTiming(const TFolderWatch::Timing& timing) { m_setup.timing = timing; }

    // Watches these folders from now on: sessions of archives no longer named end, those of new
    // archives start; a session whose folders changed starts anew.
    void Watch(const QList<TWatchedFolder>& folders);
    // Ends every session, each after its index work is written.
    void StopAll();
    // Lets go of the archive for a while (its session ends; its folders wait) and takes it up again.
    void Pause(const QString& archive);
    void Resume(const QString& archive);
    // One step of every session now (tests; the sessions step by themselves while running).
    void Step();

    // Every folder of the settings, in their order.
    QList<TWatchFolderState> States() const;
    int WaitingFiles() const;
    bool isWatching() const { return !m_sessions.empty(); }

Q_SIGNALS:
    void activity();

private:
    struct Session;
    void open(Session& session);
    void close(Session& session);

    Setup m_setup;
    QList<TWatchedFolder> m_folders;
    std::vector<std::unique_ptr<Session>> m_sessions;
    QTimer m_retry; // archives that could not be opened are tried again
};

// The stop of a session's core: waits for its index thread, and for one that found the archive
// locked by another writer all the while, starts it again a few times. Answers the failure left.
std::optional<QString> FinishIndexWork(ProgramCore& core);

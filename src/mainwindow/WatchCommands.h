#pragma once

#include "mainwindow/WindowCommands.h"

#include <QTimer>

#include <memory>

class QLabel;
class TWatchService;
struct TWatchEvent;

// The watched folders while the window is open: the watch service of the core (each archive's
// folders in a session of its own), started with the window and again whenever the options change
// the folders, ended (its index work written) when the window closes. Its part of the status bar
// says what the folders are doing; new documents filed into the open archive show in the grid
// when the window is idle (TChangesCommands). The archive's compaction lets go of the archive for its time.
class TWatchCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TWatchCommands(TFormMain& window, ProgramCore& core);
    ~TWatchCommands() override;

    void updateActions() override { }

    // Watches the folders of the settings (again: after the options dialog).
    void WatchFolders();
    // Ends every session; the window closes.
    void StopWatching();
    // Lets go of the archive while it is compacted, and takes it up again.
    void PauseArchive(const QString& archive);
    void ResumeArchive(const QString& archive);

    TWatchService& service() const { return *m_service; }
    // The status bar's part.
    QLabel* StatusWatch = nullptr;
    // The status text and the tool tip, as they are now (for the status bar, and tests).
    QString StatusText() const;
    QString StatusToolTip() const;

private:
    // Whether the window is writing into the archive itself, in a transaction that a session
    // would have to wait for.
    bool windowWritesInto(const QString& archive) const;
    void happened(const QString& archive, const TWatchEvent& event);
    void showStatus();

    std::unique_ptr<TWatchService> m_service;
    QTimer m_status; // the status bar's part is redrawn at most this often
    QString m_recent; // the last file event, shown for a while
    qint64 m_recentUntil = 0;
};

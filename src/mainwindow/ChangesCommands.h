#pragma once

#include "mainwindow/WindowCommands.h"

#include <QTimer>

#include <memory>

class ChangeFeed;

// What others change in the open archive shows in the window by itself: other windows, other
// programs (doxarel-cli, the watched folders' sessions) on this machine or, for a server archive,
// on others. Twice a second the window asks the archive whether another connection changed the
// catalogue, the choice lists or the field definitions; once it is idle (no record being edited,
// no dialog, no work in progress) it runs its query again, keeping the current document and the
// scroll position, and fills the choice lists and the project navigator anew.
class TChangesCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TChangesCommands(TFormMain& window, ProgramCore& core);
    ~TChangesCommands() override;

    void updateActions() override { }

    // Starts and ends asking, with the archive.
    void ArchiveOpened();
    void ArchiveClosed();
    // The window shows the archive as it is now once it is idle (the window's own sessions filed
    // documents into it, say).
    void ShowChangesSoon();
    // Asks now (the timer's work; tests).
    void Poll();

private:
    bool windowIsBusy() const;
    void showChanges();

    std::unique_ptr<ChangeFeed> m_feed;
    QTimer m_poll;
    bool m_pending = false; // changes seen, not shown yet
    bool m_lost = false; // the server could not be asked: said once
};

#pragma once

#include "mainwindow/WindowCommands.h"

// Deleting the selected documents from the archive, optionally with their files, which go to the
// desktop's trash: the deletion question, the progress window and, at the end, what stayed
// against the request (TDocumentDeletion decides what goes).
class TDocumentDeleteCommands : public TWindowCommands
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 1050;

    TDocumentDeleteCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    void ActDocDeleteExecute();

    QAction* ActDocDelete = nullptr;
};

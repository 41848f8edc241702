#pragma once

#include "mainwindow/WindowCommands.h"

#include <QStringList>

class TFormDiaShow;
class TFormDiaShowOptions;

// The slideshow of documents ("Diashow..."): its options dialog, then the files of the marked
// documents or of all documents of the search, in the grid's order, in the show window. Both
// windows are made on first use and kept for the run.
class TDocumentSlideshowCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TDocumentSlideshowCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;
    void ActDocSlideshowExecute();

    // The FILENAME values of the grid's rows from the first to the last, of all rows or of the
    // selected ones.
    QStringList CollectFileNames(bool selectedOnly) const;

    TFormDiaShowOptions& FormDiaShowOptions();
    TFormDiaShow& FormDiaShow();

    QAction* ActDocSlideshow = nullptr;

private:
    TFormDiaShowOptions* m_options = nullptr;
    TFormDiaShow* m_show = nullptr;
};

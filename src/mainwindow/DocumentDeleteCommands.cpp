/*
 * Deletes the selected documents from the archive. The keys are read from the selected rows first,
 * then askDelete asks the user and fills the request with whether files go too and whether each is
 * confirmed. While TDocumentDeletion runs over the keys, the grid stops painting. A progress
 * window, fed through the step callbacks, is shown for several files deleted without single
 * confirmation. Afterwards the result is reloaded and any report is shown as a warning.
 */
#include "DocumentDeleteCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "documents/DocumentDeletion.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/Dialogs.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>

TDocumentDeleteCommands::TDocumentDeleteCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    ActDocDelete = makeAction(
        "ActDocDelete", tr("&Löschen..."), tr("Löschen|Löscht die markierten Dokumente"), QStringLiteral("Dokument"));
    ActDocDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ActDocDelete->setProperty("helpTopic", kHelpTopic);
    connect(ActDocDelete, &QAction::triggered, this, &TDocumentDeleteCommands::ActDocDeleteExecute);
}

void TDocumentDeleteCommands::updateActions()
{
    ActDocDelete->setEnabled(m_window.HasSelectedDocument());
}

void TDocumentDeleteCommands::ActDocDeleteExecute()
{
    // Group rows are no documents: without a document row nothing happens.
    const QList<int> records = m_window.selectedRecordsInSelectionOrder();
    if (records.isEmpty() || !isCatalogueActive())
        return;
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // Keys are collected before anything is deleted, since the grid's rows change during the
    // deletion.
    const int docId = documents.fieldIndex(DocColumn::DocId);
    if (docId < 0)
        return;
    QList<qint64> keys;
    for (int record : records)
        keys << documents.valueAt(record, docId).toLongLong();

    Dialogs::DeleteRequest request;
    // Only a single selection is named and checked for a file; with several, filesPossible keeps
    // its default.
    if (records.size() == 1) {
        documents.moveTo(records.first());
        QString name = documents.hasField(DocColumn::Name) ? documents.text(DocColumn::Name) : QString();
        if (name.isEmpty())
            name = documents.text(DocColumn::DocId);
        request.question = tr("Soll der markierte Datensatz \"%1\" aus dem Archiv entfernt werden?").arg(name);
        request.filesPossible = !TDocumentDeletion::DocumentFile(documents).isEmpty();
    } else {
        request.question
            = tr("Sollen die %1 markierten Datensätze aus dem Archiv entfernt werden?").arg(records.size());
    }
    if (m_dm.dialogs().askDelete(request) != Dialogs::Yes)
        return;

    m_window.repaint();
    QString report;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // The grid's rows change under the deletion; it shows the result again afterwards.
        QWidget* rows = m_window.grid().viewport();
        rows->setUpdatesEnabled(false);
        // Declared before the progress guard, so the progress window closes first, then painting
        // resumes and the result reloads, and the cursor is restored last.
        const auto showAgain = qScopeGuard([&] {
            rows->setUpdatesEnabled(true);
            m_window.showQueryResult(m_window.tableTitle());
        });

        TWartenForm& progress = m_window.progressWindow();
        // The progress window appears only when several records are deleted with their files and
        // no confirmation for each.
        const bool withProgress = request.deleteFiles && !request.confirmEach && records.size() > 1;
        TDocumentDeletion::Progress steps;
        if (withProgress) {
            progress.setWindowTitle(tr("Datensätze und Dateien löschen") + QStringLiteral("..."));
            progress.LabelTop->show();
            progress.LabelBottom->show();
            progress.BtnCancel->show();
            // The maximum is 1.3 times the record count, e.g. 10 records give 13.
            progress.ProgressBar->setMaximum(int(double(records.size()) * 1.3));
            progress.SetUpperText(tr("lösche Dateien"));
            progress.show();
            steps.file = [&](const QString& file) { progress.SetLowerPath(file); };
            steps.step = [&] {
                progress.StepProgress();
                // Returning false asks the deletion to stop; once records are being deleted the
                // cancel button is disabled.
                return !progress.cancelRequested();
            };
            steps.recordsStarting = [&] {
                progress.BtnCancel->setEnabled(false);
                progress.SetUpperText(tr("lösche Datensätze"));
                progress.SetLowerText(tr("Fortschrittbalken bewegt sich nur selten"));
            };
        }
        const auto closeProgress = qScopeGuard([&] {
            if (withProgress)
                progress.close();
        });
        TDocumentDeletion deletion(m_dm, m_core.shell(), m_dm.dialogs());
        report = deletion.Run(keys, {request.deleteFiles, request.confirmEach}, steps).Report();
    }
    // What stayed against the request is named once the work is done.
    if (!report.isEmpty())
        m_dm.dialogs().warning(report);
}

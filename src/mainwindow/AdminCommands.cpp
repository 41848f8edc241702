/*
 * Administrative commands of the main window's file menu: changing document paths, checking links,
 * database maintenance, inserting sample documents and updating the full-text index. The
 * constructor creates and connects the actions, and updateActions enables them by catalogue state,
 * editing state and FtiCreateMode. Most commands first save pending edits. They then run the
 * ProgramCore's maintenance with the shared progress window and a wait cursor that a scope guard
 * restores, and finally refresh the grid. archiveClosing and archiveReopened form a pair: the
 * first stores the grid's grouping by field name and its header state and detaches the model, and
 * the second restores both.
 */
#include "AdminCommands.h"

#include "archive/DataMod.h"
#include "documents/ChangeDocPath.h"
#include "documents/DbRepair.h"
#include "documents/Document.h"
#include "fulltext/FtiThread.h"
#include "mainwindow/ArchiveCommands.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/WatchCommands.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>

namespace {
// The progress window with the counter in its first line.
class FirstLineProgress : public ProgressSink
{
public:
    // Passes ProgressSink calls to the progress window, with setText going to its upper line. The
    // window must live longer than this object.
    explicit FirstLineProgress(TWartenForm& window)
        : m_window(window)
    {
    }
    void setTitle(const QString& title) override { m_window.setTitle(title); }
    void setMaximum(int maximum) override { m_window.setMaximum(maximum); }
    void setPosition(int position) override { m_window.setPosition(position); }
    void setText(const QString& text) override { m_window.SetUpperText(text); }
    bool cancelled() override { return m_window.cancelled(); }

private:
    TWartenForm& m_window;
};

// Stores the topic as the "helpTopic" dynamic property and returns the same action, so it can wrap
// makeAction directly.
QAction* withHelpTopic(QAction* action, int topic)
{
    action->setProperty("helpTopic", topic);
    return action;
}
} // namespace

TAdminCommands::TAdminCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    const QString file = tr("Datei");
    ActFileDbChangeFilePath = withHelpTopic(makeAction("ActFileDbChangeFilePath", tr("Dateipfade &ändern..."),
                                                tr("Ändert die Verzeichnisse der Dokumentdateien"), file),
        556);
    connect(ActFileDbChangeFilePath, &QAction::triggered, this, &TAdminCommands::ActFileDbChangeFilePathExecute);
    ActFileDbCheckFiles
        = withHelpTopic(makeAction("ActFileDbCheckFiles", tr("Verknüpfungen &prüfen"),
                            tr("Datensätze prüfen|Datensätze ohne zugehörige Dokumente aufspüren"), file),
            557);
    connect(ActFileDbCheckFiles, &QAction::triggered, this, &TAdminCommands::ActFileDbCheckFilesExecute);
    ActFileDbRepair = withHelpTopic(
        makeAction("ActFileDbRepair", tr("&Datenbankpflege..."), tr("Datenbanken prüfen und komprimieren"), file),
        5500);
    connect(ActFileDbRepair, &QAction::triggered, this, &TAdminCommands::ActFileDbRepairExecute);
    ActFileDBInsertDemoData = withHelpTopic(makeAction("ActFileDBInsertDemoData", tr("Beispieldokumente..."),
                                                tr("Erstellt Beispiel-Dokumente im Archiv"), file),
        558);
    connect(ActFileDBInsertDemoData, &QAction::triggered, this, &TAdminCommands::ActFileDBInsertDemoDataExecute);
    ActFileDbFtiUpdateDocFiles = makeAction("ActFileDbFtiUpdateDocFiles", tr("Volltextindex aktualisieren..."),
        tr("Volltextindex der Dokumentdateien bei Bedarf aktualisieren"), file);
    connect(ActFileDbFtiUpdateDocFiles, &QAction::triggered, this, &TAdminCommands::ActFileDbFtiUpdateDocFilesExecute);
}

void TAdminCommands::updateActions()
{
    // Three actions follow the catalogue state alone. Inserting demo data also needs the document
    // query not to be editing. The index update depends only on FtiCreateMode being 2.
    const bool active = isCatalogueActive();
    for (QAction* action : {ActFileDbChangeFilePath, ActFileDbCheckFiles, ActFileDbRepair})
        action->setEnabled(active);
    ActFileDBInsertDemoData->setEnabled(active && !m_dm.AdoQueryDoc.isEditing());
    ActFileDbFtiUpdateDocFiles->setEnabled(m_dm.Settings.Cfg.FtiCreateMode == 2);
}

bool TAdminCommands::browsing()
{
    // Pending edits are saved first; if that fails, the second test is skipped and the answer is
    // false.
    return m_window.postPendingEdits() && m_dm.AdoQueryDoc.state() == SqlRecordSet::State::Browse;
}

void TAdminCommands::ActFileDbChangeFilePathExecute()
{
    if (!browsing())
        return;
    {
        // The suspension lasts only as long as the dialog, ending with the block, before the grid
        // is refreshed.
        SuspendedDisplay suspended(m_dm.AdoQueryDoc);
        TFormChangeDocPath dialog(m_core.maintenance(), m_dm, &m_window);
        dialog.HelpHandler = [this](int topic) { m_window.helpCommands().ShowHelpTopic(topic); };
        dialog.exec();
    }
    // The grid shows the names as they are now.
    m_window.showQueryResult(m_window.tableTitle());
}

void TAdminCommands::ActFileDbCheckFilesExecute()
{
    if (!browsing())
        return;
    // The grid shows all documents before the check runs.
    m_window.searchCommands().ShowAllDocuments();
    TArchiveMaintenance& maintenance = m_core.maintenance();
    LinkCheckResult result;
    {
        TWartenForm& progress = m_window.progressWindow();
        progress.SetUpperText(QString());
        progress.LabelTop->show();
        progress.show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor and closes the progress window even if the check throws,
        // and does so before any folder dialog follows.
        const auto restore = qScopeGuard([&] {
            QApplication::restoreOverrideCursor();
            progress.close();
        });
        FirstLineProgress firstLine(progress);
        result = maintenance.CheckDocumentFiles(&firstLine);
    }
    // A folder is asked for only when invalid links were found.
    const bool relinked = !result.invalid.isEmpty() && searchMovedFiles(result);
    maintenance.OfferInvalidLinks(result);
    // A query of the invalid links replaces the grid. Otherwise the grid is refreshed only when
    // files were renamed or relinked.
    if (result.queried)
        m_window.showQueryResult(tr("Tabelle: ungültige Verknüpfungen"));
    else if (result.renamed > 0 || relinked)
        m_window.showQueryResult(m_window.tableTitle());
}

bool TAdminCommands::searchMovedFiles(LinkCheckResult& result)
{
    // The folder the user names, and the document folder; no folder, no search.
    const std::optional<QString> folder = m_dm.dialogs().folder(
        tr("Fehlende Dateien suchen in (Abbrechen: nicht suchen)"), TDravonelDocument::DocumentFolder());
    // A cancelled or empty folder choice means no search and a false answer.
    if (!folder || folder->isEmpty())
        return false;
    TArchiveMaintenance& maintenance = m_core.maintenance();
    RelinkResult relinked;
    {
        TWartenForm& progress = m_window.progressWindow();
        progress.SetUpperText(QString());
        progress.LabelTop->show();
        // Unlike the check, this run shows the cancel button.
        progress.BtnCancel->show();
        progress.show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([&] {
            QApplication::restoreOverrideCursor();
            progress.close();
        });
        FirstLineProgress firstLine(progress);
        relinked = maintenance.RelinkMissingFiles({*folder}, RelinkChoice::Ask, &firstLine);
    }
    m_dm.dialogs().information(TArchiveMaintenance::RelinkSummary(relinked));
    // Relinked documents are taken off the invalid list, so OfferInvalidLinks, called after this,
    // does not offer them again.
    for (const RelinkResult::Document& document : relinked.relinked)
        result.invalid.removeAll(document.key);
    // True when at least one document was relinked, which makes the caller refresh the grid.
    return !relinked.relinked.isEmpty();
}

void TAdminCommands::ActFileDbRepairExecute()
{
    // The maintenance starts only when a pending edit could be saved.
    if (!m_window.postPendingEdits())
        return;
    TFormDbRepair dialog(m_core.maintenance(), m_dm, this, &m_window);
    dialog.exec();
    // Enabled states are checked again against whatever the dialog left.
    m_window.UpdateActions();
}

void TAdminCommands::ActFileDBInsertDemoDataExecute()
{
    if (!m_dm.dialogs().confirm(tr("Möchten Sie einige Beispiel-Dokumente in das Archiv einfügen?")))
        return;
    TArchiveMaintenance& maintenance = m_core.maintenance();
    TWartenForm& progress = m_window.progressWindow();
    progress.BtnCancel->show();
    progress.show();
    // The maintenance reports to the window only for this run. The guard unhooks it, and it also
    // refreshes the grid when the insertion throws.
    maintenance.Progress = &progress;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([&] {
        QApplication::restoreOverrideCursor();
        maintenance.Progress = nullptr;
        progress.close();
        // The grid shows the new documents and their count.
        m_window.showQueryResult(m_window.tableTitle());
    });
    maintenance.InsertSampleDocuments();
}

void TAdminCommands::ActFileDbFtiUpdateDocFilesExecute()
{
    // Checked again when run: the same mode test as updateActions, plus an open archive.
    if (m_dm.Settings.Cfg.FtiCreateMode != 2 || !isArchiveOpen())
        return;
    // Goes on only when the answer is Ok, which is also the default button.
    if (m_dm.dialogs().message(Dialogs::Kind::Information,
            tr("Aktualisierung des Volltextindex für alle Dokumentdateien, die seit der letzten Indexierung "
               "bearbeitet wurden."),
            Dialogs::Ok | Dialogs::Cancel, 0, Dialogs::Ok)
        != Dialogs::Ok)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The unfiltered list comes first, so the record set handed to the refresh holds all
    // documents.
    m_window.searchCommands().ShowAllDocumentsUnfiltered();
    m_core.fulltext().RefreshChangedDocuments(m_dm.AdoQueryDoc);
}

// --- around the maintenance ---------------------------------------------------------------

void TAdminCommands::showAllDocuments()
{
    // Passes on to the search commands' ShowAllDocuments.
    m_window.searchCommands().ShowAllDocuments();
}

void TAdminCommands::archiveClosing()
{
    // The window's own watch of the archive keeps a connection to it: it lets go for the time.
    m_window.watchCommands().PauseArchive(m_dm.CurrentArchive.FullPath);
    // The grid keeps its grouping and columns by name while the record set is closed.
    DocumentGridModel& model = m_window.model();
    // Grouping is kept by field name rather than by column index, since the columns are rebuilt
    // when the record set opens again.
    m_groupFields.clear();
    for (int column : model.groupColumns())
        m_groupFields << model.headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString();
    m_headerState = m_window.grid().header()->saveState();
    // The model lets go of the records while the record set is closed.
    model.setRecords(nullptr);
}

void TAdminCommands::archiveReopened()
{
    m_window.watchCommands().ResumeArchive(m_dm.CurrentArchive.FullPath);
    // If the archive did not open again, the close command makes the window show that none is
    // open.
    if (!m_dm.isArchiveOpen() || !m_dm.AdoQueryDoc.isActive()) {
        // The archive could not be opened again: the window shows that none is open.
        m_window.archiveCommands().ActFileDbCloseExecute();
        return;
    }
    // The query result comes first, so the columns exist before the header state and the grouping
    // are put back. A stored field name that matches no column now is dropped.
    m_window.showQueryResult(m_window.tableTitle());
    m_window.grid().header()->restoreState(m_headerState);
    DocumentGridModel& model = m_window.model();
    m_window.changeView([&] {
        for (const QString& name : m_groupFields)
            for (int column = 0; column < model.columnCount(); ++column)
                if (model.headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString() == name)
                    model.addGroupColumn(column);
    });
}

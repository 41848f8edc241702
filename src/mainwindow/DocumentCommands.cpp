/*
 * Carries out the main window's document commands. The open, open-with, print and preview handlers
 * first call readyToWork, then run their work through forEachSelectedDocument. That helper passes
 * either the current document or a temporary document built for each selected record. A successful
 * open adds a "DOCID: NAME" entry to m_recentDocuments, and the recent menu's items later locate
 * that key and open the record again. The shell's ProgramFailed callback and the activation signal
 * bring control back here, and drops onto the navigator or a grouped grid write values into the
 * selected records and reload the grid.
 */
#include "DocumentCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "archive/DocumentRecords.h"
#include "archive/DocumentStore.h"
#include "archive/FileNameMarks.h"
#include "common/StandardMessages.h"
#include "documents/Document.h"
#include "documents/Maintenance.h"
#include "fulltext/FtiThread.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/ProjectNavigator.h"
#include "noteeditor/NoteFiles.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/Shell.h"
#include "platform/SpecialFolders.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/VxTreeView.h"
#include "slideshow/QuickView.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QThread>
#include <QTreeView>

namespace {
// Upper bound of the recent list: AddRecentEntry drops the oldest entries before appending a new
// one, so the list stays at ten at most.
constexpr int kMaxRecentDocuments = 10;

// The current record's text of the field; "" when the result has no such field.
QString currentText(const SqlRecordSet& records, const QString& field)
{
    // Guards an inactive result, a position before any record (negative number) and a missing
    // column, so callers may ask for optional fields without checking first.
    if (!records.isActive() || records.recordNumber() < 0 || !records.hasField(field))
        return {};
    return records.text(field);
}

// How a document is named in messages: its name, else its key.
QString displayName(const TDravonelDocument& document)
{
    const QString name = currentText(document.Dataset, DocColumn::Name);
    // Falls back to the key when the name is empty, e.g. a record with key 42 and no name is shown
    // as "42".
    return name.isEmpty() ? currentText(document.Dataset, DocColumn::DocId) : name;
}

// The wait cursor for the scope.
auto waitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor when the returned object leaves scope, so early returns and
    // exceptions also undo the override; callers must keep it in a named variable or the restore
    // happens at once.
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}
} // namespace

// Creates the six actions under the "Dokument" category, sets the shortcuts shown and connects
// each action to its handler.
TDocumentCommands::TDocumentCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    const QString document = QStringLiteral("Dokument");
    ActDocOpen = makeAction(
        "ActDocOpen", tr("Ö&ffnen"), tr("Öffnen|Öffnet die markierten Dokumente mit ihrem Programm"), document);
    ActDocOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(ActDocOpen, &QAction::triggered, this, &TDocumentCommands::ActDocOpenExecute);
    ActDocOpenWith = makeAction("ActDocOpenWith", tr("Öffnen &mit..."),
        tr("Öffnen mit|Öffnet das Dokument mit einem Programm Ihrer Wahl"), document);
    ActDocOpenWith->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(ActDocOpenWith, &QAction::triggered, this, &TDocumentCommands::ActDocOpenWithExecute);
    ActDocPrint = makeAction(
        "ActDocPrint", tr("&Drucken..."), tr("Drucken|Druckt die markierten Dokumente auf einem Drucker"), document);
    ActDocPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(ActDocPrint, &QAction::triggered, this, &TDocumentCommands::ActDocPrintExecute);
    ActDocPreview = makeAction(
        "ActDocPreview", tr("&Vorschau"), tr("Vorschau|Zeigt die markierten Dokumente im Vorschauprogramm"), document);
    ActDocPreview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(ActDocPreview, &QAction::triggered, this, &TDocumentCommands::ActDocPreviewExecute);
    ActDocApiShowPropDlg = makeAction("ActDocApiShowPropDlg", tr("Datei-Eigenschaften"),
        tr("Datei-Eigenschaften|Zeigt die Eigenschaften der Dateien der markierten Dokumente"), document);
    connect(ActDocApiShowPropDlg, &QAction::triggered, this, &TDocumentCommands::ActDocApiShowPropDlgExecute);
    ActDocExplorer = makeAction("ActDocExplorer", tr("&Drag&&Drop"),
        tr("Drag&Drop|Öffnet den Dokumentordner in der Dateiverwaltung, um Dateien von dort in das Archiv zu "
           "ziehen"),
        document);
    connect(ActDocExplorer, &QAction::triggered, this, &TDocumentCommands::ActDocExplorerExecute);

    // The menu is parented to the main window, which deletes it; it starts disabled because the
    // recent list is empty.
    MDocOpenLastItems = new QMenu(tr("&Erneut öffnen"), &m_window);
    MDocOpenLastItems->setObjectName(QStringLiteral("MDocOpenLastItems"));
    MDocOpenLastItems->menuAction()->setToolTip(tr("Zuletzt geöffnete Dokumente"));
    MDocOpenLastItems->menuAction()->setEnabled(false);

    // A program that ends with an error right after its start.
    m_core.shell().ProgramFailed
        = [this](const QString& file, const QString& reason) { reportFailedOpen(file, reason); };

    // Coming back from the program that edits a document.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Only the change to active matters; the inactive, hidden and suspended states are
        // ignored.
        if (state == Qt::ApplicationActive)
            ApplicationActivated();
    });
}

TDocumentCommands::~TDocumentCommands()
{
    // Clearing the callback keeps the shell from calling reportFailedOpen through the captured
    // this once this object is gone.
    m_core.shell().ProgramFailed = nullptr;
}

void TDocumentCommands::updateActions()
{
    const SqlRecordSet& records = m_dm.AdoQueryDoc;
    const bool selected = m_window.HasSelectedDocument();
    // Without a selection, count and kind stay 0 and dtkNone, so every check below comes out
    // false.
    const qsizetype count = selected ? m_window.selectedRecords().size() : 0;
    const TDocTypeKind kind = selected ? KindOfKey(currentText(records, DocColumn::ApplName)) : dtkNone;
    const QString file = selected ? currentText(records, DocColumn::FileName) : QString();
    // A file kept in the archive is checked out when it is opened.
    const bool fileExists = !file.isEmpty() && (DocumentStore::isMarked(file) || QFileInfo(file).isFile());

    // Notes and web links open without a file; files and e-mails need a file that exists or is
    // marked as stored in the archive. Example: an e-mail whose file was deleted disables Open.
    ActDocOpen->setEnabled(
        selected && (kind == dtkNote || kind == dtkWebLink || ((kind == dtkFile || kind == dtkEmail) && fileExists)));
    // Open With needs exactly one selected record.
    ActDocOpenWith->setEnabled(selected && count == 1 && (fileExists || kind == dtkWebLink));
    ActDocPrint->setEnabled(selected);
    // Without a preview program the program's own quick view shows the document.
    ActDocPreview->setEnabled(selected && (fileExists || kind == dtkNote));
    ActDocApiShowPropDlg->setEnabled(selected && fileExists);
    // Same state as rebuildRecentMenu sets, so the menu is correct even before the first rebuild.
    MDocOpenLastItems->menuAction()->setEnabled(!m_recentDocuments.isEmpty());
}

bool TDocumentCommands::readyToWork()
{
    // postPendingEdits runs first so a record still being edited is saved; if that is refused, or
    // the set is not browsing, the command does nothing.
    return m_window.postPendingEdits() && m_dm.AdoQueryDoc.state() == SqlRecordSet::State::Browse;
}

void TDocumentCommands::forEachSelectedDocument(const std::function<void(TDravonelDocument& document)>& work)
{
    // Selection order, not row order, so documents are handled in the order the user marked them.
    const QList<int> records = m_window.selectedRecordsInSelectionOrder();
    if (records.isEmpty())
        return;
    // With one record the window's current document is used, so the record set does not move.
    if (records.size() == 1) {
        if (TDravonelDocument* document = m_window.currentDocument())
            work(*document);
        return;
    }
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    const int current = documents.recordNumber();
    // Returns to the previously current record after the loop, also when work throws, but only
    // while the set still browses, so a record left in editing is not moved away.
    const auto back = qScopeGuard([&] {
        if (documents.isActive() && current >= 0 && documents.state() == SqlRecordSet::State::Browse)
            documents.moveTo(current);
    });
    for (int record : records) {
        // A work step may close the result; the loop then stops instead of moving in a closed set.
        if (!documents.isActive())
            break;
        documents.moveTo(record);
        // A fresh document object wraps the record just moved to and lives only for this call of
        // work.
        TDravonelDocument document(m_dm, m_dm.Settings, m_core.shell(), documents, &m_dm.AdoQueryBlobs);
        work(document);
    }
}

void TDocumentCommands::openDocument(TDravonelDocument& document)
{
    const TDocTypeKind kind = document.Kind();
    const QString file = document.FileName();
    Dialogs& dialogs = m_dm.dialogs();
    // A record without a document type has no program to open it with; the message names it
    // through displayName.
    if (kind == dtkNone) {
        dialogs.error(tr("Das Dokument \"%1\" hat keinen Dokumenttyp und kann nicht geöffnet werden.")
                          .arg(displayName(document)));
        return;
    }
    // A file moved away is looked for near where it was, and offered.
    if ((kind == dtkFile || kind == dtkEmail) && !document.FileExists()
        && (&document.Dataset != &m_dm.AdoQueryDoc || !m_core.maintenance().OfferMovedFile())) {
        // Reached when the file is missing and either the document is on another result than
        // AdoQueryDoc, or OfferMovedFile did not resolve it; OfferMovedFile is called only for
        // documents on AdoQueryDoc.
        ShowFileNotFound(dialogs, file);
        return;
    }
    // Only a successful start is remembered. AddRecentDocument reads the current record of
    // AdoQueryDoc, which forEachSelectedDocument has moved to this document.
    if (document.Open())
        AddRecentDocument();
    else if (kind != dtkNote) // the note editor speaks for itself
        reportFailedOpen(document.FileName(), m_core.shell().lastFailure());
}

void TDocumentCommands::reportFailedOpen(const QString& file, const QString& reason)
{
    Dialogs& dialogs = m_dm.dialogs();
    QString text = tr("Das Dokument \"%1\" konnte nicht geöffnet werden.").arg(file);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    // Without a file on disk there is nothing to hand to another program, so only the error with
    // its help topic is shown.
    if (!QFileInfo(file).isFile()) {
        dialogs.error(text, StandardMessages::kOpenFailedHelpTopic);
        return;
    }
    text += QStringLiteral("\n\n") + tr("Möchten Sie die Datei mit einem anderen Programm öffnen (\"Öffnen mit...\")?");
    // Yes is the default button; any answer other than Yes ends here.
    if (dialogs.message(Dialogs::Kind::Error, text, Dialogs::Yes | Dialogs::No | Dialogs::Help,
            StandardMessages::kOpenFailedHelpTopic, Dialogs::Yes)
        != Dialogs::Yes)
        return;
    Shell& shell = m_core.shell();
    // A second error appears only when OpenFileWith fails and leaves a reason; a failure without
    // lastFailure stays silent.
    if (!OpenFileWith(shell, file) && !shell.lastFailure().isEmpty())
        dialogs.error(
            tr("Das Dokument \"%1\" konnte nicht geöffnet werden.").arg(file) + QLatin1Char('\n') + shell.lastFailure(),
            StandardMessages::kOpenFailedHelpTopic);
}

void TDocumentCommands::ActDocOpenExecute()
{
    if (!readyToWork())
        return;
    forEachSelectedDocument([this](TDravonelDocument& document) { openDocument(document); });
}

void TDocumentCommands::ActDocOpenWithExecute()
{
    if (!readyToWork())
        return;
    forEachSelectedDocument([](TDravonelDocument& document) { document.OpenWith(); });
}

void TDocumentCommands::ActDocPrintExecute()
{
    // With no selected records it returns before the printer list is queried and the printer
    // dialog is shown.
    if (!readyToWork() || m_window.selectedRecords().isEmpty())
        return;
    // The printer is chosen for these documents only; the user's default printer stays as it is.
    Shell& shell = m_core.shell();
    QStringList printers;
    QString current;
    {
        // The printer list is fetched under the wait cursor, which is restored at the end of this
        // block, before any dialog appears.
        const auto restore = waitCursor();
        printers = shell.printers();
        current = shell.defaultPrinter();
    }
    Dialogs& dialogs = m_dm.dialogs();
    if (printers.isEmpty()) {
        dialogs.error(tr("Es ist kein Drucker eingerichtet."));
        return;
    }
    const std::optional<QString> printer = dialogs.printer(printers, current);
    // No value or an empty printer name ends the command without printing.
    if (!printer || printer->isEmpty())
        return;
    QStringList failed;
    forEachSelectedDocument([&](TDravonelDocument& document) {
        // Notes are printed but never added to the failure list.
        if (document.Kind() == dtkNote) {
            document.Print(*printer); // the note editor prints, or says why it cannot
            return;
        }
        const auto restore = waitCursor();
        // Cleared for each document so a reason left by an earlier document is not attached to
        // this one.
        shell.clearLastFailure();
        if (!document.Print(*printer)) {
            // The line names the file, or the display name when there is no file, e.g. "a.pdf":
            // reason.
            QString line = QLatin1Char('"')
                + (document.FileName().isEmpty() ? displayName(document) : document.FileName()) + QLatin1Char('"');
            if (!shell.lastFailure().isEmpty())
                line += QStringLiteral(": ") + shell.lastFailure();
            failed << line;
        }
    });
    // One collected message after the loop rather than one dialog per document.
    if (!failed.isEmpty())
        dialogs.error(tr("Diese Dokumente konnten nicht auf \"%1\" gedruckt werden:").arg(*printer) + QLatin1Char('\n')
            + failed.join(QLatin1Char('\n')));
}

void TDocumentCommands::ActDocPreviewExecute()
{
    if (!readyToWork())
        return;
    const QString program = m_dm.Settings.ApplCfg.PreviewExe;
    TDravonelDocument* current = m_window.currentDocument();
    // Without a preview program, and for a note, the quick view shows the current document.
    if (program.isEmpty() || (current && current->Kind() == dtkNote && m_window.selectedRecords().size() == 1)) {
        // current is null when the window has no current document; then nothing is shown.
        if (current)
            showQuickView(*current);
        return;
    }
    // With a preview program, notes in a multiple selection are skipped; a single selected note
    // already went to the quick view above.
    forEachSelectedDocument([&](TDravonelDocument& document) {
        if (document.Kind() == dtkNote)
            return;
        // A missing program is named by the document object; a start that fails here.
        if (!document.Preview() && QFileInfo(program).isFile())
            m_dm.dialogs().error(tr("Das Vorschauprogramm \"%1\" konnte für \"%2\" nicht gestartet werden.")
                                     .arg(program, document.FileName()));
    });
}

void TDocumentCommands::showQuickView(TDravonelDocument& document)
{
    // Created once, parented to the main window, and reused for later previews.
    if (!m_quickView)
        m_quickView = new TFormQuickView(&m_window);
    const QString name = displayName(document);
    if (document.Kind() == dtkNote) {
        // The key comes from the record's DocId text; a missing stored text shows as an empty
        // note.
        const qint64 key = currentText(document.Dataset, DocColumn::DocId).toLongLong();
        m_quickView->ShowNote(name, NoteFiles::StoredNoteText(m_dm, key).value_or(QString()));
    } else {
        m_quickView->ShowFile(name, document.FileName());
    }
}

void TDocumentCommands::ActDocApiShowPropDlgExecute()
{
    // The file properties need no saved record.
    forEachSelectedDocument(
        [this](TDravonelDocument& document) { ShowFileProperties(document.FileName(), m_dm.dialogs()); });
}

void TDocumentCommands::ActDocExplorerExecute()
{
    // The user's documents in the file manager, to drag files from there onto the window.
    const QString folder = SpecialFolders::personalDocuments();
    // mkpath creates a missing folder and also succeeds when it exists; its result is not checked,
    // so a failure surfaces as the open error.
    QDir().mkpath(folder);
    if (!m_core.shell().open(folder))
        m_dm.dialogs().error(tr("Der Ordner \"%1\" konnte nicht in der Dateiverwaltung geöffnet werden.").arg(folder));
}

// --- the recently opened documents ----------------------------------------------------------

QStringList TDocumentCommands::AddRecentEntry(QStringList list, const QString& entry)
{
    // An existing entry is removed and appended again, moving it to the end without growing the
    // list. A new entry first drops the oldest ones: with ten entries, the first goes and the list
    // stays at ten.
    if (list.contains(entry))
        list.removeAll(entry);
    else
        while (list.size() >= kMaxRecentDocuments)
            list.removeFirst();
    list.append(entry);
    return list;
}

QString TDocumentCommands::RecentEntry() const
{
    const SqlRecordSet& records = m_dm.AdoQueryDoc;
    QString name = currentText(records, DocColumn::Name);
    // Without a name, the last path component of the stored file name is used after
    // FileNameMarks::shown, e.g. "17: report.pdf".
    if (name.isEmpty())
        name = QFileInfo(FileNameMarks::shown(currentText(records, DocColumn::FileName))).fileName();
    // The key comes first because MDocOpenLastItemsClick reads it back as the text before the
    // first colon.
    return currentText(records, DocColumn::DocId) + QStringLiteral(": ") + name;
}

void TDocumentCommands::AddRecentDocument()
{
    m_recentDocuments = AddRecentEntry(m_recentDocuments, RecentEntry());
    rebuildRecentMenu();
}

void TDocumentCommands::ClearRecentDocuments()
{
    m_recentDocuments.clear();
    rebuildRecentMenu();
}

void TDocumentCommands::rebuildRecentMenu()
{
    // clear() removes the old actions, so each rebuild starts from the list alone.
    MDocOpenLastItems->clear();
    for (const QString& entry : m_recentDocuments) {
        QString caption = entry;
        // Ampersands are doubled so Qt shows them instead of taking them as shortcut markers; the
        // lambda keeps the unchanged entry for the lookup.
        QAction* item = MDocOpenLastItems->addAction(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        connect(item, &QAction::triggered, this, [this, entry] { MDocOpenLastItemsClick(entry); });
    }
    MDocOpenLastItems->menuAction()->setEnabled(!m_recentDocuments.isEmpty());
}

void TDocumentCommands::MDocOpenLastItemsClick(const QString& entry)
{
    if (!readyToWork())
        return;
    // The key is the text before the first colon: "17: report.pdf" gives 17, and a non-numeric
    // start gives 0.
    const qint64 key = entry.section(QLatin1Char(':'), 0, 0).trimmed().toLongLong();
    DocumentRecords& rules = m_dm.Records();
    // When the record is missing from a filtered result, the search runs again with the document
    // included and the grid reloads. An unfiltered result is not run again.
    if (!rules.LocateDocument(key) && rules.HasWhereClause()) {
        // The current search is run again with the document added, and the grid shows that.
        rules.LocateOrInclude(key);
        m_window.showQueryResult(m_window.tableTitle());
    }
    // Located again because the reload may have moved the record set; a key still not found is
    // reported.
    if (!rules.LocateDocument(key)) {
        m_dm.dialogs().error(tr("Der Datensatz mit Schlüsselnummer %1 wurde nicht gefunden.").arg(key));
        return;
    }
    // The grid's current row follows, and with it the current document.
    m_window.grid().setCurrentIndex(m_window.model().indexOfRecord(m_dm.AdoQueryDoc.recordNumber()));
    if (TDravonelDocument* document = m_window.currentDocument())
        openDocument(*document);
}

// --- coming back from editing ---------------------------------------------------------------

void TDocumentCommands::ApplicationActivated()
{
    const TCfgRec& cfg = m_dm.Settings.Cfg;
    // DocumentOpened is cleared below, so later activations return early until it is set again.
    if (!cfg.UpdateOnActivate || !TDravonelDocument::DocumentOpened || !isCatalogueActive()
        || !m_window.HasSelectedDocument())
        return;
    // Indexing happens only when FtiCreateMode equals 2; with any other mode the flag is just
    // cleared.
    const bool indexFiles = cfg.FtiCreateMode == 2;
    const QString file = currentText(m_dm.AdoQueryDoc, DocColumn::FileName);
    // A locked file gets one retry after 100 ms; if it stays locked the flag is kept and the next
    // activation tries again.
    if (indexFiles && FileOperations::isLocked(file)) {
        QThread::msleep(100);
        if (FileOperations::isLocked(file))
            return; // still held by its program: the next activation looks again
    }
    TDravonelDocument::DocumentOpened = false;
    if (!indexFiles)
        return;
    const auto restore = waitCursor();
    // Clears the status text even if the refresh throws; it is declared after the cursor guard, so
    // it runs before the cursor is restored.
    const auto status = qScopeGuard([this] { m_window.SetStatusText(QString()); });
    m_window.SetStatusText(tr("Volltextindex aktualisieren, lese Datei \"%1\"...").arg(file));
    // Lets the status text paint before the refresh blocks, without handling user input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_core.fulltext().RefreshDocumentIfChanged(m_dm.AdoQueryDoc);
}

// --- dragging documents onto a project and between groups ------------------------------------

bool TDocumentCommands::ProjectNavigatorDragOver(const QPoint& position, QObject* source)
{
    TVxTreeView& navigator = m_window.projectNavigator();
    const QModelIndex node = navigator.indexAt(position);
    // The third argument tells whether the drag comes from the document grid.
    if (!AcceptsDocumentDrop(navigator, node, source == &m_window.grid()))
        return false;
    // Hovering a node with children expands it, so deeper projects can be reached during the drag.
    if (navigator.model()->hasChildren(node))
        navigator.expand(node);
    return true;
}

void TDocumentCommands::ProjectNavigatorDragDrop(const QPoint& position)
{
    TVxTreeView& navigator = m_window.projectNavigator();
    const QModelIndex node = navigator.indexAt(position);
    if (!AcceptsDocumentDrop(navigator, node, true))
        return;
    // Every selected document receives the node's path as its project value.
    assignToSelectedDocuments({{DocColumn::Project, navigator.NodePath(node)}});
    navigator.viewport()->update();
}

void TDocumentCommands::assignToSelectedDocuments(const QList<QPair<QString, QString>>& values)
{
    const QList<int> records = m_window.selectedRecords();
    if (records.isEmpty())
        return;
    // The cursor is lifted while the error is shown and set again afterwards, so the restore at
    // the end balances this one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        AssignToDocuments(m_dm.AdoQueryDoc, records, values);
    } catch (const DxError& error) {
        QApplication::restoreOverrideCursor();
        m_dm.ShowErrorAndLog(error.message());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_window.grid().clearSelection();
    // The grid shows the saved values again, regrouped and recounted.
    m_window.showQueryResult(m_window.tableTitle());
    QApplication::restoreOverrideCursor();
}

bool TDocumentCommands::DBGridDocDragOver(QObject* source) const
{
    // Accepts only drags inside the grid itself, on a grouped view, with at least one document row
    // selected.
    return source == &m_window.grid() && m_window.model().isGrouped() && !m_window.selectedRecords().isEmpty();
}

QList<QPair<QString, QString>> TDocumentCommands::CollectGroupValues(int record)
{
    QList<QPair<QString, QString>> values;
    // A negative record, such as a group row, gives no values.
    if (record < 0)
        return values;
    const DocumentGridModel& model = m_window.model();
    for (int column : model.groupColumns()) {
        const QString field = model.headerData(column, Qt::Horizontal, DocumentGridModel::FieldNameRole).toString();
        // A read-only grouping field is announced and skipped, so the other fields are still
        // assigned. If all of them are read-only, the list stays empty.
        if (DocumentRecords::IsReadOnlyField(field)) {
            m_dm.dialogs().message(Dialogs::Kind::Information,
                QStringLiteral("Drag&Drop") + QStringLiteral(":") + QLatin1Char('\r')
                    + QCoreApplication::translate(
                        "DocumentCommands", "Dem Datenfeld \"%1\" kann kein Wert zugewiesen werden.")
                          .arg(model.caption(column)),
                Dialogs::Ok | Dialogs::Help, 502);
            continue;
        }
        // Each value is the target record's text in that grouping column; grouping by two fields
        // gives two pairs.
        values.append({field, model.cellText(record, column)});
    }
    return values;
}

void TDocumentCommands::DBGridDocDragDrop(const QPoint& position)
{
    // The target is the row under the mouse, or for a group row its first document.
    const DocumentGridModel& model = m_window.model();
    QModelIndex target = m_window.grid().indexAt(position);
    // Descends through first children until a document row is found, e.g. a group row, then its
    // first subgroup, then that subgroup's first document.
    while (target.isValid() && model.recordOf(target) < 0 && model.rowCount(target) > 0)
        target = model.index(0, 0, target);
    const int record = model.recordOf(target);
    if (record < 0)
        return;
    const QList<QPair<QString, QString>> values = CollectGroupValues(record);
    // Nothing is written when every grouping field was read-only.
    if (!values.isEmpty())
        assignToSelectedDocuments(values);
}

/*
 * Creates a new document, copies the selected one, or edits the selected one's properties, all
 * through one properties dialog that is made on first use. A new document takes two calls in
 * order: AppendDocumentRecord puts the document record set into insert state, collects presets and
 * makes m_newDocument, and EditNewDocument then applies the presets, shows the dialog, posts or
 * cancels the record and drops m_newDocument. The copy command runs between the two calls and
 * overwrites the appended record with the selected record's values. After a save, the grid shows
 * the result again with the saved record as the current row.
 */
#include "DocumentEditCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "archive/DocumentStore.h"
#include "archive/FileNameMarks.h"
#include "common/StandardMessages.h"
#include "documents/Document.h"
#include "documents/KeptFiles.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/OptionsCommands.h"
#include "mainwindow/SearchCommands.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/DBEditRules.h"

#include <QAction>
#include <QFileInfo>
#include <QTreeView>

// Each of the three actions is put in the "Dokument" category and connected to its Execute method.
TDocumentEditCommands::TDocumentEditCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    const QString document = tr("Dokument");
    ActDocNewDefault = makeAction("ActDocNewDefault", tr("&Neues Dokument..."),
        tr("Neues Dokument|Erstellt ein neues Dokument und zeigt seine Eigenschaften"), document);
    ActDocNewDefault->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(ActDocNewDefault, &QAction::triggered, this, &TDocumentEditCommands::ActDocNewDefaultExecute);
    ActDocNewCopy = makeAction("ActDocNewCopy", tr("&Kopie erstellen..."),
        tr("Kopie erstellen|Erstellt ein neues Dokument als Kopie des markierten Dokuments"), document);
    ActDocNewCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(ActDocNewCopy, &QAction::triggered, this, &TDocumentEditCommands::ActDocNewCopyExecute);
    ActDocEditDB = makeAction("ActDocEditDB", tr("E&igenschaften..."),
        tr("Eigenschaften|Zeigt und ändert die Eigenschaften des markierten Dokuments"), document);
    ActDocEditDB->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(ActDocEditDB, &QAction::triggered, this, &TDocumentEditCommands::ActDocEditDBExecute);
}

TDocumentEditCommands::~TDocumentEditCommands() = default;

void TDocumentEditCommands::updateActions()
{
    // New is enabled only while the catalogue is active and the record set is browsing, so an
    // insert or edit that is still open blocks it.
    const bool browsing = isCatalogueActive() && m_dm.AdoQueryDoc.state() == SqlRecordSet::State::Browse;
    ActDocNewDefault->setEnabled(browsing);
    const bool selected = m_window.HasSelectedDocument();
    ActDocNewCopy->setEnabled(selected);
    // Properties needs exactly one selected record, while a copy is enabled for any selection
    // because it copies the record set's current record.
    ActDocEditDB->setEnabled(selected && m_window.selectedRecords().size() == 1);
}

TFormDBEdit& TDocumentEditCommands::FormDBEdit()
{
    // The dialog is parented to the main window. Its two callbacks capture this, so they look up
    // the options and help commands when they run. A layout remembered before the dialog exists is
    // loaded as soon as the dialog is made.
    if (!m_formDBEdit) {
        m_formDBEdit = new TFormDBEdit(m_dm, m_core.fields(), m_core.applications(), m_core.shell(), &m_window);
        m_formDBEdit->ChoiceListsDialog = [this] { return m_window.optionsCommands().EditChoiceLists(m_formDBEdit); };
        m_formDBEdit->HelpHandler = [this](int topic) { m_window.helpCommands().ShowHelpTopic(topic); };
        if (!m_layoutFile.isEmpty())
            m_formDBEdit->LoadDialogLayout(m_layoutFile);
    }
    return *m_formDBEdit;
}

void TDocumentEditCommands::LoadDialogLayout(const QString& layoutFile)
{
    // The file is remembered so that a dialog made later through FormDBEdit also gets this layout.
    m_layoutFile = layoutFile;
    FormDBEdit().LoadDialogLayout(layoutFile);
}

void TDocumentEditCommands::FreeDialogLayout()
{
    // Clearing the file stops a dialog made after closing from loading the old layout. A dialog
    // that was never made has nothing to free.
    m_layoutFile.clear();
    if (m_formDBEdit)
        m_formDBEdit->FreeDialogLayout();
}

// --- new documents --------------------------------------------------------------------------

bool TDocumentEditCommands::AppendDocumentRecord()
{
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // postPendingEdits runs only for an active catalogue, and a pending edit it cannot save stops
    // the command before anything is appended.
    if (!isCatalogueActive() || !m_window.postPendingEdits() || documents.state() != SqlRecordSet::State::Browse)
        return false;
    // The presets are collected before the append, from the record under the grid's current index.
    PresetList
        = m_window.documentCommands().CollectGroupValues(m_window.model().recordOf(m_window.grid().currentIndex()));
    try {
        documents.append();
        DocumentRecords::SetDerivedText(documents, DocColumn::State, tr("Normal"));
    } catch (const DxError& error) {
        // A failed append or STATE write leaves no half-made record behind, because an insert that
        // is still open is cancelled.
        if (documents.isEditing())
            documents.cancel();
        m_dm.ShowErrorAndLog(error.message());
        return false;
    }
    // The document object is made only after a successful append, and it is given the record set
    // and the blob query. EditNewDocument refuses to run without it.
    m_newDocument
        = std::make_unique<TDravonelDocument>(m_dm, m_dm.Settings, m_core.shell(), documents, &m_dm.AdoQueryBlobs);
    return true;
}

bool TDocumentEditCommands::EditNewDocument(
    bool allPresets, const QImage* scannedPicture, const std::function<bool()>& beforeSave)
{
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // This only continues directly after AppendDocumentRecord: the record set must still be
    // inserting and the document object must exist.
    if (documents.state() != SqlRecordSet::State::Insert || !m_newDocument)
        return false;
    bool confirmed = false;
    try {
        // The values of the focused row's groups and the selected project are data, taken as they are.
        for (const auto& [field, value] : PresetList)
            if (allPresets || field.compare(DocColumn::ApplName, Qt::CaseInsensitive) != 0)
                DocumentRecords::SetDerivedText(documents, field, value);
        // Only an empty PROJECT is filled, so a project preset from the focused row wins over the
        // project selected in the search.
        if (documents.hasField(DocColumn::Project) && documents.text(DocColumn::Project).isEmpty())
            DocumentRecords::SetDerivedText(documents, DocColumn::Project, m_window.searchCommands().SelectedProject());
        // Both calls answer whether the user confirmed the dialog. With a picture, the dialog
        // opens in scan mode.
        confirmed = scannedPicture ? FormDBEdit().ShowScan(documents, *m_newDocument, *scannedPicture)
                                   : FormDBEdit().ShowNew(documents, *m_newDocument);
        m_window.repaint();
        // beforeSave runs only after OK. If it answers false, the record is discarded in the same
        // way as a cancel.
        if (confirmed && beforeSave)
            confirmed = beforeSave();
        if (confirmed) {
            // The dates are taken from the file named in FILENAME before the record is posted.
            m_dm.Records().SetDatesFromFile(documents.text(DocColumn::FileName));
            PostDocumentRecord(documents, m_core.documentFiles(), *m_newDocument);
        }
    } catch (const DxError& error) {
        confirmed = false;
        m_dm.ShowErrorAndLog(error.message());
    }
    // An appended record that was not saved is given up, so that no command meets it again.
    if (documents.isEditing())
        documents.cancel();
    // The cancel and the reset run on every path, including after an error, so the next append
    // starts from a browsing record set.
    m_newDocument.reset();
    if (!confirmed)
        return false;
    // The key is read only after PostDocumentRecord has stored the record.
    const qint64 key = m_dm.Records().lastNewKey();
    // The new document stays visible in the current search.
    if (m_dm.Records().HasWhereClause())
        m_core.query().RunExpandedStatement(m_dm.Records().SqlWithDocument(key), DocumentQuery::Mode::Open);
    showRecord(key);
    return true;
}

void TDocumentEditCommands::showRecord(qint64 key)
{
    m_window.showQueryResult(m_window.tableTitle());
    // If the record is not in the shown result, the result still appears, but with no current row.
    if (!m_dm.Records().LocateDocument(key))
        return;
    // The record number of the record set is mapped to a grid index. In a grouped grid, that index
    // lies inside its group.
    const QModelIndex index = m_window.model().indexOfRecord(m_dm.AdoQueryDoc.recordNumber());
    if (!index.isValid())
        return;
    // ClearAndSelect with Rows leaves this record as the only selected row, which meets
    // updateActions' single-record test for Properties.
    m_window.grid().selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_window.grid().scrollTo(index);
}

void TDocumentEditCommands::OpenCurrentDocument()
{
    TDravonelDocument* document = m_window.currentDocument();
    if (!document)
        return;
    try {
        // An error from Open is shown with the open-failure help topic, and the actions are
        // updated either way.
        document->Open();
    } catch (const DxError& error) {
        m_dm.dialogs().error(error.message(), StandardMessages::kOpenFailedHelpTopic);
    }
    m_window.UpdateActions();
}

void TDocumentEditCommands::ActDocNewDefaultExecute()
{
    // The document is opened only if it was saved, and all presets, APPLNAME included, are
    // applied.
    if (AppendDocumentRecord() && EditNewDocument(true))
        OpenCurrentDocument();
}

void TDocumentEditCommands::ActDocNewCopyExecute()
{
    if (!m_window.HasSelectedDocument() || !m_window.postPendingEdits())
        return;
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // Every field is captured before the append, because after the append the record set's current
    // record is the new one.
    QList<QPair<QString, QVariant>> values;
    for (const SqlField& field : documents.fields())
        values.append({field.name, documents.value(field.name)});
    const QString oldName = documents.text(DocColumn::Name);
    const QString oldFile = documents.text(DocColumn::FileName);
    // The old key is needed to check out a kept file.
    const qint64 oldKey = documents.integer(DocColumn::DocId);
    const TDocTypeKind kind = KindOfKey(documents.text(DocColumn::ApplName));
    if (!AppendDocumentRecord())
        return;
    try {
        // Every field except DOCID and FTIUPDATE is copied onto the new record.
        for (const auto& [field, value] : values)
            if (field.compare(DocColumn::DocId, Qt::CaseInsensitive) != 0
                && field.compare(DocColumn::FtiUpdate, Qt::CaseInsensitive) != 0)
                documents.setValue(field, value);
        // An empty name stays empty and does not become "Kopie von ".
        if (!oldName.isEmpty())
            DocumentRecords::SetDerivedText(documents, DocColumn::Name, tr("Kopie von %1").arg(oldName));
        // The new file is a copy of the old one, under a name of its own (of a kept one, its check-out).
        m_newDocument->TemplatePath = oldFile;
        // For a marked file name, the template is the path of a checked-out copy of the kept file;
        // otherwise it is the old file itself.
        if (DocumentStore::isMarked(oldFile))
            m_newDocument->TemplatePath
                = KeptFiles::checkOut(m_dm.AdoConnectDoc, oldKey, KeptFiles::checkOutFolder(m_dm.AdoConnectDoc.path()))
                      .path;
        // A web link keeps its copied FILENAME. Any other kind gets the old file's base name as
        // TEMPLATE, for example "report.v2" from "C:/docs/report.v2.docx", and the automatic
        // file-name mark.
        if (kind != dtkWebLink) {
            DocumentRecords::SetDerivedText(documents, DocColumn::Template, QFileInfo(oldFile).completeBaseName());
            documents.setText(DocColumn::FileName, FileNameMarks::Automatic);
        }
    } catch (const DxError& error) {
        // The cancel undoes the append, so the record set is back to browsing the original record.
        documents.cancel();
        m_newDocument.reset();
        m_dm.ShowErrorAndLog(error.message());
        return;
    }
    // allPresets is false, so an APPLNAME preset from the focused row does not overwrite the
    // copied type.
    if (EditNewDocument(false))
        OpenCurrentDocument();
}

// --- properties -----------------------------------------------------------------------------

void TDocumentEditCommands::ActDocEditDBExecute()
{
    // These are the same conditions that updateActions checks, plus a pending edit that must be
    // saved first.
    if (!m_window.HasSelectedDocument() || m_window.selectedRecords().size() != 1 || !m_window.postPendingEdits())
        return;
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    bool saved = false;
    qint64 key = 0;
    try {
        key = documents.integer(DocColumn::DocId);
        // The record set is put into edit mode here and cancelled below whenever the dialog is not
        // confirmed or posting throws.
        documents.edit();
        if (FormDBEdit().ShowEdit(documents, m_window.currentDocument())) {
            m_window.repaint();
            PostDocumentRecord(documents, m_core.documentFiles(), *m_window.currentDocument());
            saved = true;
        }
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
    }
    if (documents.isEditing())
        documents.cancel();
    // The grid shows the saved values (a moved file may have been saved before a cancel, too).
    if (saved)
        showRecord(key);
    else
        m_window.grid().viewport()->update();
}

/*
 * Routes the edit commands (cut, copy, paste, delete, select all) either to the focused text
 * control or, when the document grid has the focus, to document operations. With the grid focused,
 * Copy puts the selected documents and their files on the clipboard, and Paste inserts copied
 * records or imports the files on the clipboard. It also imports files chosen in a dialog and
 * handles external drops of files, mail messages and web addresses on the grid, the project
 * navigator and the window. Presets for new documents come from the row or navigator node under
 * the drop point or from the selection. Imports report progress in a window, then the grid reshows
 * the search with the new documents included and selects the last one.
 */
#include "EditCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/DocumentRecords.h"
#include "import/DocumentClipboard.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentCommands.h"
#include "mainwindow/DocumentDeleteCommands.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/GridColumns.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/ImportFilesDlg.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/dialogs/Warten.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"
#include "properties/VxTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTreeView>
#include <QUrl>
#include <QUrlQuery>

namespace {
// A file manager's clipboard format: a first line with the operation, then one encoded file URL
// per line. LocalFiles reads it and CopyDocumentsToClipboard writes it.
const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
const QString kMozUrl = QStringLiteral("text/x-moz-url");
// A whole mail message as raw bytes; HandleDrop passes it to ImportMessage before any other
// format.
const QString kMessage = QStringLiteral("message/rfc822");
// Thunderbird's own format of a dragged message: the message's address in the mail program.
const QString kMozMessage = QStringLiteral("text/x-moz-message");

// The text of a Mozilla format: UTF-16 as Firefox and Thunderbird give it, else UTF-8; lines.
QStringList mozLines(const QByteArray& bytes)
{
    // An even byte count with a zero byte in it is taken as UTF-16, since ASCII characters in
    // UTF-16 carry a zero byte; for example "ab" is 4 bytes with two zeros. Any other input is
    // decoded as UTF-8. The bytes are reinterpreted in the host's byte order.
    const bool utf16 = bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes.contains('\0');
    const QString text = utf16
        ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
        : QString::fromUtf8(bytes);
    // Removing zero characters drops a terminating NUL, so the last line does not end with one. A
    // trailing line break still yields an empty last line.
    return QString(text).remove(QChar(0)).split(QLatin1Char('\n'));
}

// The text control that has the focus: a line edit, an editable combo box's edit or a text edit.
QWidget* focusedTextControl()
{
    QWidget* focus = QApplication::focusWidget();
    // A combo box that is not editable has no line edit, so lineEdit() gives null and callers see
    // no text control.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->lineEdit();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        return focus;
    return nullptr;
}

bool hasSelectedText(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->hasSelectedText();
    if (auto* edit = qobject_cast<QTextEdit*>(control))
        return edit->textCursor().hasSelection();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        return edit->textCursor().hasSelection();
    return false;
}

bool isReadOnly(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->isReadOnly();
    if (auto* edit = qobject_cast<QTextEdit*>(control))
        return edit->isReadOnly();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        return edit->isReadOnly();
    // A null or unknown control counts as read-only, which keeps Cut, Paste and Delete disabled
    // for it.
    return true;
}

// An address with a scheme that a browser gives ("https://…"); a local file's URL is no web address.
bool isWebAddress(const QUrl& url)
{
    // Requiring a scheme longer than one character refuses paths like "C:/x", whose drive letter
    // would parse as a one-letter scheme.
    return url.isValid() && !url.isLocalFile() && url.scheme().size() > 1;
}
} // namespace

// The progress window of an import: "%d von %d" above the bar, the file below it.
class TEditCommands::ImportProgress : public ProgressSink
{
public:
    // The form is the window's shared progress form. It becomes visible only when setMaximum is
    // called, and the destructor closes it only in that case.
    explicit ImportProgress(TWartenForm& form)
        : m_form(form)
    {
    }
    ~ImportProgress() override
    {
        if (m_shown)
            m_form.close();
    }
    // The labels and the Cancel button are shown and Cancel is enabled again, since an earlier use
    // of the shared form may have left them hidden or disabled.
    void setTitle(const QString& title) override
    {
        m_form.setWindowTitle(title);
        m_form.LabelTop->show();
        m_form.LabelBottom->show();
        m_form.BtnCancel->show();
        m_form.BtnCancel->setEnabled(true);
    }
    // The maximum is kept for the "n von m" text of setPosition; the bar restarts at 0 for each
    // new total.
    void setMaximum(int maximum) override
    {
        m_maximum = maximum;
        m_form.ProgressBar->setMaximum(maximum);
        m_form.ProgressBar->setValue(0);
        m_form.show();
        m_shown = true;
    }
    void setPosition(int position) override
    {
        // Only the upper text changes here; the bar's value is not set by this method.
        m_form.SetUpperText(QCoreApplication::translate("TEditCommands", "%1 von %2").arg(position).arg(m_maximum));
    }
    void setText(const QString& text) override { m_form.SetLowerPath(text); }
    bool cancelled() override
    {
        // Polled by the importer; each poll also steps the form's progress before reporting
        // whether Cancel was pressed.
        m_form.StepProgress();
        return m_form.cancelRequested();
    }

private:
    TWartenForm& m_form;
    int m_maximum = 0;
    bool m_shown = false;
};

TEditCommands::TEditCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    const QString edit = tr("Bearbeiten");
    ActEditCut = makeAction("ActEditCut", tr("&Ausschneiden"),
        tr("Ausschneiden|Schneidet den markierten Text aus und legt ihn in die Zwischenablage"), edit);
    ActEditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(ActEditCut, &QAction::triggered, this, &TEditCommands::ActEditCutExecute);
    ActEditCopy = makeAction(
        "ActEditCopy", tr("&Kopieren"), tr("Kopieren|Kopiert den markierten Text in die Zwischenablage"), edit);
    ActEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(ActEditCopy, &QAction::triggered, this, &TEditCommands::ActEditCopyExecute);
    ActEditPaste
        = makeAction("ActEditPaste", tr("&Einfügen"), tr("Einfügen|Fügt den Inhalt der Zwischenablage ein"), edit);
    ActEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(ActEditPaste, &QAction::triggered, this, &TEditCommands::ActEditPasteExecute);
    ActEditDelete = makeAction("ActEditDelete", tr("&Löschen"), tr("Löschen|Löscht den markierten Text"), edit);
    connect(ActEditDelete, &QAction::triggered, this, &TEditCommands::ActEditDeleteExecute);
    ActEditSelectAll = makeAction("ActEditSelectAll", tr("Alles &markieren"),
        tr("Alles markieren|Markiert alle Dokumente oder den ganzen Text"), edit);
    ActEditSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(ActEditSelectAll, &QAction::triggered, this, &TEditCommands::ActEditSelectAllExecute);
    ActFileImportFiles = makeAction("ActFileImportFiles", tr("Da&teien importieren..."),
        tr("Dateien importieren|Nimmt Dateien oder einen Ordner mit seinen Unterordnern in das Archiv auf"),
        QStringLiteral("Dokument"));
    // The help topic is stored on the action as a property rather than passed to makeAction.
    ActFileImportFiles->setProperty("helpTopic", TImportFilesDlg::kHelpTopic);
    connect(ActFileImportFiles, &QAction::triggered, this, &TEditCommands::ActFileImportFilesExecute);
    // The rules follow the focus and the clipboard.
    connect(qApp, &QApplication::focusChanged, this, &TEditCommands::updateActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TEditCommands::updateActions);
}

TEditCommands::~TEditCommands() = default;

void TEditCommands::installDropTargets()
{
    // Installed after the window's own filters, so this one sees drops first.
    m_window.grid().viewport()->installEventFilter(this);
    // The project navigator gets the same filter, so drops on a project node are handled here with
    // that project as preset.
    m_window.projectNavigator().viewport()->installEventFilter(this);
    m_window.setAcceptDrops(true);
    // The window's own filter catches drops that land outside both views.
    m_window.installEventFilter(this);
}

bool TEditCommands::gridFocused() const
{
    const QWidget* focus = QApplication::focusWidget();
    // An editor open in a cell is a child of the grid, so isAncestorOf counts its focus as grid
    // focus too.
    return focus && (focus == &m_window.grid() || m_window.grid().isAncestorOf(focus));
}

void TEditCommands::updateActions()
{
    QWidget* text = focusedTextControl();
    const bool textSelected = text && hasSelectedText(text);
    // While grid columns are being edited, the grid is treated as not focused, so the commands
    // follow the text rules of the cell's editor.
    const bool grid = gridFocused() && !m_window.gridColumns().isEditing();
    const bool active = isCatalogueActive();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    ActEditCut->setEnabled(!grid && textSelected && !isReadOnly(text));
    // Importing is offered only while the document set is browsing, not while a record is being
    // edited or inserted.
    ActFileImportFiles->setEnabled(active && m_dm.AdoQueryDoc.state() == SqlRecordSet::State::Browse);
    if (grid) {
        ActEditCopy->setEnabled(m_window.HasSelectedDocument());
        ActEditCopy->setToolTip(tr("Dokument(e) kopieren"));
        ActEditCopy->setStatusTip(tr("Kopiert die markierten Dokumente in die Zwischenablage"));
        // Paste into the grid accepts either the document clipboard format or at least one local
        // file on the clipboard.
        ActEditPaste->setEnabled(active && clipboard
            && (clipboard->hasFormat(TVxDocumentClipboard::kFormat) || !LocalFiles(clipboard).isEmpty()));
        ActEditDelete->setEnabled(active && !m_window.selectedRecords().isEmpty());
        ActEditDelete->setStatusTip(tr("Löscht die markierten Dokumente"));
        ActEditSelectAll->setEnabled(active && m_window.model().recordCount() > 0);
    } else {
        ActEditCopy->setEnabled(textSelected);
        ActEditCopy->setToolTip(tr("Kopieren"));
        ActEditCopy->setStatusTip(tr("Kopiert den markierten Text in die Zwischenablage"));
        ActEditPaste->setEnabled(text && !isReadOnly(text) && clipboard && clipboard->hasText());
        ActEditDelete->setEnabled(textSelected && !isReadOnly(text));
        ActEditDelete->setStatusTip(tr("Löscht den markierten Text"));
        // Select All in text only needs a focused text control, even an empty or read-only one.
        ActEditSelectAll->setEnabled(text != nullptr);
    }
}

// --- the commands --------------------------------------------------------------------------

void TEditCommands::ActEditCutExecute()
{
    QWidget* text = focusedTextControl();
    if (auto* edit = qobject_cast<QLineEdit*>(text))
        edit->cut();
    else if (auto* edit = qobject_cast<QTextEdit*>(text))
        edit->cut();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(text))
        edit->cut();
}

void TEditCommands::ActEditCopyExecute()
{
    if (gridFocused()) {
        CopyDocumentsToClipboard();
        return;
    }
    QWidget* text = focusedTextControl();
    if (auto* edit = qobject_cast<QLineEdit*>(text))
        edit->copy();
    else if (auto* edit = qobject_cast<QTextEdit*>(text))
        edit->copy();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(text))
        edit->copy();
}

void TEditCommands::ActEditPasteExecute()
{
    if (gridFocused()) {
        PasteDocuments();
        return;
    }
    QWidget* text = focusedTextControl();
    if (auto* edit = qobject_cast<QLineEdit*>(text))
        edit->paste();
    else if (auto* edit = qobject_cast<QTextEdit*>(text))
        edit->paste();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(text))
        edit->paste();
}

void TEditCommands::ActEditDeleteExecute()
{
    // The isEditing check sends Delete to the cell's editor while a cell is edited, so the key
    // removes text instead of documents.
    if (gridFocused() && !m_window.gridColumns().isEditing()) {
        m_window.documentDeleteCommands().ActDocDeleteExecute();
        return;
    }
    QWidget* text = focusedTextControl();
    if (auto* edit = qobject_cast<QLineEdit*>(text))
        edit->del();
    else if (auto* edit = qobject_cast<QTextEdit*>(text))
        edit->textCursor().removeSelectedText();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(text))
        edit->textCursor().removeSelectedText();
}

void TEditCommands::ActEditSelectAllExecute()
{
    if (gridFocused()) {
        m_window.model().showAllRecords(); // also the documents of a result still read ahead
        // selectAll comes after showAllRecords so that it covers every record of the result and
        // not just the rows already read.
        m_window.grid().selectAll();
        return;
    }
    QWidget* text = focusedTextControl();
    if (auto* edit = qobject_cast<QLineEdit*>(text))
        edit->selectAll();
    else if (auto* edit = qobject_cast<QTextEdit*>(text))
        edit->selectAll();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(text))
        edit->selectAll();
}

// --- the clipboard of documents ------------------------------------------------------------

void TEditCommands::CopyDocumentsToClipboard()
{
    // Kept in selection order, so the records land on the clipboard in the order the user marked
    // them.
    const QList<int> rows = m_window.selectedRecordsInSelectionOrder();
    if (rows.isEmpty() || !m_window.postPendingEdits())
        return;
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // The loop moves the record set's current record. The guard moves it back only when it changed
    // and there was one before (before >= 0).
    const int before = documents.recordNumber();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_window.SetStatusText(tr("Abbruch mit ESC"));
    m_escapePressed = false;
    // An application-wide filter sees Esc presses delivered by processEvents below, and
    // eventFilter sets m_escapePressed. The guard removes the filter on every exit, including the
    // early return on Esc.
    qApp->installEventFilter(this);
    const auto restore = qScopeGuard([&] {
        qApp->removeEventFilter(this);
        if (before >= 0 && documents.recordNumber() != before)
            documents.moveTo(before);
        m_window.SetStatusText(QString());
        QApplication::restoreOverrideCursor();
    });
    TVxDocumentClipboard clipboard;
    QList<QUrl> files;
    for (int row : rows) {
        if (documents.recordNumber() != row)
            documents.moveTo(row);
        const QString file = documents.text(DocColumn::FileName);
        // Only names of existing files become URLs; a document whose FILENAME is missing on disk
        // or is not a file is still copied as a record.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            files << QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
        clipboard.AddRecord(documents);
        // Processing events keeps the window responsive and lets an Esc press be seen between
        // records.
        QCoreApplication::processEvents();
        if (m_escapePressed)
            return; // the clipboard stays as it was
    }
    auto* data = new QMimeData;
    if (!files.isEmpty()) {
        data->setUrls(files);
        QByteArray copied = "copy";
        for (const QUrl& url : files)
            copied += '\n' + url.toEncoded();
        data->setData(kGnomeCopiedFiles, copied);
    }
    // The records are added to the same mime data as the files, so a paste into the grid finds
    // documents while a file manager sees the files. QClipboard takes ownership of data.
    clipboard.PutOnClipboard(*data);
    QGuiApplication::clipboard()->setMimeData(data);
}

void TEditCommands::PasteDocuments()
{
    if (!isCatalogueActive() || !m_window.postPendingEdits())
        return;
    const QList<int> selected = m_window.selectedRecordsInSelectionOrder();
    // Presets come from the group values of the first selected record; with no selection, only a
    // preselected project can apply.
    const TPresets presets = CollectDropPresetsForRecord(selected.isEmpty() ? -1 : selected.front());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    TVxDocumentClipboard documents;
    // Copied records take precedence over files: CopyDocumentsToClipboard writes both, and a paste
    // must copy the records rather than import the files again.
    if (documents.GetFromClipboard(data)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_window.SetStatusText(tr("Abbruch mit ESC"));
        const auto restore = qScopeGuard([&] {
            m_window.SetStatusText(QString());
            QApplication::restoreOverrideCursor();
        });
        QList<qint64> keys;
        // On an exception keys stays empty, and showNewDocuments then only reshows the result
        // without selecting anything.
        try {
            keys = documents.InsertRecords(m_dm.AdoQueryDoc, presets);
        } catch (const AbortError&) {
            // reported where it was raised
        } catch (const DxError& error) {
            m_dm.ShowErrorAndLog(error.message());
        }
        showNewDocuments(keys);
        return;
    }
    const QStringList files = LocalFiles(data);
    // The clipboard import is confirmed with default import options.
    if (files.isEmpty() || !ConfirmImport(files, {}, tr("Importiere %1 Datei(en) aus der Zwischenablage.")))
        return;
    // The window is painted now, before the import holds the event loop.
    m_window.repaint();
    ImportFiles(files, presets);
}

bool TEditCommands::ConfirmImport(const QStringList& paths, const TImportOptions& options, const QString& question)
{
    TImportCount count;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // The cursor scope ends before any dialog, so the questions below show the normal cursor.
        count = TDropImport(m_core).CountFiles(paths, options);
    }
    Dialogs& dialogs = m_dm.dialogs();
    if (count.files == 0) {
        dialogs.information(tr("Es wurden keine Dateien zum Importieren gefunden."));
        return false;
    }
    // With only known files, the answer is true without a question, and the import then reports
    // the duplicates.
    if (count.toImport() == 0)
        return true; // the import names the files that are there already
    // %1 in the question is the number of files to import; the number already in the archive is
    // added as a second line.
    QString text = question.arg(count.toImport());
    if (count.known > 0)
        text += QLatin1Char('\n')
            + tr("%1 weitere Datei(en) sind schon im Archiv und werden nicht noch einmal importiert.").arg(count.known);
    return dialogs.message(Dialogs::Kind::Confirmation, text, Dialogs::Ok | Dialogs::Cancel) == Dialogs::Ok;
}

void TEditCommands::ActFileImportFilesExecute()
{
    if (!isCatalogueActive() || !m_window.postPendingEdits())
        return;
    TImportFilesDlg dialog(m_dm.dialogs(), &m_window);
    dialog.HelpHandler = [this](int topic) { m_window.helpCommands().ShowHelpTopic(topic); };
    // The last options and folder are kept in members, so the dialog reopens with them during the
    // run.
    dialog.SetOptions(m_importOptions);
    dialog.StartFolder = m_importFolder;
    if (dialog.exec() != QDialog::Accepted || dialog.Paths().isEmpty())
        return;
    // Stored before the confirmation, so cancelling there still keeps the choices for next time.
    m_importOptions = dialog.Options();
    m_importFolder = dialog.StartFolder;
    const QStringList paths = dialog.Paths();
    // No record is given, so only a preselected project can become a preset.
    const TPresets presets = CollectDropPresetsForRecord(-1);
    if (!ConfirmImport(paths, m_importOptions, tr("Importiere %1 Datei(en) in das Archiv.")))
        return;
    m_window.repaint();
    ImportFiles(paths, presets, m_importOptions);
}

// --- drops -------------------------------------------------------------------------------

QStringList TEditCommands::LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data)
        return files;
    QList<QUrl> urls = data->urls();
    // This fallback applies only when there are no URLs; index 1 skips the first line, which holds
    // the operation.
    if (urls.isEmpty() && data->hasFormat(kGnomeCopiedFiles)) {
        const QList<QByteArray> lines = data->data(kGnomeCopiedFiles).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            urls << QUrl::fromEncoded(lines[i].trimmed());
    }
    // Non-local URLs and empty paths are dropped, so the list can be empty even when URLs were
    // present.
    for (const QUrl& url : urls)
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files << url.toLocalFile();
    return files;
}

QList<TWebAddress> TEditCommands::webAddresses(const QMimeData* data) const
{
    QList<TWebAddress> addresses;
    // Asked for even when the drop does not list it: Qt's X11 drops list a browser's link only as
    // "text/uri-list", which has no title, and give the link itself when asked by its name.
    if (const QByteArray link = data->data(kMozUrl); !link.isEmpty()) {
        // UTF-16: the address and the title on lines of their own, repeated for several links.
        const QStringList lines = mozLines(link);
        // Lines come in pairs of address and title; lines.value() gives an empty title for an odd
        // last line.
        for (qsizetype i = 0; i + 0 < lines.size(); i += 2) {
            const QUrl url(lines[i].trimmed());
            if (isWebAddress(url)) {
                // With no title, the address itself becomes the document's name.
                const QString title = lines.value(i + 1).trimmed();
                addresses.append({title.isEmpty() ? url.toString() : title, url.toString()});
            }
        }
        // When the link format gave addresses, the plain URL list is not read too, which would
        // list the same links twice.
        if (!addresses.isEmpty())
            return addresses;
    }
    for (const QUrl& url : data->urls())
        if (isWebAddress(url))
            addresses.append({url.toString(), url.toString()});
    // Plain text is read only when the drop has no URLs at all. It must be one token with no space
    // or line break, parse strictly and have a host; a sentence that contains an address is
    // refused.
    if (addresses.isEmpty() && !data->hasUrls() && data->hasText()) {
        const QString text = data->text().trimmed();
        const QUrl url(text, QUrl::StrictMode);
        if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char(' ')) && isWebAddress(url)
            && url.host().size() > 0)
            addresses.append({text, text});
    }
    return addresses;
}

bool TEditCommands::AcceptsDrop(const QMimeData* data) const
{
    // Drops are accepted only while the document set is browsing, the same condition as the import
    // command.
    if (!data || !isCatalogueActive() || m_dm.AdoQueryDoc.state() != SqlRecordSet::State::Browse)
        return false;
    // Acceptance takes any one of the formats; HandleDrop then picks one by a fixed order.
    return data->hasFormat(kMessage) || data->hasFormat(kMozMessage) || !LocalFiles(data).isEmpty()
        || !webAddresses(data).isEmpty();
}

bool TEditCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp) {
        // The application-wide filter only records Esc for CopyDocumentsToClipboard and never
        // consumes the key.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            m_escapePressed = true;
        return false;
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // A drag with a source started inside this application; such drags are left to the other
        // handlers.
        if (drag->source() || !AcceptsDrop(drag->mimeData()))
            return false; // the grid's own documents are the window's business
        // Forcing a copy action means the drag's source is never told to remove what was dropped.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() || !AcceptsDrop(drop->mimeData()))
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        auto* widget = qobject_cast<QWidget*>(watched);
        // The drop point is made global so CollectDropPresets can test it against both the grid
        // and the navigator; without a widget the null point is used.
        const QPoint global = widget ? widget->mapToGlobal(drop->position().toPoint()) : QPoint();
        HandleDrop(drop->mimeData(), global);
        return true;
    }
    default: return false;
    }
}

void TEditCommands::HandleDrop(const QMimeData* data, const QPoint& globalPosition)
{
    if (!data || !isCatalogueActive() || !m_window.postPendingEdits())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Presets are read before any import, while the grid still shows the row under the drop point.
    const TPresets presets = CollectDropPresets(globalPosition);
    // The first matching format handles the drop, in this order: raw message, local files, mail
    // program address, web addresses.
    if (data->hasFormat(kMessage)) {
        ImportMessage(data->data(kMessage), presets);
        return;
    }
    const QStringList files = LocalFiles(data);
    if (!files.isEmpty()) {
        ImportFiles(files, presets);
        return;
    }
    if (data->hasFormat(kMozMessage)) {
        ImportMailProgramMessage(data, presets);
        return;
    }
    if (const QList<TWebAddress> addresses = webAddresses(data); !addresses.isEmpty())
        ImportWebAddresses(addresses, presets);
}

TPresets TEditCommands::CollectDropPresetsForRecord(int record)
{
    TPresets presets;
    if (record >= 0)
        for (const auto& [field, value] : m_window.documentCommands().CollectGroupValues(record))
            Presets::set(presets, field.toUpper(), value);
    // A navigator project is added only when the setting asks for it and the record's group values
    // set no project.
    if (m_dm.Settings.Cfg.PrjPreselect && !Presets::value(presets, DocColumn::Project)) {
        const QString project = m_window.searchCommands().SelectedProject();
        if (!project.isEmpty())
            presets.append({DocColumn::Project, project});
    }
    return presets;
}

TPresets TEditCommands::CollectDropPresets(const QPoint& globalPosition)
{
    QTreeView& grid = m_window.grid();
    const QPoint onGrid = grid.viewport()->mapFromGlobal(globalPosition);
    if (grid.viewport()->isVisible() && grid.viewport()->rect().contains(onGrid)) {
        // A group row stands for its first document.
        const DocumentGridModel& model = m_window.model();
        QModelIndex target = grid.indexAt(onGrid);
        // The first child is followed down until a document row, so a group row stands for its
        // first record. An empty group or a point below the rows gives recordOf() = -1, and then
        // no record presets.
        while (target.isValid() && model.recordOf(target) < 0 && model.rowCount(target) > 0)
            target = model.index(0, 0, target);
        return CollectDropPresetsForRecord(model.recordOf(target));
    }
    TVxTreeView& navigator = m_window.projectNavigator();
    const QPoint onNavigator = navigator.viewport()->mapFromGlobal(globalPosition);
    if (navigator.viewport()->isVisible() && navigator.viewport()->rect().contains(onNavigator)) {
        const QModelIndex node = navigator.indexAt(onNavigator);
        // The first node gives no preset; any other node presets the project to its path.
        if (node.isValid() && !navigator.IsFirstNode(node)) {
            TPresets presets{{DocColumn::Project, navigator.NodePath(node)}};
            return presets;
        }
    }
    return CollectDropPresetsForRecord(-1);
}

void TEditCommands::NewWebAddressDocument(const QString& title, const QString& address)
{
    TDocumentEditCommands& edit = m_window.documentEditCommands();
    // When no record could be appended, nothing is written.
    if (!edit.AppendDocumentRecord())
        return;
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    qint64 key = 0;
    try {
        DocumentRecords::SetDerivedText(documents, DocColumn::Name, title);
        DocumentRecords::SetDerivedText(documents, DocColumn::Project, m_window.searchCommands().SelectedProject());
        // Presets of the edit commands are set after the name and the project, so a preset project
        // overrides the navigator's.
        for (const auto& [field, value] : edit.PresetList)
            DocumentRecords::SetDerivedText(documents, field, value);
        documents.setText(DocColumn::FileName, address);
        documents.setText(DocColumn::ApplName, QStringLiteral("url"));
        m_dm.Records().SetDatesFromFile(address);
        documents.post();
        // The key is read after post, as the saved record's DOCID, for showNewDocuments.
        key = documents.integer(DocColumn::DocId);
    } catch (const DxError& error) {
        // An unposted insert is cancelled so the set returns to browsing; then the result is shown
        // again.
        if (documents.isEditing())
            documents.cancel();
        m_dm.ShowErrorAndLog(error.message());
        m_window.showQueryResult(m_window.tableTitle());
        return;
    }
    showNewDocuments({key});
}

TImportResult TEditCommands::ImportFiles(const QStringList& files, const TPresets& presets, TImportOptions options)
{
    // The importer must not show the documents itself; runImport shows them once, after the
    // progress window is closed.
    options.showNewDocuments = false;
    return runImport([&](TDropImport& importer) { return importer.ImportFiles(files, presets, options); });
}

TImportResult TEditCommands::ImportWebAddresses(
    const QList<TWebAddress>& addresses, const TPresets& presets, TImportOptions options)
{
    options.showNewDocuments = false;
    return runImport([&](TDropImport& importer) { return importer.ImportWebAddresses(addresses, presets, options); });
}

TImportResult TEditCommands::runImport(const std::function<TImportResult(TDropImport& importer)>& import)
{
    TDropImport importer(m_core);
    // The entries already in the archive are named once the progress window is gone.
    QList<TDuplicateFile> duplicates;
    // Each report replaces the previous list; only the last one found is named.
    importer.ReportDuplicates = [&duplicates](const QList<TDuplicateFile>& found) { duplicates = found; };
    TImportResult result;
    {
        ImportProgress progress(m_window.progressWindow());
        importer.Progress = &progress;
        result = import(importer);
        importer.Progress = nullptr;
    }
    // Nothing new: the grid stays where it was.
    if (!result.keys.isEmpty())
        showNewDocuments(result.keys);
    importer.ReportDuplicateFiles(duplicates);
    return result;
}

void TEditCommands::ImportMessage(const QByteArray& raw, const TPresets& presets)
{
    TDropImport import(m_core);
    // No key gives an empty list, and the grid is then only shown again.
    const std::optional<qint64> key = import.ImportMessage(raw, presets, QString());
    showNewDocuments(key ? QList<qint64>{*key} : QList<qint64>{});
}

void TEditCommands::ImportMailProgramMessage(const QMimeData* data, const TPresets& presets)
{
    // A message of a local folder is named by its mbox file and its place in it
    // ("mailbox:///…/Inbox?number=1234"); a message on a server only by the mail program's address.
    QStringList addresses = mozLines(data->data(kMozUrl));
    // Both formats are read, since either may carry the address; the empty lines mozLines gives
    // are removed.
    addresses += mozLines(data->data(kMozMessage));
    addresses.removeAll(QString());
    for (const QString& address : std::as_const(addresses)) {
        const QUrl url(address.trimmed());
        bool isNumber = false;
        // The number query item must parse as an integer and is used as the message's offset in
        // the mbox file, for example "?number=1234" gives 1234.
        const qint64 offset = QUrlQuery(url).queryItemValue(QStringLiteral("number")).toLongLong(&isNumber);
        // Only mailbox addresses with a path and a number can be read; the first usable one is
        // imported and the rest are ignored.
        if (url.scheme() != QLatin1String("mailbox") || url.path().isEmpty() || !isNumber)
            continue;
        QByteArray raw;
        try {
            raw = MailMessage::ReadMboxMessageAt(url.path(), offset);
        } catch (const DxError& error) {
            m_dm.ShowErrorAndLog(
                tr("Die Nachricht konnte nicht importiert werden.") + QLatin1Char('\n') + error.message());
            return;
        }
        ImportMessage(raw, presets);
        return;
    }
    // Reached only when no address was usable; the first address is quoted, cut to 200 characters.
    m_dm.ShowErrorAndLog(
        tr("Das Mailprogramm hat nur die Adresse der Nachricht übergeben (\"%1\"), nicht die Nachricht "
           "selbst oder ihre Datei. Speichern Sie die Nachricht bitte als Datei (.eml) und ziehen Sie "
           "diese Datei in das Archiv.")
            .arg(addresses.value(0).trimmed().left(200)));
}

void TEditCommands::showNewDocuments(const QList<qint64>& keys)
{
    DocumentRecords& records = m_dm.Records();
    // New documents stay visible in the current search.
    if (!keys.isEmpty() && records.HasWhereClause())
        m_core.query().RunExpandedStatement(records.SqlWithDocuments(keys), DocumentQuery::Mode::Open);
    m_window.showQueryResult(m_window.tableTitle());
    if (!keys.isEmpty())
        m_window.selectDocument(keys.back());
}

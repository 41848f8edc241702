/*
 * Carries documents and the catalogue out of the program and brings exchange files in. The
 * constructor builds the actions and the "Senden an" popup, and updateActions enables them from
 * the selection, the current document and whether a removable medium is mounted. Each command
 * first calls readyToSend, except the CD entry and the overview, which only check that the
 * catalogue is active. Single documents go through a save dialog and several go into a folder.
 * Grid exports are written by GridExport from the visible columns, while the exchange formats and
 * the import go through the core's maintenance object. The last export and import folders are kept
 * between calls.
 */
#include "SendCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentKind.h"
#include "common/StandardMessages.h"
#include "common/widgets/FormLook.h"
#include "documents/Document.h"
#include "documents/Maintenance.h"
#include "export/GridExport.h"
#include "export/GridTables.h"
#include "export/SendDocuments.h"
#include "mail/MailClient.h"
#include "mail/SendMail.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/dialogs/Warten.h"
#include "noteeditor/NoteFiles.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemInfo.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeView>

namespace {
// The export dialog's entries: caption, pattern, and the grid's format (none for the exchange files).
struct ExportEntry
{
    // Marked with QT_TRANSLATE_NOOP only, so the export command translates it with tr() in the
    // TSendCommands context when it fills the dialog.
    const char* caption;
    const char* pattern;
    // Empty for the two exchange formats, which the maintenance object writes instead of
    // GridExport.
    std::optional<GridExport::Format> format;
};
// The order is the filter order of the export dialog, and the chosen filter index is read back
// into this array. Index 0 must stay the XML exchange data, because the export passes "filter ==
// 0" to the maintenance object.
const ExportEntry kExportEntries[] = {
    {QT_TRANSLATE_NOOP("TSendCommands", "XML-Austauschdaten (*.xml)"), "*.xml", std::nullopt},
    {QT_TRANSLATE_NOOP("TSendCommands", "ADTG-Austauschdaten (*.adt)"), "*.adt", std::nullopt},
    {QT_TRANSLATE_NOOP("TSendCommands", "HTML Datei (*.htm, *.html)"), "*.htm;*.html", GridExport::Format::Html},
    {QT_TRANSLATE_NOOP("TSendCommands", "XML Tabelle (*.xml)"), "*.xml", GridExport::Format::XmlTable},
    {QT_TRANSLATE_NOOP("TSendCommands", "Microsoft Excel 4.0 (*.xls)"), "*.xls", GridExport::Format::Excel4},
    {QT_TRANSLATE_NOOP("TSendCommands", "Text (Tab getrennt) (*.txt)"), "*.txt", GridExport::Format::Text},
    {QT_TRANSLATE_NOOP("TSendCommands", "CSV (Semikolongetrennt) (*.csv)"), "*.csv", GridExport::Format::CsvSemicolon},
    {QT_TRANSLATE_NOOP("TSendCommands", "CSV (Kommagetrennt) (*.csv)"), "*.csv", GridExport::Format::CsvComma},
};

// The progress window shown while files are copied, closed on every path.
class CopyProgress
{
public:
    // Shows the bottom label and the cancel button but hides the top label, so the copy's progress
    // text and cancelling are available.
    explicit CopyProgress(TWartenForm& window)
        : m_window(window)
    {
        m_window.LabelTop->hide();
        m_window.LabelBottom->show();
        m_window.BtnCancel->show();
        m_window.show();
    }
    // Closing in the destructor means the window also goes away when the copy throws or returns
    // early.
    ~CopyProgress() { m_window.close(); }
    CopyProgress(const CopyProgress&) = delete;
    CopyProgress& operator=(const CopyProgress&) = delete;

private:
    TWartenForm& m_window;
};
} // namespace

TSendCommands::TSendCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
    , Mailer(std::make_unique<XdgEmailClient>())
{
    // The last argument of makeAction groups the actions: the send-to commands under "Dokument",
    // export and import under "Datei".
    const QString document = QStringLiteral("Dokument");
    ActDocSendTo = makeAction("ActDocSendTo", tr("&Senden an..."),
        tr("Senden an|Kopiert die markierten Dokumente in eine Datei oder ein Verzeichnis"), document);
    ActDocSendToDisk = makeAction("ActDocSendToDisk", tr("Senden an Diskette (&A)"),
        tr("Senden an Wechseldatenträger|Kopiert die markierten Dokumente auf den ersten Wechseldatenträger"),
        document);
    ActDocSendToEMail = makeAction("ActDocSendToEMail", tr("Senden an EMail-Empfänger"),
        tr("Senden an EMail-Empfänger|Versendet die markierten Dokumente als Anlagen einer EMail"), document);
    ActDocSendToCDR = makeAction("ActDocSendToCDR", tr("CD-Rekorder..."),
        tr("CD-Rekorder|Kopiert die markierten Dokumente auf eine CD"), document);
    // The CD entry stays in the popup but hidden. Its command only reports that burning is not
    // available.
    ActDocSendToCDR->setVisible(false);
    const QString file = QStringLiteral("Datei");
    ActFileDbExport = makeAction("ActFileDbExport", tr("&Exportieren..."),
        tr("Exportieren|Exportiert die Dokumenttabelle der aktuellen Suche in eine Datei"), file);
    ActFileDbExportHtml = makeAction("ActFileDbExportHtml", tr("Übersicht &drucken"),
        tr("Übersicht drucken|Zeigt die Dokumenttabelle als HTML-Seite im Browser, zum Drucken"), file);
    ActFileDbImport = makeAction("ActFileDbImport", tr("&Importieren..."),
        tr("Importieren|Importiert Dokumente aus einer Austauschdatei"), file);

    connect(ActDocSendTo, &QAction::triggered, this, &TSendCommands::ActDocSendToExecute);
    connect(ActDocSendToDisk, &QAction::triggered, this, &TSendCommands::ActDocSendToDiskExecute);
    connect(ActDocSendToEMail, &QAction::triggered, this, &TSendCommands::ActDocSendToEMailExecute);
    connect(ActDocSendToCDR, &QAction::triggered, this, &TSendCommands::ActDocSendToCDRExecute);
    connect(ActFileDbExport, &QAction::triggered, this, &TSendCommands::ActFileDbExportExecute);
    connect(ActFileDbExportHtml, &QAction::triggered, this, &TSendCommands::ActFileDbExportHtmlExecute);
    connect(ActFileDbImport, &QAction::triggered, this, &TSendCommands::ActFileDbImportExecute);

    // Parented to the main window, which owns and deletes the menu.
    PopupSendTo = new QMenu(tr("&Senden an"), &window);
    PopupSendTo->setObjectName(QStringLiteral("PopupSendTo"));
    PopupSendTo->addActions({ActDocSendToDisk, ActDocSendTo, ActDocSendToCDR, ActDocSendToEMail});
    // The removable medium is looked for whenever the menu opens.
    connect(PopupSendTo, &QMenu::aboutToShow, this, [this] { updateActions(); });
}

TSendCommands::~TSendCommands() = default;

// Only the current document is checked, not every selected one. A note counts as sendable without
// a file, because it is sent as text.
void TSendCommands::updateActions()
{
    bool sendable = m_window.HasSelectedDocument();
    if (sendable) {
        const TDravonelDocument* current = m_window.currentDocument();
        sendable = current && (current->Kind() == dtkNote || current->FileExists());
    }
    ActDocSendTo->setEnabled(sendable);
    ActDocSendToEMail->setEnabled(sendable);
    // Scans the media folder on every update, so plugging in or removing a stick shows or hides
    // the disk entry the next time the menu opens.
    const bool medium = !RemovableMediumFolder().isEmpty();
    ActDocSendToDisk->setVisible(medium);
    ActDocSendToDisk->setEnabled(sendable && medium);
    const bool active = isCatalogueActive();
    ActDocSendToCDR->setEnabled(active);
    ActFileDbExport->setEnabled(active);
    ActFileDbExportHtml->setEnabled(active);
    ActFileDbImport->setEnabled(active);
}

bool TSendCommands::readyToSend()
{
    // The short-circuit order matters: pending edits are only posted when a catalogue is active,
    // and the record set's state is read after posting, so an edit that could not be saved blocks
    // the command.
    return isCatalogueActive() && m_window.postPendingEdits()
        && m_dm.AdoQueryDoc.state() == SqlRecordSet::State::Browse;
}

QList<int> TSendCommands::selectedDocuments() const
{
    return m_window.selectedRecordsInSelectionOrder();
}

QList<int> TSendCommands::visibleColumns() const
{
    // Walks the header by visual position and maps each position to its logical column. For
    // example, with column 3 dragged to the front the list starts with 3. Hidden sections are
    // skipped.
    const QHeaderView& header = *m_window.grid().header();
    QList<int> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            columns << logical;
    }
    return columns;
}

// --- send to -------------------------------------------------------------------------------------

void TSendCommands::ActDocSendToExecute()
{
    if (!readyToSend())
        return;
    const QList<int> records = selectedDocuments();
    // One record opens a save dialog for that file, several go into a folder the user picks, and
    // an empty selection does nothing.
    if (records.size() == 1)
        SendSingleDocumentTo(records.front());
    else if (!records.isEmpty())
        CopyDocumentFilesTo(records);
}

void TSendCommands::ActDocSendToDiskExecute()
{
    if (!readyToSend())
        return;
    const QString medium = RemovableMediumFolder();
    const QList<int> records = selectedDocuments();
    // Does nothing when the medium disappeared after the menu was built or nothing is selected.
    if (!medium.isEmpty() && !records.isEmpty())
        CopyDocumentFilesTo(records, medium);
}

void TSendCommands::ActDocSendToCDRExecute()
{
    m_dm.dialogs().information(tr("Die CD-Brennfunktion ist in dieser Version nicht enthalten."));
}

void TSendCommands::SendSingleDocumentTo(int record)
{
    SqlRecordSet& documents = m_dm.AdoQueryDoc;
    // Makes the record current, so the column reads below and the document object built from the
    // record set all see this record.
    documents.moveTo(record);
    Dialogs& dialogs = m_dm.dialogs();
    const TDocTypeKind kind = KindOfKey(documents.text(DocColumn::ApplName));
    // A record whose application key maps to no known kind is skipped without a message.
    if (kind == dtkNone)
        return;
    Dialogs::FileRequest request;
    request.title = tr("Dokument senden an");
    request.confirmOverwrite = true;
    if (kind == dtkNote) {
        // A note goes out as its text.
        const qint64 key = documents.integer(DocColumn::DocId);
        request.folder = SpecialFolders::personalDocuments();
        request.fileName
            = SendDocuments::NoteFileBaseName(documents.text(DocColumn::Name), key) + QStringLiteral(".txt");
        request.filters = {{tr("Text Datei (*.TXT)"), QStringLiteral("*.TXT")}};
        request.defaultSuffix = QStringLiteral("txt");
        const std::optional<QString> target = dialogs.saveFileName(request);
        if (!target)
            return;
        // The file is written as UTF-8 through writeFileAtomically. When that call fails, an error
        // is shown and logged.
        if (!FileOperations::writeFileAtomically(*target, NoteFiles::NotePlainText(m_dm, key).toUtf8()))
            m_dm.ShowErrorAndLog(tr("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(*target));
        return;
    }
    const QString source = documents.text(DocColumn::FileName);
    // An empty file name and a missing or non-regular file both end in the not-found message.
    if (source.isEmpty() || !QFileInfo(source).isFile()) {
        ShowFileNotFound(dialogs, source);
        return;
    }
    const TDravonelDocument document(m_dm, m_dm.Settings, m_core.shell(), documents, &m_dm.AdoQueryBlobs);
    const QFileInfo info(source);
    // The dialog starts at the source. For "/a/b/report.pdf" the folder is "/a/b/", the name is
    // "report" and the default suffix is "pdf", with the extension's dot dropped by mid(1).
    request.folder = WithTrailingSlash(info.absolutePath());
    request.fileName = QFileInfo(ChangeFileExt(source, QString())).fileName();
    request.defaultSuffix = ExtractFileExt(source).mid(1);
    request.filters = FileFilterList(document.FileFilter());
    const std::optional<QString> target = dialogs.saveFileName(request);
    if (!target)
        return;
    // Redraws the main window where the dialog was before the copy runs.
    m_window.repaint();
    // Another spelling of the same path, or a link to the file, would truncate it.
    if (SameFileName(source, *target)) {
        m_dm.ShowErrorAndLog(tr("Quell- und Zieldatei sind gleich."));
        return;
    }
    CopyFileDirect(source, *target, true, true, &dialogs);
}

void TSendCommands::CopyDocumentFilesTo(const QList<int>& records, QString folder)
{
    Dialogs& dialogs = m_dm.dialogs();
    // An empty folder means ask the user, starting at the desktop. Cancelling or choosing nothing
    // ends the command.
    if (folder.isEmpty()) {
        const std::optional<QString> chosen = dialogs.folder(tr("Zielverzeichnis wählen"), SpecialFolders::desktop());
        if (!chosen || chosen->isEmpty())
            return;
        folder = *chosen;
    }
    // The trailing slash lets the target be built by plain concatenation of folder and file name.
    folder = WithTrailingSlash(folder);
    QStringList files;
    for (const QString& file : SendDocuments::FolderFiles(m_dm, records)) {
        // A file that would be copied onto itself is reported and left out, and the others are
        // still copied. For example, "/x/a.pdf" sent to "/x/" is skipped.
        if (SameFileName(file, folder + QFileInfo(file).fileName())) {
            m_dm.ShowErrorAndLog(tr("Quell- und Zieldatei sind gleich.") + QLatin1Char('\n') + file);
            continue;
        }
        files << file;
    }
    if (files.isEmpty())
        return;
    // The guard keeps the progress window open exactly for the copy and closes it at the end of
    // the scope.
    CopyProgress shown(m_window.progressWindow());
    CopyDocFiles(files, folder, dialogs, &m_window.progressWindow());
}

QString TSendCommands::RemovableMediumFolder()
{
    // The environment variable, when set and not empty, replaces the per-user mount root.
    QString root = qEnvironmentVariable("DOXAREL_MEDIA_ROOT");
    if (root.isEmpty())
        root = QStringLiteral("/run/media/") + SystemInfo::userName();
    const QFileInfoList media
        = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Writable, QDir::Name);
    return media.isEmpty() ? QString() : WithTrailingSlash(media.front().absoluteFilePath());
}

void TSendCommands::ActDocSendToEMailExecute()
{
    if (!readyToSend())
        return;
    const QList<int> records = selectedDocuments();
    if (records.isEmpty())
        return;
    const SendDocuments::MailDocuments documents = SendDocuments::MailFiles(m_dm, records);
    Dialogs& dialogs = m_dm.dialogs();
    // Any messages collected while gathering the attachments are listed first. Declining the
    // confirmation ends the command before the mail window is built.
    if (!documents.messages.isEmpty()
        && !dialogs.confirm(tr("Meldungen") + QStringLiteral(":\n") + documents.messages.join(QLatin1Char('\n'))
            + QLatin1Char('\n') + tr("Möchten Sie fortfahren?")))
        return;
    TSendMailForm form(dialogs, *Mailer, m_core.shell(), &m_window);
    ApplyFormFont(form, m_dm.Settings);
    form.ShowHelp = [this](int topic) { m_window.helpCommands().ShowHelpTopic(topic); };
    form.SetSubject(tr("Dokumente"));
    // The body is built from the mail template file and one line per document.
    form.SetBody(SendDocuments::MailBody(SendDocuments::MailTemplateFile(m_dm), documents.lines));
    form.SetAttachments(documents.attachments);
    // The hook replaces the modal exec().
    if (ShowMailForm)
        ShowMailForm(form);
    else
        form.exec();
}

// --- export, overview and import -----------------------------------------------------------------

void TSendCommands::exportGrid(int format, const QString& path, const QString& title)
{
    m_window.model().showAllRecords(); // every row, also those of a result still read ahead
    // Columns come in their screen order without hidden ones, so the file matches what the grid
    // shows.
    GridExport::GridModelTable table(m_window.model(), m_dm.AdoQueryDoc, visibleColumns());
    GridExport::writeFile(table, GridExport::Format(format), path, title);
}

void TSendCommands::ActFileDbExportExecute()
{
    if (!readyToSend())
        return;
    Dialogs& dialogs = m_dm.dialogs();
    // An empty result is reported instead of offering an empty export.
    if (m_window.model().recordCount() == 0) {
        dialogs.information(tr("Die aktuelle Suche enthält keine Datensätze."));
        return;
    }
    // The first export starts in the personal documents folder. Later ones start where the last
    // file was saved.
    if (m_exportFolder.isEmpty())
        m_exportFolder = SpecialFolders::personalDocuments();
    Dialogs::FileRequest request;
    request.title = tr("Dokumenttabelle exportieren");
    request.folder = m_exportFolder;
    request.confirmOverwrite = true;
    for (const ExportEntry& entry : kExportEntries)
        request.filters.append({tr(entry.caption), QLatin1String(entry.pattern)});
    request.defaultSuffix = QStringLiteral("xml");
    const std::optional<Dialogs::SaveChoice> choice = dialogs.saveFile(request);
    if (!choice)
        return;
    m_exportFolder = WithTrailingSlash(QFileInfo(choice->path).absolutePath());
    // The filter index is clamped into the array, so an index outside it picks the first or last
    // entry instead of reading past the end.
    const ExportEntry& entry = kExportEntries[std::clamp(choice->filter, 0, int(std::size(kExportEntries)) - 1)];
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every exit, including exceptions not caught here.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        if (entry.format) {
            exportGrid(int(*entry.format), choice->path, m_window.tableTitle());
        } else {
            // The exchange files hold every field of every record of the result.
            const int current = m_dm.AdoQueryDoc.recordNumber();
            // Moves the record set back to the record that was current before the export, even
            // when ExportRecords throws. A negative number, meaning no current record, leaves the
            // position where the export ended.
            const auto back = qScopeGuard([&] {
                if (current >= 0)
                    m_dm.AdoQueryDoc.moveTo(current);
            });
            m_core.maintenance().ExportRecords(choice->path, choice->filter == 0);
        }
    } catch (const AbortError&) {
    } catch (const DxError& error) {
        // The wait cursor is lifted while the error is shown, then set again so that the guard's
        // single restore still balances the cursor stack.
        QApplication::restoreOverrideCursor();
        m_dm.ShowErrorAndLog(error.message());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

QString TSendCommands::OverviewFile() const
{
    // A fixed name in the temporary folder, so each overview overwrites the previous one.
    return m_dm.TempFolder() + QStringLiteral("~vxpexp.html");
}

void TSendCommands::ActFileDbExportHtmlExecute()
{
    // Unlike the other commands it does not call readyToSend, so a pending edit is not posted
    // first.
    if (!isCatalogueActive())
        return;
    const QString file = OverviewFile();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard is inside the try block and is destroyed before the handler runs, so the error
        // is shown with the normal cursor.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        exportGrid(int(GridExport::Format::Html), file, m_window.tableTitle());
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
        return;
    }
    // The browser is only opened after a successful write. A failed open is shown and logged.
    if (!m_core.shell().open(file))
        m_dm.ShowErrorAndLog(tr("Die Datei \"%1\" konnte nicht geöffnet werden.").arg(file));
}

void TSendCommands::ActFileDbImportExecute()
{
    if (!readyToSend())
        return;
    if (m_importFolder.isEmpty())
        m_importFolder = SpecialFolders::personalDocuments();
    Dialogs::FileRequest request;
    request.title = tr("Dokumenttabelle importieren");
    request.folder = m_importFolder;
    // The import needs an existing file. The first filter combines both exchange formats.
    request.mustExist = true;
    request.filters = {{tr("Austauschdateien (*.xml;*.adt;*.adtg)"), QStringLiteral("*.xml;*.adt;*.adtg")},
        {tr("XML-Austauschdaten (*.xml)"), QStringLiteral("*.xml")},
        {tr("ADTG-Austauschdaten (*.adt;*.adtg)"), QStringLiteral("*.adt;*.adtg")}};
    const std::optional<QString> file = m_dm.dialogs().openFileName(request);
    if (!file || file->isEmpty())
        return;
    m_importFolder = WithTrailingSlash(QFileInfo(*file).absolutePath());
    TArchiveMaintenance& maintenance = m_core.maintenance();
    TWartenForm& progress = m_window.progressWindow();
    {
        progress.LabelTop->hide();
        progress.LabelBottom->hide();
        progress.BtnCancel->show();
        progress.show();
        // The maintenance object reports into the progress window only while the import runs.
        maintenance.Progress = &progress;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Resets the cursor, detaches the window from the maintenance object and closes it on
        // every exit, including when ImportRecords throws.
        const auto restore = qScopeGuard([&] {
            QApplication::restoreOverrideCursor();
            maintenance.Progress = nullptr;
            progress.close();
        });
        maintenance.ImportRecords(*file);
    }
    // Reached only after a normal return, it shows the result again under the current table title
    // so that imported records appear.
    m_window.showQueryResult(m_window.tableTitle());
}

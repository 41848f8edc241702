/*
 * Implements the document object that wraps the current record of a document dataset, whose
 * FileName is either a path on disk or a DocumentStore mark for a file kept in the archive. Field
 * changes go through BeginEdit and EndEdit, so the object posts only edits it began itself.
 * Operations that need a real file (printing, preview, open with, properties) first get one from
 * WorkingFile, which checks kept files out of the archive. Note handling and the open-with choice
 * come from two process-wide handlers installed by the setters. TDocumentFileMaker::ensureFile
 * creates a missing file for a record, reusing CurrentDocument when it sits on the same dataset.
 */
#include "documents/Document.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentStore.h"
#include "archive/FileNameMarks.h"
#include "documents/DesktopCache.h"
#include "documents/KeptFiles.h"
#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/SpecialFolders.h"
#include "platform/db/SqlRecordSet.h"
#include "settings/ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {
// Gives the free functions here tr() with the translation context "Document".
struct DocumentTr
{
    Q_DECLARE_TR_FUNCTIONS(Document)
};

// TemplatePath holds this to mean that there is no template and an empty file is made; it is
// compared case-insensitively in CreateFile.
const QString kNullFile = QStringLiteral("NullFile");

// Built on first use and empty until setNoteVerbHandler installs one; ShellVerb tests it before
// calling it.
TDravonelDocument::NoteVerbHandler& noteVerbHandler()
{
    static TDravonelDocument::NoteVerbHandler handler;
    return handler;
}

// Empty until setOpenWithHandler installs one; while it is empty, OpenFileWith returns false
// without asking.
TDravonelDocument::OpenWithHandler& openWithHandler()
{
    static TDravonelDocument::OpenWithHandler handler;
    return handler;
}

// A file name of at most this many bytes leaves room for the number MakeUniqueFileName adds.
constexpr int kMaxNameBytes = 240;
} // namespace

namespace DocumentTexts {
QString allFilesFilter()
{
    // Uses the "description|pattern" form that FileFilter also builds; it is the result when the
    // type has no extension.
    return DocumentTr::tr("Alle Dateien (*.*)|*.*");
}
} // namespace DocumentTexts

// Set by every Open call, whether or not the document actually opened.
std::atomic<bool> TDravonelDocument::DocumentOpened{false};
// Called by WorkingFile after each successful check-out with the archive path, the DocId and the
// checked-out file; it may stay unset.
std::function<void(const QString& archive, qint64 key, const QString& path)> TDravonelDocument::CheckedOut;

void TDravonelDocument::setNoteVerbHandler(NoteVerbHandler handler)
{
    // An empty function switches note handling off again.
    noteVerbHandler() = std::move(handler);
}

void TDravonelDocument::setOpenWithHandler(OpenWithHandler handler)
{
    openWithHandler() = std::move(handler);
}

TDravonelDocument::TDravonelDocument(
    TDModul& dataModule, ProgramSettings& settings, Shell& shell, SqlRecordSet& dataset, SqlRecordSet* blobDataset)
    : Dataset(dataset)
    , BlobDataset(blobDataset)
    , m_dataModule(dataModule)
    , m_settings(settings)
    , m_shell(shell)
{
    // Reads the record's ApplName, so the dataset must already be on the document's record when
    // the object is built.
    ApplInfo.Complete = false;
    UpdateApplInfo();
}

Dialogs& TDravonelDocument::dialogs() const
{
    return m_dataModule.dialogs();
}

// --- the record ---------------------------------------------------------------------------

void TDravonelDocument::BeginEdit()
{
    // Only a record in Browse state is put into edit here. An edit already in progress belongs to
    // its caller, and EditStarted stays false so that EndEdit leaves it alone.
    EditStarted = Dataset.state() == SqlRecordSet::State::Browse;
    if (EditStarted)
        Dataset.edit();
}

void TDravonelDocument::EndEdit()
{
    if (EditStarted) {
        Dataset.post(); // when saving fails the record stays in edit state for the caller
        EditStarted = false;
    }
}

QString TDravonelDocument::GetField(const QString& name) const
{
    return Dataset.text(name);
}

void TDravonelDocument::SetField(const QString& name, const QString& value)
{
    // Posts at once unless the caller already has the record in edit, in which case the value
    // waits for the caller's post.
    BeginEdit();
    Dataset.setText(name, value);
    EndEdit();
}

bool TDravonelDocument::IsKept() const
{
    // Decided only by the mark in FileName, not by whether the archive still has the content.
    return DocumentStore::isMarked(FileName());
}

bool TDravonelDocument::FileExists() const
{
    const QString file = FileName();
    // A kept file exists when the archive holds a reference for this DocId. A disk file must be a
    // regular file, so an empty name or a folder counts as missing.
    if (DocumentStore::isMarked(file))
        return DocumentStore::reference(m_dataModule.AdoConnectDoc, Dataset.integer(DocColumn::DocId)).has_value();
    return !file.isEmpty() && QFileInfo(file).isFile();
}

QString TDravonelDocument::WorkingFile()
{
    // A disk path comes back unchanged, even when it is empty or the file is missing. For a kept
    // file, the archive copy is checked out to the connection's check-out folder. On a DxError a
    // message is shown and the result is empty, which every caller treats as failure.
    const QString file = FileName();
    if (!DocumentStore::isMarked(file))
        return file;
    const qint64 key = Dataset.integer(DocColumn::DocId);
    SqlConnection& connection = m_dataModule.AdoConnectDoc;
    try {
        const KeptFiles::CheckOut checkOut
            = KeptFiles::checkOut(connection, key, KeptFiles::checkOutFolder(connection.path()));
        if (CheckedOut)
            CheckedOut(connection.path(), key, checkOut.path);
        return checkOut.path;
    } catch (const DxError& error) {
        dialogs().error(DocumentTr::tr("Die Datei \"%1\" kann nicht aus dem Archiv geholt werden: %2")
                            .arg(DocumentStore::ownName(file), error.message()));
        return {};
    }
}

TDocTypeKind TDravonelDocument::Kind() const
{
    return KindOfKey(GetField(DocColumn::ApplName));
}

bool TDravonelDocument::CanOpen() const
{
    // Notes and web links can always be opened, while files and e-mails need FileExists. The
    // return after the switch covers values outside the enum.
    switch (Kind()) {
    case dtkNote:
    case dtkWebLink: return true;
    case dtkFile:
    case dtkEmail: return FileExists();
    case dtkNone: return false;
    }
    return false;
}

void TDravonelDocument::UpdateApplInfo()
{
    // For files, ApplName holds the extension. An extension the desktop does not know throws, and
    // the error is swallowed so that construction and CreateFile go on without type information.
    if (Kind() != dtkFile)
        return;
    try {
        ApplInfo.setExtension(GetField(DocColumn::ApplName));
    } catch (const DxError&) {
        // an extension the desktop does not know: no information
    }
}

QString TDravonelDocument::FileFilter() const
{
    const QString extension = ApplInfo.Extension();
    if (extension.isEmpty())
        return DocumentTexts::allFilesFilter();
    // For example, a caption "PDF-Dokument" with the extension ".pdf" gives "PDF-Dokument
    // (*.pdf)|*.pdf".
    return ApplInfo.RegApplInfo().Caption + QStringLiteral(" (*") + extension + QStringLiteral(")|*") + extension;
}

// --- folders ------------------------------------------------------------------------------

QString TDravonelDocument::TemplateFolder() const
{
    // Falls back to the program folder when the desktop has no Templates folder; in either case
    // the folder is created.
    QString folder = SpecialFolders::templates();
    if (folder.isEmpty())
        folder = m_dataModule.ProgramFolder() + QStringLiteral("Template/");
    QDir().mkpath(folder);
    return folder;
}

QString TDravonelDocument::DocumentFolder()
{
    // The folder name is translated, so the path follows the program's language; AutoFileName
    // creates it when it is needed.
    return SpecialFolders::personalDocuments() + DocumentTr::tr("Dokumente") + QLatin1Char('/');
}

QString TDravonelDocument::AutoFileName() const
{
    // MakeUniqueFileName turns a taken name into a free one. The parent folder is then created so
    // the file can be written there.
    const QString path = MakeUniqueFileName(AutoFilePath());
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

QString TDravonelDocument::AutoFilePath() const
{
    // Without a usable Name, the DocId names the file.
    QString name = CleanFileName(GetField(DocColumn::Name), true);
    if (name.isEmpty())
        name = GetField(DocColumn::DocId);

    // The extension of the current FileName wins. Otherwise an ApplName key starting with '.' is
    // used as the extension, and an e-mail gets ".eml".
    QString extension = ExtractFileExt(FileName());
    if (extension.isEmpty()) {
        const QString key = GetField(DocColumn::ApplName);
        if (key.startsWith(QLatin1Char('.')))
            extension = key;
        else if (KindOfKey(key) == dtkEmail)
            extension = QStringLiteral(".eml");
    }
    // A character takes at most three bytes: only a long name is measured.
    while (!name.isEmpty() && (name.size() + extension.size()) * 3 > kMaxNameBytes
        && (name + extension).toUtf8().size() > kMaxNameBytes)
        name.chop(1);

    // For example, with ".pdf" a name is only measured from 77 characters up, because (77+4)*3 =
    // 243 > 240. An ASCII name of 80 characters is 84 bytes and keeps all its characters; only
    // multi-byte text gets chopped.
    return DocumentFolder() + ProjectFolders(GetField(DocColumn::Project)) + name + extension;
}

// --- operations ---------------------------------------------------------------------------

bool TDravonelDocument::CreateFile()
{
    // Refreshes ApplInfo first, so that the extension and template information match the current
    // ApplName.
    UpdateApplInfo();
    QString target = FileName();
    // The automatic name is a mark, never the document's file (not even one of that name in the
    // working folder).
    const bool automatic = target.startsWith(FileNameMarks::Automatic);
    // A named file that already exists is left untouched and counts as success.
    if (!automatic && FileExists())
        return true;
    // A kept file is the archive's: nothing is made for it on a disk.
    if (DocumentStore::isMarked(target))
        return false;

    // Unless TemplatePath names an existing file, it is chosen again on each call. The desktop's
    // template is used when its ShellNew kind is FileName, else kNullFile. A missing desktop
    // template is reported and then replaced by kNullFile, so an empty file is made instead.
    if (!QFileInfo(TemplatePath).isFile()) {
        const TRegApplicationInfo& info = ApplInfo.RegApplInfo();
        if (!ApplInfo.Extension().isEmpty()
            && info.ShellNewKind.compare(QLatin1String("FileName"), Qt::CaseInsensitive) == 0) {
            TemplatePath = info.ShellNewValue;
            if (!QFileInfo(TemplatePath).isFile()) {
                dialogs().error(DocumentTr::tr(
                    "Standard-Dokumentvorlage \"%1\" nicht gefunden. Um dieses Problem zukünftig zu "
                    "vermeiden, sollten Sie mit dem Anwendungsprogramm \"%2\" ein lerres Dokument unter dem "
                    "Dateinamen \"%3\" speichern.")
                                    .arg(TemplatePath, info.Caption, TemplatePath));
                TemplatePath = kNullFile;
            }
        } else {
            TemplatePath = kNullFile;
        }
    }
    const bool empty = TemplatePath.compare(kNullFile, Qt::CaseInsensitive) == 0;

    // Making the empty file under the free name settles which name is free. The name is stored in
    // FileName only once the file exists, and an empty result means it could not be made.
    if (automatic && empty) {
        // The free name is found by making the file under it.
        target = CreateUniqueEmptyFile(AutoFilePath(), dialogs());
        if (target.isEmpty())
            return false;
        SetField(DocColumn::FileName, target);
        return true;
    }
    // With a template, the free name is stored before the copy is made.
    if (automatic) {
        target = AutoFileName();
        SetField(DocColumn::FileName, target);
    }
    if (target.isEmpty())
        return false;
    // The result of the copy is not checked; FileExists afterwards decides success, and it does so
    // also when CreateEmptyFile fails.
    if (empty) {
        if (CreateEmptyFile(target, dialogs()))
            return true;
    } else {
        CopyFileDirect(TemplatePath, target, false, false, nullptr);
    }
    return FileExists();
}

bool TDravonelDocument::ShellVerb(const QString& verb, const QString& printer)
{
    // Verbs are compared case-insensitively. For notes, the result is always false, even when the
    // handler ran (Open corrects this). The note's name is used only when the dataset has a Name
    // field.
    const bool printing = verb.compare(QLatin1String("print"), Qt::CaseInsensitive) == 0;
    if (Kind() == dtkNote) {
        if (noteVerbHandler())
            noteVerbHandler()(*this, verb, printer);
        else
            dialogs().information((printing
                    ? DocumentTr::tr("Die interne Notiz \"%1\" kann nicht gedruckt werden: Der Notizeditor ist in "
                                     "dieser Version noch nicht enthalten.")
                    : DocumentTr::tr("Die interne Notiz \"%1\" kann nicht geöffnet werden: Der Notizeditor ist in "
                                     "dieser Version noch nicht enthalten."))
                                      .arg(Dataset.hasField(DocColumn::Name) ? GetField(DocColumn::Name) : QString()));
        return false;
    }
    // Kept files are checked out first. Verbs other than print, properties and open return false.
    const QString file = WorkingFile();
    if (file.isEmpty())
        return false;
    if (printing)
        return m_shell.print(file, printer);
    if (verb.compare(QLatin1String("properties"), Qt::CaseInsensitive) == 0)
        return ShowFileProperties(file, dialogs());
    if (verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0)
        return m_shell.open(file);
    return false;
}

bool TDravonelDocument::Open()
{
    // Because ShellVerb gives false for notes, a note counts as opened exactly when a note handler
    // is installed.
    bool opened = ShellVerb(QStringLiteral("open"));
    if (Kind() == dtkNote)
        opened = static_cast<bool>(noteVerbHandler());
    DocumentOpened = true;
    return opened;
}

bool TDravonelDocument::Print(const QString& printer)
{
    return ShellVerb(QStringLiteral("print"), printer);
}

bool TDravonelDocument::Preview()
{
    // The PreviewExe setting must name an existing file; otherwise a message is shown and nothing
    // starts.
    const QString program = m_settings.ApplCfg.PreviewExe;
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
        dialogs().error(DocumentTr::tr("Das Vorschauprogramm \"%1\" wurde nicht gefunden.").arg(program));
        return false;
    }
    const QString file = WorkingFile();
    return !file.isEmpty() && m_shell.openWith(program, file);
}

bool OpenFileWith(Shell& shell, const QString& file)
{
    if (!openWithHandler() || !QFileInfo(file).isFile())
        return false;
    // The type comes from the file's name and contents. The shared pointer keeps the applications
    // snapshot, and the entry pointers taken from it, alive while the handler runs.
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    const std::shared_ptr<const DesktopDatabase::Applications> applications = DesktopDatabase::currentApplications();
    // Clearing first means that any failure the shell records afterwards belongs to this attempt.
    shell.clearLastFailure();
    const QList<const DesktopDatabase::DesktopEntry*> programs = applications->allFor(type);
    const std::optional<QString> choice = openWithHandler()(file, programs);
    if (!choice || choice->trimmed().isEmpty())
        return false;
    // A choice equal to a listed entry's Exec goes through OpenFileWithProgram, so terminal
    // programs are handled. Any other text is run as a command.
    for (const DesktopDatabase::DesktopEntry* program : programs)
        if (program->exec == *choice)
            return OpenFileWithProgram(shell, *program, file);
    return shell.openWith(*choice, file);
}

bool OpenFileWithProgram(Shell& shell, const DesktopDatabase::DesktopEntry& program, const QString& file)
{
    shell.clearLastFailure();
    // A program that runs in a terminal is started in the desktop's terminal.
    if (program.terminal)
        return shell.openInTerminal(DesktopDatabase::joinCommand(DesktopDatabase::splitExec(program.exec)), file);
    return shell.openWith(program.exec, file);
}

bool TDravonelDocument::OpenWith()
{
    // An existing working file goes to the open-with handler, with no fallback to the dialog.
    // Otherwise the user picks a program file, starting at the last choice, and that choice is
    // remembered.
    const QString file = WorkingFile();
    if (QFileInfo(file).isFile())
        return OpenFileWith(m_shell, file);

    Dialogs::FileRequest request;
    request.title = DocumentTr::tr("Anwendung öffnen");
    // Programs have no extension here: the programs filter shows every file.
    request.filters = {{DocumentTr::tr("Anwendungen (*)"), QStringLiteral("*")},
        {DocumentTr::tr("Alle Dateien (*.*)"), QStringLiteral("*")}};
    request.mustExist = true;
    const QString previous = m_settings.ApplCfg.OpenWithExe;
    if (!previous.isEmpty()) {
        request.folder = QFileInfo(previous).absolutePath();
        request.fileName = QFileInfo(previous).fileName();
    }
    const std::optional<QString> program = dialogs().openFileName(request);
    if (!program || program->isEmpty())
        return false;
    m_settings.ApplCfg.OpenWithExe = *program;
    return m_shell.openWith(*program, file);
}

bool TDravonelDocument::Rename(const QString& newName)
{
    // The extension always stays. For example, renaming "Brief.docx" with the input "Angebot"
    // gives "Angebot.docx".
    const QString path = FileName();
    const QFileInfo info(path);
    const QString oldName = info.fileName();
    const QString folder = info.absolutePath() + QLatin1Char('/');
    if (oldName.isEmpty() || !info.exists()) {
        dialogs().error(DocumentTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(path));
        return false;
    }

    QString name = newName;
    if (name.isEmpty()) {
        const QString suggestion = ChangeFileExt(oldName, QString());
        // A cancelled dialog yields the suggestion, which is the old name without its extension.
        // That name then equals the old name, so nothing changes and the result is true.
        name = dialogs()
                   .inputText(DocumentTr::tr("Umbenennen"), DocumentTr::tr("Neuer Dokumentname"), suggestion)
                   .value_or(suggestion);
    }
    name = ChangeFileExt(name.trimmed(), ExtractFileExt(oldName));
    if (ChangeFileExt(name, QString()).trimmed().isEmpty() || name.contains(QLatin1Char('/'))
        || !IsValidFileName(folder + name)) {
        dialogs().error(DocumentTr::tr("Der Name \"%1\" ist ungültig.").arg(name));
        return false;
    }
    // Names that differ only in case count as the same name, so no rename is done.
    if (name.compare(oldName, Qt::CaseInsensitive) == 0)
        return true;

    // The file moves first. If the record then cannot be saved, the catch below puts the file back
    // under its old name.
    if (!MoveDocFile(folder + oldName, folder + name, false, dialogs(), Progress))
        return false;

    // Kept so that a caller's edit in progress can get back its old field values.
    const bool wasEditing = Dataset.isEditing();
    const QString previousFile = Dataset.text(DocColumn::FileName);
    const QString previousName = Dataset.text(DocColumn::Name);
    try {
        BeginEdit();
        Dataset.setText(DocColumn::FileName, folder + name);
        Dataset.setText(DocColumn::Name, ChangeFileExt(name, QString()));
        EndEdit();
    } catch (const DxError&) {
        // The record keeps its old name, so the file gets it back too.
        if (EditStarted && Dataset.isEditing())
            Dataset.cancel();
        else if (wasEditing && Dataset.isEditing()) {
            Dataset.setText(DocColumn::FileName, previousFile);
            Dataset.setText(DocColumn::Name, previousName);
        }
        EditStarted = false;
        const FileOperations::Result back = FileOperations::renameFile(folder + name, oldName);
        QString message = DocumentTr::tr("Fehler beim Speichern von \"%1\" in Tabelle \"%2\".")
                              .arg(QStringLiteral("Name,FileName"), QStringLiteral("DOCUMENT"));
        if (!back.ok)
            message += QLatin1Char('\n') + back.error;
        dialogs().error(message);
        return false;
    }
    return true;
}

// Whether to delete the file, and which file it is, are read before remove() takes the record
// away. A file that cannot be deleted is reported and logged, but the record is already gone.
void TDravonelDocument::Delete(bool withFile)
{
    // The record goes first: when it cannot be deleted, its file is still there.
    // A kept file goes with its record (the archive removes a content no document has).
    const QString file = FileName();
    const bool deleteFile = withFile && !IsKept() && FileExists();
    Dataset.remove();
    State = 2;
    if (deleteFile && !QFile::remove(file))
        m_dataModule.ShowErrorAndLog(DocumentTr::tr("\"%1\" konnte nicht gelöscht werden.").arg(file));
}

bool TDocumentFileMaker::ensureFile(SqlRecordSet& records, bool onlyInDocumentFolder)
{
    // A record whose file exists needs nothing made; a document object would read the desktop's
    // information on the file type first, which costs more than saving the record.
    if (records.hasField(DocColumn::FileName)) {
        const QString file = records.text(DocColumn::FileName);
        const bool named = !file.isEmpty() && !file.startsWith(FileNameMarks::Automatic);
        if (named && QFileInfo(file).isFile())
            return true;
        // With onlyInDocumentFolder, a missing named file outside the document folder is not
        // created, and the result is false.
        if (named && onlyInDocumentFolder) {
            TDravonelDocument document(m_dataModule, m_settings, m_shell, records);
            if (!IsInsideFolder(file, document.DocumentFolder()))
                return false;
            return document.CreateFile();
        }
    }
    // The current document is used when it sits on these very records, so the state it already
    // holds (its TemplatePath, EditStarted) is used and kept for the creation.
    if (CurrentDocument && &CurrentDocument->Dataset == &records)
        return CurrentDocument->CreateFile();
    TDravonelDocument document(m_dataModule, m_settings, m_shell, records);
    return document.CreateFile();
}

/*
 * Holds the decisions of the properties dialog apart from its widgets: TDBEditRules is bound to
 * one record set, one document object and a mode, and from them answers the caption, labels, type
 * controls, file row, template choices and image format the dialog shows. Changes the dialog makes
 * go back through it: a changed type (TypeChanged), a chosen, dropped or automatic file name, a
 * template text. On OK, Accept checks the record by mode, builds the search condition in the
 * search mode and saves its defaults. PostDocumentRecord saves a new record while the file maker
 * works on the given document.
 */
#include "DBEditRules.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "archive/FileNameMarks.h"
#include "archive/SearchCriteria.h"
#include "common/Helpers.h"
#include "common/LocaleFormats.h"
#include "documents/ApplicationList.h"
#include "documents/Document.h"
#include "documents/ShellIntegration.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/DBFields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
// Gives the free functions of this file the translation context DBEditRules for tr().
struct DBEditRulesTr
{
    Q_DECLARE_TR_FUNCTIONS(DBEditRules)
};

constexpr int kFileNameHelpTopic = 1013;
constexpr int kWebAddressHelpTopic = 1016;

// An empty path is never a file; otherwise the file must exist and be a file, not a folder.
bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Items joined by commas; an item with a comma, a double quote or a blank is quoted, with its
// quotes doubled, so that the reader of the stored defaults gives back the items as they were.
QString commaText(const QStringList& items)
{
    // Example: items {"x", "y z", "a\"b"} give x,"y z","a""b". An empty item is quoted too, so it
    // is not lost between two commas.
    QStringList written;
    for (const QString& item : items) {
        const bool quote = item.isEmpty() || item.contains(QLatin1Char(',')) || item.contains(QLatin1Char('"'))
            || std::any_of(item.begin(), item.end(), [](QChar c) { return c.unicode() <= 32; });
        written << (quote
                ? QLatin1Char('"') + QString(item).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"')
                : item);
    }
    return written.join(QLatin1Char(','));
}

QString requiredValueMessage(const QString& label)
{
    return DBEditRulesTr::tr("Geben Sie bitte einen Wert im Feld \"%1\" ein.").arg(label);
}
} // namespace

// Only stores the references; the rules stay unbound (no record set, no document) until Bind.
TDBEditRules::TDBEditRules(TDModul& dm, const TDravonelApplicationList& types, const TVxDBFields* fields)
    : m_dm(dm)
    , m_types(types)
    , m_fields(fields)
{
}

void TDBEditRules::Bind(TDBEditMode mode, SqlRecordSet& records, TDravonelDocument& document)
{
    // m_typeWhenBound keeps the type of the record at binding, so TypeControls can lock the type
    // of a record that already had one in the edit mode. The application info is emptied: it stays
    // empty until TypeChanged fills it, so until then a file type cannot create documents by
    // itself.
    m_mode = mode;
    m_records = &records;
    m_document = &document;
    m_typeWhenBound = fieldText(DocColumn::ApplName);
    m_applInfo.setExtension(QString());
    m_searchCondition.clear();
}

void TDBEditRules::Unbind()
{
    // After this fieldText answers empty and setFieldText does nothing.
    m_records = nullptr;
    m_document = nullptr;
    m_applInfo.setExtension(QString());
}

Dialogs& TDBEditRules::dialogs() const
{
    return m_dm.dialogs();
}

QString TDBEditRules::fieldText(const QString& field) const
{
    // Unbound or without the field: an empty text, not an error.
    return m_records && m_records->hasField(field) ? m_records->text(field) : QString();
}

void TDBEditRules::setFieldText(const QString& field, const QString& text)
{
    // A missing field or no record set makes the call a no-op.
    if (m_records && m_records->hasField(field))
        m_records->setText(field, text);
}

// --- captions and labels --------------------------------------------------------------------

QString TDBEditRules::Caption() const
{
    switch (m_mode) {
    case TDBEditMode::New: return DBEditRulesTr::tr("Neues Dokument");
    case TDBEditMode::Scan: return DBEditRulesTr::tr("Dokument einscannen");
    case TDBEditMode::Search: return DBEditRulesTr::tr("Erweiterte Suche");
    case TDBEditMode::Edit: break;
    }
    // Only the edit mode reaches here; it needs all four fields, else the caption is empty.
    const SqlRecordSet& records = *m_records;
    for (const QString& field : {DocColumn::DocNo, DocColumn::DocId, DocColumn::CreateDate, DocColumn::UserName})
        if (!records.hasField(field))
            return {};
    // A record without a document number shows its id instead.
    QString number = records.text(DocColumn::DocNo);
    if (number.isEmpty())
        number = records.text(DocColumn::DocId);
    const QDateTime created
        = records.isNull(DocColumn::CreateDate) ? QDateTime() : records.dateTime(DocColumn::CreateDate);
    // A null or invalid creation date gives no caption at all.
    if (!created.isValid())
        return {};
    return DBEditRulesTr::tr("Bearbeite Datensatz %1, erstellt am %2 von %3")
        .arg(number, created.date().toString(ShownDateFormat()), records.text(DocColumn::UserName));
}

TDBEditFieldLabels TDBEditRules::FieldLabels() const
{
    const QStringList fields = {DocColumn::Template, DocColumn::FileName, DocColumn::Favorite, DocColumn::LastRemark,
        DocColumn::UserName, DocColumn::CreateDate, DocColumn::EditDate};
    // All seven fields must be defined; if only one is missing, every label falls back to the
    // fixed texts, so the labels never mix both sources.
    const bool defined = m_fields
        && std::all_of(fields.begin(), fields.end(), [this](const QString& name) { return m_fields->Find(name); });
    if (!defined)
        return {DBEditRulesTr::tr("Vorlage"), DBEditRulesTr::tr("Datei"), DBEditRulesTr::tr("Favorit"),
            DBEditRulesTr::tr("Letzte Ereignisse"), DBEditRulesTr::tr("Besitzer"), DBEditRulesTr::tr("Erstellt"),
            DBEditRulesTr::tr("Bearbeitet")};
    // The order of the returned captions follows the list above.
    auto caption = [this](const QString& name) -> QString { return m_fields->ShownCaptionOf(name); };
    return {caption(fields[0]), caption(fields[1]), caption(fields[2]), caption(fields[3]), caption(fields[4]),
        caption(fields[5]), caption(fields[6])};
}

QString TDBEditRules::TypeCaption() const
{
    if (m_fields && m_fields->Find(DocColumn::ApplName))
        return m_fields->ShownCaptionOf(DocColumn::ApplName);
    return DBEditRulesTr::tr("Dokumenttyp");
}

// --- the type -------------------------------------------------------------------------------

QString TDBEditRules::ApplName() const
{
    return fieldText(DocColumn::ApplName);
}

QString TDBEditRules::typeKey() const
{
    // Records store their type key in lower case.
    return ApplName().toLower();
}

TDocTypeKind TDBEditRules::Kind() const
{
    return KindOfKey(typeKey());
}

// Called after the type changed. A placeholder in the file name follows the kind of the new type:
// for a file or e-mail it becomes the automatic mark, for a web link the address stub, while a
// real file name is kept. The placeholder is only replaced in the edit and new modes.
void TDBEditRules::TypeChanged()
{
    m_applInfo.setExtension(QString());
    const TDocTypeKind kind = Kind();
    const QString file = fieldText(DocColumn::FileName);
    const bool placeholder = file == WebAddressStub || file == FileNameMarks::Automatic;
    const bool document = m_mode == TDBEditMode::Edit || m_mode == TDBEditMode::New;
    if (kind == dtkFile || kind == dtkEmail) {
        if (placeholder && document)
            setFieldText(DocColumn::FileName, FileNameMarks::Automatic);
        if (kind == dtkFile) {
            // The application info is looked up by the type key (e.g. ".docx"); a type the system
            // does not know leaves it empty instead of failing.
            try {
                m_applInfo.setExtension(typeKey());
            } catch (const DxError&) {
                m_applInfo.setExtension(QString()); // not registered: no information
            }
        }
    } else if (kind == dtkWebLink && placeholder && document) {
        setFieldText(DocColumn::FileName, WebAddressStub);
    }
}

bool TDBEditRules::CanCreateDocumentsByItself() const
{
    // Notes, web links and records without a kind need no file; e-mails never can be made here; a
    // file type depends on the registered application info.
    switch (Kind()) {
    case dtkNone:
    case dtkNote:
    case dtkWebLink: return true;
    case dtkEmail: return false;
    case dtkFile: break;
    }
    // The info is only valid after TypeChanged found a registered extension.
    if (m_applInfo.Extension().isEmpty())
        return false;
    const TRegApplicationInfo& info = m_applInfo.RegApplInfo();
    // "NullFile" means an empty file is enough; "FileName" needs the named prototype file to
    // exist.
    if (info.ShellNewKind.compare(QLatin1String("NullFile"), Qt::CaseInsensitive) == 0)
        return true;
    return info.ShellNewKind.compare(QLatin1String("FileName"), Qt::CaseInsensitive) == 0 && isFile(info.ShellNewValue);
}

TDBEditTypeControls TDBEditRules::TypeControls() const
{
    TDBEditTypeControls controls;
    // The type of a typed document cannot be changed.
    controls.applicationEnabled = m_mode != TDBEditMode::Edit || m_typeWhenBound.isEmpty();
    controls.typeLabel = TypeCaption();
    // A scanned document has no template: its file is the picture.
    controls.templateEnabled = m_mode != TDBEditMode::Edit && m_mode != TDBEditMode::Scan && Kind() == dtkFile;
    // The help button only shows for a typed record that cannot make its own documents, so the two
    // buttons are never both visible.
    controls.newTemplateVisible = CanCreateDocumentsByItself();
    controls.helpTemplateVisible = !controls.newTemplateVisible && !ApplName().isEmpty();
    return controls;
}

TDBEditFileRow TDBEditRules::DefaultFileRow() const
{
    TDBEditFileRow row;
    // Only the search mode lets the user type a file name criterion.
    row.readOnly = m_mode != TDBEditMode::Search;
    row.label = FieldLabels().FileName;
    row.hint = row.label;
    row.propertiesEnabled = isFile(fieldText(DocColumn::FileName));
    return row;
}

std::optional<TDBEditFileRow> TDBEditRules::FileRow() const
{
    const QString file = fieldText(DocColumn::FileName);
    // Returns nullopt for records without a kind and for e-mails, where the caller falls back to
    // DefaultFileRow.
    TDBEditFileRow row;
    // A scanned document's file is the picture, whatever type was preset.
    switch (m_mode == TDBEditMode::Scan ? dtkFile : Kind()) {
    case dtkFile:
        row.readOnly = m_mode != TDBEditMode::Search;
        row.label = DBEditRulesTr::tr("Dateiname");
        row.hint = DBEditRulesTr::tr("Dateiname") + QLatin1Char('|') + DBEditRulesTr::tr("Dateiname des Dokuments");
        row.helpTopic = kFileNameHelpTopic;
        row.propertiesEnabled = isFile(file);
        return row;
    case dtkNote:
        row.editVisible = false;
        row.label = FieldLabels().FileName;
        row.hint = DBEditRulesTr::tr("Das Dokument ist in der Archiv-Datenbank gespeichert");
        row.browseEnabled = false;
        return row;
    case dtkWebLink:
        row.label = DBEditRulesTr::tr("Adresse");
        row.hint = DBEditRulesTr::tr("Internetadresse") + QLatin1Char('|')
            + DBEditRulesTr::tr("Adresse der Internetseite oder lokalen HTML-Datei");
        row.helpTopic = kWebAddressHelpTopic;
        row.propertiesEnabled = isFile(file);
        return row;
    case dtkNone:
    case dtkEmail: break;
    }
    return std::nullopt;
}

QString TDBEditRules::FileNameLabel() const
{
    const std::optional<TDBEditFileRow> row = FileRow();
    return row ? row->label : DefaultFileRow().label;
}

// --- templates ------------------------------------------------------------------------------

QString TDBEditRules::TemplateFolder() const
{
    return m_document->TemplateFolder();
}

QStringList TDBEditRules::TemplateItems() const
{
    // Example: key ".docx" and the files "Brief.docx" and "angebot.docx" give {"", "angebot",
    // "Brief"}: the key is cut off, the names sorted without regard to case, and the first, empty
    // item stands for no template. Without a type there are no items.
    const QString key = typeKey();
    if (key.isEmpty())
        return {};
    QStringList names;
    const QDir folder(TemplateFolder());
    for (const QString& file : folder.entryList({QLatin1Char('*') + key}, QDir::Files | QDir::Hidden | QDir::System))
        names << file.left(file.size() - key.size());
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return QStringList{QString()} + names;
}

bool TDBEditRules::IsValidTemplateName(const QString& name)
{
    // A name part only: no folder of its own, no way up and out of the template folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return false;
    // Example: "..\\Brief" and ".." are refused before the general file name check.
    return IsValidFileName(name);
}

QString TDBEditRules::TemplateFile(const QString& name) const
{
    // Example: name "Brief", key ".docx" give TemplateFolder() + "Brief.docx"; the folder text is
    // used as it is, with no separator added.
    return TemplateFolder() + name + typeKey();
}

void TDBEditRules::SetTemplateText(const QString& text)
{
    setFieldText(DocColumn::Template, text);
    // The record keeps whatever text was typed, but the document only gets a path for a non-empty
    // valid name; otherwise its TemplatePath is emptied, so a later CheckNewDocument cannot rely
    // on a stale template.
    m_document->TemplatePath = !text.isEmpty() && IsValidTemplateName(text) ? TemplateFile(text) : QString();
}

std::optional<QString> TDBEditRules::CreateTemplate(const QString& name)
{
    // An empty name is a quiet cancel; an invalid one is reported.
    if (name.isEmpty())
        return std::nullopt;
    if (!IsValidTemplateName(name)) {
        dialogs().error(DBEditRulesTr::tr("\"%1\" ist kein gültiger Name für eine Dokumentvorlage.").arg(name));
        return std::nullopt;
    }
    const QString file = MakeUniqueFileName(TemplateFile(name));
    const TRegApplicationInfo& info = m_applInfo.RegApplInfo();
    // Without registered application info nothing is written, and the result depends only on
    // whether the file exists.
    if (!m_applInfo.Extension().isEmpty()) {
        if (info.ShellNewKind.compare(QLatin1String("NullFile"), Qt::CaseInsensitive) == 0)
            CreateEmptyFile(file, dialogs());
        else if (info.ShellNewKind.compare(QLatin1String("FileName"), Qt::CaseInsensitive) == 0)
            CopyFileDirect(info.ShellNewValue, file, false, false, nullptr);
    }
    // The answer is the created file only when it is on disk afterwards.
    return isFile(file) ? std::optional<QString>(file) : std::nullopt;
}

QString TDBEditRules::TemplateHint() const
{
    const QString key = typeKey();
    // Example: key ".docx" gives " (*.docx-Datei)" in the hint; without a type that part is left
    // out.
    const QString kind = key.isEmpty()
        ? QString()
        : QStringLiteral(" (*") + key + QLatin1Char('-') + DBEditRulesTr::tr("Datei") + QLatin1Char(')');
    return DBEditRulesTr::tr(
        "Eine neue Vorlage erstellen: \nStarten Sie bitte die Anwendung. Erstellen Sie die gewünschte "
        "Vorlage%1 und speichern Sie diese im Verzeichnis \"%2\".")
        .arg(kind, TemplateFolder());
}

// --- the image format of a scanned document ------------------------------------------------

QStringList TDBEditRules::ImageFormatItems()
{
    // The order here is the index that m_imageFormat and ImageFormatExtension use.
    return {DBEditRulesTr::tr("Bitmap (*.bmp)"), DBEditRulesTr::tr("JPeg (*.jpg)")};
}

QString TDBEditRules::ImageFormatExtension() const
{
    // Any index outside the two items, such as none chosen, gives an empty extension, which Accept
    // reports as a missing format.
    switch (m_imageFormat) {
    case 0: return QStringLiteral(".bmp");
    case 1: return QStringLiteral(".jpg");
    default: return {};
    }
}

// --- the file -------------------------------------------------------------------------------

Dialogs::FileRequest TDBEditRules::FileRequest() const
{
    Dialogs::FileRequest request;
    request.title = DBEditRulesTr::tr("Dokumentdatei");
    const QString key = typeKey();
    // In the scan mode with a chosen format only that format is offered, e.g. "JPeg (*.jpg)|*.jpg"
    // with the default suffix "jpg"; a dotted type key offers its own files; anything else offers
    // all files.
    if (m_mode == TDBEditMode::Scan && !ImageFormatExtension().isEmpty()) {
        const QString extension = ImageFormatExtension();
        request.filters = FileFilterList(ImageFormatItems().at(m_imageFormat) + QStringLiteral("|*") + extension);
        request.defaultSuffix = extension.mid(1);
    } else if (key.startsWith(QLatin1Char('.'))) {
        request.filters = FileFilterList(
            m_types.ShownCaptionOfKey(key) + QStringLiteral(" (*") + key + QStringLiteral(")|*") + key);
        request.defaultSuffix = key.mid(1);
    } else {
        request.filters = FileFilterList(DocumentTexts::allFilesFilter());
    }
    const QString file = fieldText(DocColumn::FileName);
    // With no real name yet the dialog opens in the document folder; otherwise in the folder of
    // the current file, with that file preselected.
    if (file.isEmpty() || file == FileNameMarks::Automatic) {
        request.folder = m_document->DocumentFolder();
    } else {
        const QFileInfo info(file);
        request.folder = info.absolutePath();
        request.fileName = info.fileName();
    }
    return request;
}

void TDBEditRules::FileDialogCancelled()
{
    // Only a new or scanned document can go back to an automatic name, and only when it does not
    // have one already.
    if ((m_mode != TDBEditMode::New && m_mode != TDBEditMode::Scan)
        || fieldText(DocColumn::FileName) == FileNameMarks::Automatic)
        return;
    if (dialogs().message(Dialogs::Kind::Confirmation,
            DBEditRulesTr::tr("Soll der Dateiname wieder automatisch gewählt werden?"), Dialogs::Yes | Dialogs::No)
        == Dialogs::Yes)
        SetAutomaticFileName();
}

void TDBEditRules::SetAutomaticFileName()
{
    setFieldText(DocColumn::FileName, FileNameMarks::Automatic);
}

void TDBEditRules::ChooseDocumentFile(const QString& chosen)
{
    // An empty choice means the file dialog was cancelled: nothing changes.
    if (chosen.isEmpty())
        return;
    SqlRecordSet& records = *m_records;
    const QString previous = fieldText(DocColumn::FileName);
    // Example: with format 1, "a.JPG" is taken and "a.png" refused, since the extension is
    // compared without regard to case.
    if (m_mode == TDBEditMode::Scan && !ImageFormatExtension().isEmpty()
        && ExtractFileExt(chosen).compare(ImageFormatExtension(), Qt::CaseInsensitive) != 0) {
        dialogs().error(
            DBEditRulesTr::tr("Die gewählte Datei ist nicht vom Typ \"%1\".").arg(ImageFormatExtension().mid(1)));
        return;
    }
    // Outside the edit mode the name is only stored; a new document also takes its type from the
    // file when it has none.
    if (m_mode != TDBEditMode::Edit) {
        setFieldText(DocColumn::FileName, chosen);
        if (m_mode == TDBEditMode::New)
            takeTypeFromFile(chosen);
        // A name derived from the file, for a new document without one.
        if (m_mode != TDBEditMode::Search && fieldText(DocColumn::Name).isEmpty())
            DocumentRecords::SetDerivedText(records, DocColumn::Name, QFileInfo(chosen).completeBaseName());
        return;
    }
    // In the edit mode, choosing another name while the old file exists and the new one does not
    // means moving the file. A "No" leaves everything as it was.
    if (!SameFileName(chosen, previous) && isFile(previous) && !QFileInfo::exists(chosen)) {
        const Dialogs::Button answer = dialogs().message(Dialogs::Kind::Confirmation,
            DBEditRulesTr::tr("Soll die Dokumentdatei \"%1\" nach \"%2\" verschoben und die Änderungen in das Archiv "
                              "gespeichert werden?")
                .arg(previous, chosen),
            Dialogs::Yes | Dialogs::No | Dialogs::Help, kMoveFileHelpTopic);
        // The file moves first; the record learns the new name only from a moved file.
        if (answer == Dialogs::Yes && MoveDocFile(previous, chosen, false, dialogs(), m_document->Progress)) {
            // The record is posted at once and put back into edit state, so the archive and the
            // file agree even if the dialog is cancelled later.
            try {
                records.setText(DocColumn::FileName, chosen);
                records.post();
                records.edit();
            } catch (const DxError& error) {
                // The archive keeps the old name, so the file gets it back.
                MoveDocFile(chosen, previous, false, dialogs(), m_document->Progress);
                // If the post failed the record may have left edit state; it is then put into edit
                // state again instead of being written.
                if (records.isEditing())
                    records.setText(DocColumn::FileName, previous);
                else
                    records.edit();
                m_dm.ShowErrorAndLog(error.message());
            }
        }
        return;
    }
    // Any other case: the record only keeps a name of a file that exists, otherwise the previous
    // name is restored.
    setFieldText(DocColumn::FileName, chosen);
    if (!QFileInfo::exists(chosen))
        setFieldText(DocColumn::FileName, previous);
}

void TDBEditRules::takeTypeFromFile(const QString& path)
{
    // A type already set is never overwritten by the file's extension.
    if (!ApplName().isEmpty())
        return;
    // Example: "Bericht.PDF" gives the type ".pdf", since records store type keys in lower case.
    const QString extension = ExtractFileExt(path).toLower();
    if (!extension.isEmpty())
        DocumentRecords::SetDerivedText(*m_records, DocColumn::ApplName, extension);
}

bool TDBEditRules::TakeDroppedFile(const QString& path)
{
    // Only the edit and new modes take drops, and only of existing files. Unlike
    // ChooseDocumentFile, a dropped file in the edit mode is not moved; only the name changes.
    if ((m_mode != TDBEditMode::Edit && m_mode != TDBEditMode::New) || !isFile(path))
        return false;
    SqlRecordSet& records = *m_records;
    setFieldText(DocColumn::FileName, path);
    takeTypeFromFile(path);
    // Only a new document gets a name derived from the dropped file.
    if (m_mode == TDBEditMode::New && fieldText(DocColumn::Name).isEmpty())
        DocumentRecords::SetDerivedText(records, DocColumn::Name, QFileInfo(path).completeBaseName());
    return true;
}

// --- OK -------------------------------------------------------------------------------------

std::optional<TDBEditProblem> TDBEditRules::Validate() const
{
    // The checks run in order and the first failing one is answered, with the control to focus:
    // type, template, web address, then field widths.
    if (ApplName().isEmpty())
        return TDBEditProblem{requiredValueMessage(TypeCaption()), 0, TDBEditProblem::Focus::Type};

    const QString templateText = fieldText(DocColumn::Template);
    // A template is only checked where it can be chosen. It is found either through the document's
    // TemplatePath or by its name in the template folder.
    if (TypeControls().templateEnabled && !templateText.isEmpty()) {
        if (!IsValidTemplateName(templateText))
            return TDBEditProblem{
                DBEditRulesTr::tr("\"%1\" ist kein gültiger Name für eine Dokumentvorlage.").arg(templateText), 0,
                TDBEditProblem::Focus::Template};
        if (!isFile(m_document->TemplatePath) && !isFile(TemplateFile(templateText)))
            return TDBEditProblem{
                DBEditRulesTr::tr("Die Dokumentvorlage \"%1\" wurde nicht gefunden.").arg(TemplateFile(templateText)),
                0, TDBEditProblem::Focus::Template};
    }

    // A web address needs more than the text it is typed from.
    const QString file = fieldText(DocColumn::FileName).trimmed();
    if (Kind() == dtkWebLink && (file.isEmpty() || file == WebAddressStub || file == FileNameMarks::Automatic))
        return TDBEditProblem{requiredValueMessage(FileNameLabel()), 0, TDBEditProblem::Focus::FileName};

    try {
        // The record set's width check turns a too long value into a problem instead of an error
        // at saving.
        m_records->checkWidths();
    } catch (const DbError& error) {
        return TDBEditProblem{error.message(), 0, TDBEditProblem::Focus::None};
    }
    return std::nullopt;
}

std::optional<TDBEditProblem> TDBEditRules::CheckNewDocument() const
{
    // A new document needs an existing file, an existing template or a type that makes its own
    // files.
    if (isFile(fieldText(DocColumn::FileName)) || isFile(m_document->TemplatePath) || CanCreateDocumentsByItself())
        return std::nullopt;
    return TDBEditProblem{
        DBEditRulesTr::tr(
            "Mit dem Dokumenttyp \"%1\" können keine neuen Dokumente erstellt, sondern nur bestehende "
            "übernommen werden. Definieren Sie bitte eine Dokumentvorlage, um neue Dokumente erstellen zu "
            "können.")
            .arg(m_types.ShownCaptionOfKey(ApplName())),
        kNewDocumentHelpTopic, TDBEditProblem::Focus::Type};
}

std::optional<TDBEditProblem> TDBEditRules::Accept()
{
    switch (m_mode) {
    case TDBEditMode::Edit: return Validate();
    case TDBEditMode::New: {
        if (auto problem = Validate())
            return problem;
        return CheckNewDocument();
    }
    case TDBEditMode::Scan: {
        // The image format decides the type and the file's extension.
        const QString extension = ImageFormatExtension();
        if (extension.isEmpty())
            return TDBEditProblem{requiredValueMessage(DBEditRulesTr::tr("Format")), 0, TDBEditProblem::Focus::Type};
        setFieldText(DocColumn::ApplName, extension);
        QString file = fieldText(DocColumn::FileName).trimmed();
        if (file.isEmpty())
            file = FileNameMarks::Automatic;
        setFieldText(DocColumn::FileName, ChangeFileExt(file, extension));
        return Validate();
    }
    // A condition that cannot be built is shown as a problem and keeps the dialog open; the result
    // of saving the defaults does not stop the OK.
    case TDBEditMode::Search: try { m_searchCondition = SearchCondition();
        } catch (const DxError& error) {
            return TDBEditProblem{error.message(), 0, TDBEditProblem::Focus::None};
        }
        SaveSearchDefaults();
        return std::nullopt;
    }
    return std::nullopt;
}

// --- the extended search --------------------------------------------------------------------

void TDBEditRules::LoadSearchDefaults()
{
    // Fills the scratch record with the criteria stored by the last OK of the search.
    m_dm.Records().LoadFieldDefaults(*m_records, m_dm.SearchDefaultsFile(), kSearchDefaultsSection);
}

bool TDBEditRules::SaveSearchDefaults()
{
    const QString path = m_dm.SearchDefaultsFile();
    // Without a backup of the old file nothing is written.
    if (!BackupFile(path, dialogs()))
        return false;
    IniFile file(path);
    file.load(); // a file that cannot be read is replaced by the values of now
    // The section is emptied first, so criteria cleared since last time do not come back.
    for (const QString& key : file.keys(kSearchDefaultsSection))
        file.removeKey(kSearchDefaultsSection, key);
    file.addSection(kSearchDefaultsSection);
    for (const SqlField& field : m_records->fields()) {
        // The id and empty or blank fields are skipped: only filled criteria are stored.
        if (field.name.compare(DocColumn::DocId, Qt::CaseInsensitive) == 0 || m_records->isNull(field.name))
            continue;
        const QString text = m_records->text(field.name);
        if (text.trimmed().isEmpty())
            continue;
        // Memo lines are stored as one comma text (see commaText), booleans as 1 or 0.
        if (isMemoKind(field.kind))
            file.setValue(kSearchDefaultsSection, field.name, commaText(text.split(QLatin1Char('\n'))));
        else if (field.kind == FieldKind::Boolean)
            file.setValue(kSearchDefaultsSection, field.name,
                m_records->boolean(field.name) ? QStringLiteral("1") : QStringLiteral("0"));
        else
            file.setValue(kSearchDefaultsSection, field.name, text);
    }
    if (!file.save()) {
        dialogs().error(DBEditRulesTr::tr("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path));
        return false;
    }
    return true;
}

QString TDBEditRules::SearchCondition() const
{
    // Each filled field adds the text CriterionToSql gives for it. A trailing " AND " (five
    // characters) is cut off, and with no filled field the bare "WHERE " becomes an empty
    // condition, which means no filter.
    QString condition = QStringLiteral("WHERE ");
    for (const SqlField& field : m_records->fields()) {
        const QString text = m_records->text(field.name);
        if (!text.trimmed().isEmpty())
            condition += CriterionToSql(m_dm, *m_records, field, text);
    }
    if (condition.endsWith(QLatin1String(" AND ")))
        condition.chop(5);
    if (condition == QLatin1String("WHERE "))
        condition.clear();
    return condition;
}

void TDBEditRules::ClearSearchRecord()
{
    // Auto-increment fields are left as they are; all others are cleared.
    for (const SqlField& field : m_records->fields())
        if (field.kind != FieldKind::AutoInc)
            m_records->clear(field.name);
}

// --- saving ---------------------------------------------------------------------------------

void PostDocumentRecord(SqlRecordSet& records, TDocumentFileMaker& fileMaker, TDravonelDocument& document)
{
    // While the record is posted the file maker works on this document, so its template and folder
    // make the file; afterwards the file maker gets back the document it had.
    TDravonelDocument* const before = fileMaker.CurrentDocument;
    fileMaker.CurrentDocument = &document;
    try {
        records.post();
    } catch (...) {
        fileMaker.CurrentDocument = before;
        records.cancel();
        throw;
    }
    fileMaker.CurrentDocument = before;
}

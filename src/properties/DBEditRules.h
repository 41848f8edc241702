#pragma once

#include "archive/DocumentKind.h"
#include "documents/RegApplList.h"
#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <optional>

class SqlRecordSet;
class TDModul;
class TDocumentFileMaker;
class TDravonelApplicationList;
class TDravonelDocument;
class TVxDBFields;

// The rules of the properties dialog, without its widgets: which type and template a new document
// gets and how its file is named, how the file row and the type controls look for the document's
// kind, what is checked before OK, and the extended search's condition and stored values. They work
// on the record the dialog is bound to; the dialog shows and wires them, doxarel-cli's "add" and
// "set" run them without a window.

// What the dialog is shown for. The layout designer (90) joins here with its commands; every rule
// below answers for the modes it knows.
enum class TDBEditMode {
    Edit = 1, // the properties of an existing document; the record is being edited
    New = 2, // a new document; the record is appended
    Scan = 3, // a new document of a scanned picture; as New, the file type chosen by the image format
    Search = 10, // the extended search on the scratch record of TEMPDOC
};

// A reason to keep the dialog open: the message, its help topic and the control to focus.
struct TDBEditProblem
{
    enum class Focus { None, Type, Template, FileName };
    QString message;
    int helpTopic = 0;
    Focus focus = Focus::None;
};

// The file row: the file name edit (or the "(internes Dokument)" text in its place), its label
// and the browse and file-properties buttons.
struct TDBEditFileRow
{
    bool editVisible = true; // false: the internal-document text is shown instead
    bool readOnly = false;
    QString label;
    QString hint; // "short|long"
    int helpTopic = 0;
    bool browseEnabled = true;
    bool propertiesEnabled = false;
};

// The type combo, the template combo and the two template buttons.
struct TDBEditTypeControls
{
    bool applicationEnabled = true;
    QString typeLabel;
    bool templateEnabled = false;
    bool newTemplateVisible = false;
    bool helpTemplateVisible = false;
};

// The captions of the fixed field labels.
struct TDBEditFieldLabels
{
    QString Template;
    QString FileName;
    QString Favorite;
    QString LastRemark;
    QString UserName;
    QString CreateDate;
    QString EditDate;
};

class TDBEditRules
{
public:
    static constexpr int kNewDocumentHelpTopic = 90007;
    static constexpr int kMoveFileHelpTopic = 1020;
    static constexpr int kTemplateHintHelpTopic = 1141;
    static inline const QString kSearchDefaultsSection = QStringLiteral("Default");

    // fields: the captions of the labels; without them the built-in texts are used.
    TDBEditRules(TDModul& dm, const TDravonelApplicationList& types, const TVxDBFields* fields);

    // The record the rules work on, the mode, and the document object of that record (its
    // TemplatePath is the template of a new document). Binding clears the registered-type
    // information; TypeChanged fills it.
    void Bind(TDBEditMode mode, SqlRecordSet& records, TDravonelDocument& document);
    void Unbind();
    bool IsBound() const { return m_records != nullptr; }
    TDBEditMode Mode() const { return m_mode; }
    SqlRecordSet& Records() const { return *m_records; }
    TDravonelDocument& Document() const { return *m_document; }

    // --- captions and labels
    // "Bearbeite Datensatz %s, erstellt am %s von %s" (DOCNO, else DOCID; the day of CREATEDATE;
    // USERNAME), empty when the record lacks them; "Neues Dokument"; "Dokument einscannen";
    // "Erweiterte Suche".
    QString Caption() const;
    // The captions of TEMPLATE, FILENAME, … from the field definitions; the built-in texts for all
    // seven when any of them has no definition.
    TDBEditFieldLabels FieldLabels() const;
    // The label of the type combo: the caption of APPLNAME ("Dokumenttyp" without a definition).
    QString TypeCaption() const;

    // --- the type
    QString ApplName() const;
    TDocTypeKind Kind() const;
    // After the type changed (and on showing): the registered-type information of a file type,
    // and FILENAME of a new or edited document as its kind asks: "[automatisch]" for files and
    // mail, the web address stub for web addresses, where it was one of the two.
    void TypeChanged();
    const TApplicationInfo& CurrApplicationInfo() const { return m_applInfo; }
    // Whether a new document of the type needs neither an existing file nor a template: no
    // type, notes and web addresses always, mail never, file types when the desktop makes an
    // empty file of them or has a template file for them.
    bool CanCreateDocumentsByItself() const;
    TDBEditTypeControls TypeControls() const;
    // The file row when the dialog is shown, before the kind changes it.
    TDBEditFileRow DefaultFileRow() const;
    // The file row for the record's kind; nullopt: the kind leaves it as it is (no type, mail).
    std::optional<TDBEditFileRow> FileRow() const;

    // --- templates
    QString TemplateFolder() const;
    // "", then the names (without extension) of the template folder's files ending in APPLNAME,
    // sorted; nothing without a type.
    QStringList TemplateItems() const;
    // A template name the user typed may name a file in the template folder and nothing else.
    static bool IsValidTemplateName(const QString& name);
    // The template folder + name + APPLNAME.
    QString TemplateFile(const QString& name) const;
    // TEMPLATE := text; the document object's TemplatePath := the template's file, or empty for
    // an empty or invalid name.
    void SetTemplateText(const QString& text);
    // "Neue Vorlage erstellen" once the name is known: the file template folder + name + APPLNAME
    // (made unique), empty or a copy of the desktop's template as the type's new-file kind says.
    // An invalid name is reported. Answers the file when it exists afterwards.
    std::optional<QString> CreateTemplate(const QString& name);
    // The "Hinweis: Neue Vorlage" text.
    QString TemplateHint() const;

    // --- the image format of a scanned document
    // "Bitmap (*.bmp)" and "JPeg (*.jpg)", the items of the image format box.
    static QStringList ImageFormatItems();
    // The chosen item (-1: none); showing the scan mode chooses the first when none is chosen.
    int ImageFormat() const { return m_imageFormat; }
    void SetImageFormat(int index) { m_imageFormat = index; }
    // ".bmp" for item 0, ".jpg" for item 1 ("" without a valid choice).
    QString ImageFormatExtension() const;

    // --- the file
    // The file dialog's request: "Dokumentdatei", the type's filter, the folder and name of
    // FILENAME (the document folder for "[automatisch]").
    Dialogs::FileRequest FileRequest() const;
    // The file dialog was cancelled: in a new document, "Soll der Dateiname wieder automatisch
    // gewählt werden?" — Yes sets "[automatisch]".
    void FileDialogCancelled();
    // A file was chosen. In a new document it is taken (also when it does not exist yet: it is
    // made when the record is saved). For an existing document whose file exists, a chosen file
    // that does not exist means moving the file: after the question (Yes/No/Help) the file is
    // moved first, and only a moved file's new name is saved with the record (which is then
    // edited again); a failed move keeps the old name, in the record and in the archive.
    void ChooseDocumentFile(const QString& chosen);
    // "Automatisch" of the file name popup.
    void SetAutomaticFileName();
    // A file dropped on the dialog: an existing file becomes FILENAME, its extension APPLNAME
    // when there is no type. Answers whether it was taken.
    bool TakeDroppedFile(const QString& path);
    QString FileNameLabel() const;

    // --- OK
    // The type, the template, a web address that is more than the stub, and the widths of all
    // values; the first problem found.
    std::optional<TDBEditProblem> Validate() const;
    // A new document needs an existing file, a template file or a type that makes files itself.
    std::optional<TDBEditProblem> CheckNewDocument() const;
    // The OK decision of the mode. In the search mode the values are stored as search defaults
    // and the condition is made (SearchConditionText afterwards).
    std::optional<TDBEditProblem> Accept();

    // --- the extended search
    // The stored values of section "Default" of "SearchEx.fvl" in the archive's folder into the
    // scratch record (macros expanded in the restricted form).
    void LoadSearchDefaults();
    // Backs the file up, empties its section "Default" and writes every value of the scratch
    // record into it (memo lines as comma text). A file that cannot be written is reported.
    bool SaveSearchDefaults();
    // "WHERE " and the criterion of every field with a value, joined by " AND "; empty when no
    // field has one. A date that is no date raises ConversionError.
    QString SearchCondition() const;
    const QString& SearchConditionText() const { return m_searchCondition; }
    // "&Löschen": every field but the automatic key emptied.
    void ClearSearchRecord();

private:
    // A new document without a type takes the type of its file's extension.
    void takeTypeFromFile(const QString& path);
    Dialogs& dialogs() const;
    QString fieldText(const QString& field) const;
    QString typeKey() const;
    void setFieldText(const QString& field, const QString& text);

    TDModul& m_dm;
    const TDravonelApplicationList& m_types;
    const TVxDBFields* m_fields;
    TDBEditMode m_mode = TDBEditMode::Edit;
    SqlRecordSet* m_records = nullptr;
    TDravonelDocument* m_document = nullptr;
    QString m_typeWhenBound; // the document's type when the dialog opened
    TApplicationInfo m_applInfo; // FCurrApplicationInfo
    QString m_searchCondition;
    int m_imageFormat = -1;
};

// Saves the record (a new or an edited document) so that the record rules make a new record's
// file with this document object, whose TemplatePath is the chosen template. When saving fails,
// the change is cancelled and the error passes on: no record stays in insert or edit state.
void PostDocumentRecord(SqlRecordSet& records, TDocumentFileMaker& fileMaker, TDravonelDocument& document);

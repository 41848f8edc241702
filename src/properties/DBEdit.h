#pragma once

#include "platform/IniFile.h"
#include "properties/DBEditRules.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class Shell;
class SqlRecordSet;
class TDModul;
class TDravonelApplicationList;
class TDravonelDocument;
class TVxDBFields;

// The properties dialog: shows and edits one record of the document table, enters a new document,
// or takes the criteria of the extended search on the scratch record. The main fields panel and the
// page "Weitere" are built from the layout file; the rest is fixed. What the dialog decides is in
// TDBEditRules; the dialog shows it and wires the controls to it. It is made once and reused.
//
// The window uses it like this:
//   - ShowEdit: the current record of the document record set, already in edit state; true on OK,
//     after which the caller saves the record (and cancels it otherwise).
//   - ShowNew: an appended record of the document record set and the document object of that
//     record; true on OK, after which the caller saves the record with PostDocumentRecord, so that
//     the template chosen here (the object's TemplatePath) makes the file.
//   - ShowExtendedSearch: an appended scratch record of TEMPDOC; the WHERE clause of the filled
//     fields on OK (empty when none is filled), nullopt when cancelled. The caller cancels the
//     scratch record afterwards.
// An archive being opened gives the dialog its layout (LoadDialogLayout); closing it takes the
// layout away again (FreeDialogLayout).
class TFormDBEdit : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpTopicDocument = 1000;
    static constexpr int kHelpTopicSearch = 1030;
    static constexpr int kHelpTopicDesign = 5060;

    TFormDBEdit(TDModul& dm, const TVxDBFields& fields, TDravonelApplicationList& types, Shell& shell,
        QWidget* parent = nullptr);
    ~TFormDBEdit() override;

    // --- the layout of the open archive
    // The given layout file, else "Default.lay" of the common files folder, else none: builds
    // the elements of the main fields panel and of the page "Weitere" (shown only when it then
    // has elements) and applies the file's dialog size.
    void LoadDialogLayout(const QString& layoutFile);
    void FreeDialogLayout();

    // Reads the layout file again and builds both areas, bound as they were.
    void ReloadDialogLayout(const QString& layoutFile);
    // The dialog's size when it was made; RestoreDesignSize gives it that size again.
    QSize DesignSize() const { return m_designSize; }
    void RestoreDesignSize();

    // --- the layout design mode
    // Shows the dialog modally as the design surface of one of its areas (PanelMainFields or
    // TabShOther): without a data source, caption "Layout bearbeiten", the area's page shown and
    // page changes refused. Once it shows, it opens the layout designer on the area through
    // OpenLayoutDesigner; while IsLayoutDesignerOpen answers yes, it refuses to close.
    int ShowLayoutDesign(QWidget* area);
    bool IsDesignMode() const { return m_designArea != nullptr; }
    std::function<void(QWidget* area)> OpenLayoutDesigner;
    std::function<bool()> IsLayoutDesignerOpen;

    // --- showing (see above)
    bool ShowEdit(SqlRecordSet& records, TDravonelDocument* document = nullptr);
    bool ShowNew(SqlRecordSet& records, TDravonelDocument& document);
    // A new document of a scanned picture: as ShowNew, with the picture on the page "Bildvorschau"
    // and the image format box in place of the type; on OK the record's type and file name carry
    // the extension of the chosen format.
    bool ShowScan(SqlRecordSet& records, TDravonelDocument& document, const QImage& picture);
    std::optional<QString> ShowExtendedSearch(SqlRecordSet& scratch);
    // The general form: binds the dialog to the record in the mode, shows it modally and answers
    // QDialog::Accepted or Rejected. Without a document object the dialog uses one of its own.
    int ShowModal(TDBEditMode mode, SqlRecordSet& records, TDravonelDocument* document = nullptr);
    TDBEditMode EditMode() const { return m_rules.Mode(); }
    // After an OK in the search mode: the WHERE clause of the filled fields.
    QString SearchCondition() const { return m_rules.SearchConditionText(); }
    const TDBEditRules& Rules() const { return m_rules; }

    // A field of the record the dialog shows; the controls show the new value.
    void SetFieldText(const QString& field, const QString& text);
    QString GetFieldText(const QString& field) const;

    // "Dokumentzuordnung" opens the choice lists dialog through this; it answers whether lists
    // changed. Until one is installed the button is disabled.
    std::function<bool()> ChoiceListsDialog;
    // "&Überblick" opens the help topic through this; without it the button is hidden.
    std::function<void(int topic)> HelpHandler;

    // --- the fixed controls
    QWidget* PanelMainFields;
    QLabel* FieldCaptionAppl;
    QComboBox* CoBoxApplication;
    QComboBox* CoBoxImageFormat;
    QPushButton* BtnOptItems;
    QTabWidget* PageControl;
    QWidget* TabShFile;
    QWidget* TabShNote;
    QWidget* TabShEditing;
    QWidget* TabShOther;
    QWidget* TabShImagePreview;
    QWidget* PanelImagePreview;
    QLabel* ImageScanPreview;
    QCheckBox* DBCBFavorite;
    QLabel* FieldCaptionTemplate;
    QComboBox* CoBoxTemplate;
    QToolButton* BtnNewTemplate;
    QToolButton* BtnHelpTemplate;
    QLabel* FieldCaptionFileName;
    QLineEdit* EditFileName;
    QLineEdit* EditVxText;
    QToolButton* BtnFileDlg;
    QToolButton* BtnFileInfo;
    QLabel* FieldCaptionLastRemark;
    QLineEdit* DBEditLastRemark;
    QLabel* FieldCaptionNotes;
    QPlainTextEdit* MemoNote;
    QLabel* FieldCaptionUserName;
    QLineEdit* DBEditUserName;
    QLabel* FieldCaptionCreateDate;
    QLineEdit* DBEditCreateDate;
    QLabel* FieldCaptionEditDate;
    QLineEdit* DBEditEditDate;
    QPushButton* BtnReset;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;
    QMenu* PopupDocFilename;
    QAction* MPopupDocFilenameAuto;
    QAction* MPopupDocFilenameBrowse;

    // --- handlers
    void BtnOkClick();
    void BtnResetClick();
    void BtnOptItemsClick();
    void BtnFileDlgClick();
    void BtnFileInfoClick();
    void BtnNewTemplateClick();
    void BtnHelpTemplateClick();
    void CoBoxApplicationChange(int index);
    void CoBoxTemplateChange(const QString& text);
    void CoBoxTemplateDropDown();
    void FileDialog();
    // Files dropped on the dialog (modes 1 and 2): the first one, when it exists, is taken.
    void DropFiles(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void createMainFields();
    void createPages();
    void createButtons();
    void buildLayout(SqlRecordSet* source);
    void afterLayoutBuilt();
    void bindFixedControls(SqlRecordSet& records);
    void prepareShowing();
    void switchChoiceListControls();
    void applyFieldWidths();
    void setTabOrderChain();
    void installDropWatch();
    // The type combo box and the dialog follow the type the rules took (from a dropped or chosen file).
    void showTypeOfRules();
    // The controls show the record and the rules again.
    void refreshAll();
    void refreshTypeControls();
    void refreshFileRow();
    void refreshTemplateText();
    void refreshFavorite();
    // The picture of a scanned document fitted into the preview panel (never enlarged).
    void fitScanPreview();
    void refreshBoundControls();
    void favoriteClicked();
    void showProblem(const TDBEditProblem& problem);
    void webAddressDialog();

    TDModul& m_dm;
    const TVxDBFields& m_fields;
    TDravonelApplicationList& m_types;
    Shell& m_shell;
    TDBEditRules m_rules;
    std::unique_ptr<TDravonelDocument> m_ownDocument;
    IniFile m_layout;
    bool m_hasLayout = false;
    SqlRecordSet* m_layoutSource = nullptr; // the record set the layout elements are bound to
    QSize m_designSize;
    bool m_updating = false; // the controls are being filled: their changes are not the user's
    bool m_acceptDrops = false;
    QPointer<QWidget> m_designArea; // the area being designed (the layout design mode)
    QPointer<QWidget> m_designPage; // its page, which stays while it is designed
};

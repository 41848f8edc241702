#pragma once

#include <QCursor>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class TDModul;
class TVxDBFields;
struct TVxLayCompo;
struct TVxLayoutOptions;

// What the owner of a design area tells the designer.
struct TVxDesignSession
{
    QWidget* area = nullptr; // a container of a form; its section is "form.area"
    QString layoutFile; // the file it is built from
    QStringList recordFields; // the fields of the document record, in record order
    // Builds the area anew from the layout file (after saving, and after a cancel).
    std::function<void(const QString& layoutFile)> rebuild;
    // The form's size when it was created, and what brings it back ("Fenstergröße zurücksetzen").
    QSize designSize;
    std::function<void()> restoreDesignSize;
    // Called when the designer has closed; the properties dialog closes then.
    std::function<void()> closed;
};

// The layout designer: a small tool window that stays on top over the form whose area it edits.
// The area's elements become placeholders that are moved and sized with the mouse (snapping to the
// grid), new elements are inserted with the tools, the properties of the selected one are set in
// the group below; "OK" writes the area's section of the layout file and builds the area anew,
// "Abbrechen" builds it from the unchanged file. While it is open, the mouse input to the area
// belongs to it: it watches the application's mouse events and keeps them from the controls.
class TFormLayoutDesigner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 5060;
    static constexpr int kResetFormSizeHelpTopic = 5061;

    TFormLayoutDesigner(TDModul& dm, const TVxDBFields& fields, QWidget* parent = nullptr);
    ~TFormLayoutDesigner() override;

    // Shows the designer over the area's form, without waiting, and loads the area for design.
    void Design(TVxDesignSession session);
    bool IsDesigning() const { return m_session.area != nullptr; }
    // Closes without saving and without asking, the area built from the file as after a cancel.
    void Discard();
    QWidget* Area() const { return m_session.area; }

    // "&Überblick" opens the help topic through this; without it the button is hidden.
    std::function<void(int topic)> HelpHandler;

    // --- state
    int InsertTool() const { return m_tool; }
    void SetInsertTool(int tool);
    QWidget* Selected() const { return m_selected; }
    void Select(QWidget* control);
    int GridStepValue() const { return m_gridStep; }
    bool LabelAutoSize() const;
    // The controls of the area that are written back, in child order.
    QList<QWidget*> AreaControls() const;

    // --- handlers
    // Saves; on success builds the area anew and closes. A file that cannot be written is reported
    // and the designer stays open.
    bool BtnOkClick();
    void BtnCancelClick();
    void BtnDeleteClick();
    void BtnFileDlgClick();
    void ComboBoxDBFieldChange(int index);
    void ComboBoxBevelShapeChange(int index);
    void ComboBoxStepToGridChange();
    void EditTextChange(const QString& text);
    void CBTransparentClick(bool checked);
    // Leaving a bounds input or Enter in it: checks the four inputs and applies them.
    void BoundsEdited();
    void MPopupOptAutoSizeClick(bool checked);
    void MPopupOptSortCBFieldsClick(bool checked);
    void MPopupOptResetFormSizeClick();
    // Inserts an element of the current tool at the point of the area.
    QWidget* InsertElement(const QPoint& at);

    // --- the dialog's controls
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QToolButton* BtnOptions;
    QPushButton* BtnHelp;
    QComboBox* ComboBoxStepToGrid;
    QToolButton* BtnInsertSelect;
    QToolButton* BtnInsertFreeLabel;
    QToolButton* BtnInsertLine;
    QToolButton* BtnInsertImage;
    QToolButton* BtnInsertFieldLabel;
    QToolButton* BtnInsertDBField;
    QPushButton* BtnDelete;
    QGroupBox* GroupBoxProperties;
    QLabel* LabelText;
    QLineEdit* EditText;
    QToolButton* BtnFileDlg;
    QLabel* LabelDBField;
    QComboBox* ComboBoxDBField;
    QLabel* LabelLeft;
    QLineEdit* EditLeft;
    QLabel* LabelTop;
    QLineEdit* EditTop;
    QLabel* LabelWidth;
    QLineEdit* EditWidth;
    QLabel* LabelHeight;
    QLineEdit* EditHeight;
    QLabel* LabelBevelShape;
    QComboBox* ComboBoxBevelShape;
    QCheckBox* CBTransparent;
    QStatusBar* StatusBar;
    QMenu* PopupOptions;
    QAction* MPopupOptAutoSize;
    QAction* MPopupOptSortCBFields;
    QAction* MPopupOptResetFormSize;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void placeWindow();
    void loadArea();
    QWidget* makePlaceholder(TVxLayCompo& compo, const QString& key, bool checkField);
    void paintDesignColours(QWidget* control, bool selected);
    void restoreFixedControls();
    void fillFieldList();
    void refreshProperties();
    void refreshCursors();
    void clearState();
    void finish();
    bool save();
    bool writeLayout(const std::function<void(class IniFile&)>& change);
    QString writableFile();
    bool isFixedControl(const QWidget* control) const;
    QWidget* formOf() const;
    // The control of the area at the global point and its zone.
    std::optional<QPair<QWidget*, int>> hitTest(const QPoint& global) const;
    bool inArea(const QObject* object) const;
    bool handleMouse(QWidget* receiver, class QMouseEvent* event);
    void mouseMoved(const QPoint& global, bool leftButton);
    void leftButtonDown(const QPoint& global);
    void leftButtonUp(QWidget* receiver, const QPoint& global);
    QString controlText(const QWidget* control) const;
    QString describe(const QWidget* control) const;
    QStringList namesInUse() const;

    TDModul& m_dm;
    const TVxDBFields& m_fields;
    TVxDesignSession m_session;
    // The keys of the section that got no placeholder, with their lines, in file order.
    QList<QPair<QString, QString>> m_keptLines;
    QString m_colourText; // the panel's "Color" as read
    // The form's own controls: their places when the designer opened, and the look of them and
    // of their parts.
    QList<QPair<QPointer<QWidget>, QRect>> m_fixedGeometry;
    struct SavedLook
    {
        QPointer<QWidget> widget;
        QPalette palette;
        bool autoFill = false;
        bool hadCursor = false;
        QCursor cursor;
    };
    QList<SavedLook> m_looks;
    QPointer<QWidget> m_selected;
    QPointer<QWidget> m_dragged;
    QPointer<QWidget> m_hover;
    int m_dragZone = 0;
    QPoint m_dragStart;
    QRect m_dragBounds;
    int m_tool = 0;
    int m_gridStep = 4;
    bool m_labelAutoSize = false;
    bool m_multiLanguage = true;
    QSize m_ownerSize;
    bool m_refreshing = false;
};

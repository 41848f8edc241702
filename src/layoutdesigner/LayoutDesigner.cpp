/*
 * Provides a floating tool window for editing the layout of one area (a panel or a tab page) of
 * another form. Design installs an application-wide event filter, reads the area's section from
 * the layout file, and turns each stored element into a placeholder widget. Other entries are
 * remembered as kept lines. Mouse events inside the area are swallowed and drive selection,
 * dragging on the grid and insertion. The property group mirrors and edits the selection, with
 * m_refreshing breaking feedback loops. OK writes the section back through WriteDesignedArea, with
 * a backup, then asks the session to rebuild. Cancel restores the form's own controls; both end in
 * finish, which removes the filter and restores the controls' looks.
 */
#include "LayoutDesigner.h"

#include "archive/DataMod.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/WindowPlacement.h"
#include "layoutdesigner/LayoutDesign.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "properties/DBFields.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutControls.h"
#include "properties/LayoutModel.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {
// A dynamic property on each tool button holding its tool number, which SetInsertTool compares to
// check the matching button.
const char* const kToolProperty = "tag";
// A dynamic property on placeholders that holds the element's transparent flag. The designer never
// draws it; save reads it back.
const char* const kTransparentProperty = "vxTransparent";

void setHint(QWidget* widget, const QString& hint)
{
    // Text before a '|' becomes the tooltip and text after it the status tip. "Kurz|Lang" gives
    // tooltip "Kurz" and status "Lang", while a hint without a bar sets both to the whole text.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// Labels, edits, drop-downs, check boxes and group boxes take the design colours; other controls
// keep theirs.
bool takesDesignColours(const QWidget* control)
{
    return qobject_cast<const QLabel*>(control) || qobject_cast<const QLineEdit*>(control)
        || qobject_cast<const QComboBox*>(control) || qobject_cast<const QCheckBox*>(control)
        || qobject_cast<const QGroupBox*>(control);
}

QPalette colouredPalette(QPalette palette, const QColor& background, const QColor& text)
{
    // Takes the palette by value and sets the three background roles and the three text roles, so
    // the caller's palette is untouched.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, background);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    return palette;
}

bool isLabelElement(const QWidget* control)
{
    const int type = ElementType(control);
    // Only label types 1, 101 and 501 count. Pictures (550) are QLabels as well but are excluded,
    // so auto-sizing never shrinks them to their text.
    return qobject_cast<const QLabel*>(control) && (type == 1 || type == 101 || type == 501);
}

QString pathOfPicture(const QWidget* control)
{
    // makePlaceholder and EditTextChange store a picture's path as its element hint, so the hint
    // doubles as the path.
    return ElementHint(control);
}
} // namespace

TFormLayoutDesigner::TFormLayoutDesigner(TDModul& dm, const TVxDBFields& fields, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dm(dm)
    , m_fields(fields)
{
    // The window is a tool window kept on top. Design later reparents it to the designed form.
    setObjectName(QStringLiteral("FormLayoutDesigner"));
    setWindowTitle(tr("Layout"));
    createControls();
    ApplyFormFont(*this, dm.Settings);
    adjustSize();
}

TFormLayoutDesigner::~TFormLayoutDesigner()
{
    // The filter exists only between Design and finish, so it is removed only while a session is
    // active.
    if (IsDesigning())
        qApp->removeEventFilter(this);
}

// --- the dialog's controls -------------------------------------------------------------------

void TFormLayoutDesigner::createControls()
{
    // Sets the object name and hands the widget back, so each creation stays one statement.
    auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    BtnOk = new QPushButton(tr("OK"), this);
    named(BtnOk, "BtnOk");
    BtnCancel = new QPushButton(tr("Abbrechen"), this);
    named(BtnCancel, "BtnCancel");
    BtnOptions = new QToolButton(this);
    named(BtnOptions, "BtnOptions");
    BtnOptions->setText(tr("Optionen"));
    BtnOptions->setPopupMode(QToolButton::InstantPopup);
    BtnHelp = new QPushButton(tr("Überblick"), this);
    named(BtnHelp, "BtnHelp");
    setHint(BtnHelp, tr("Hilfeüberblick"));
    // Stays hidden unless Design finds a HelpHandler.
    BtnHelp->hide();

    PopupOptions = new QMenu(this);
    PopupOptions->setObjectName(QStringLiteral("PopupOptions"));
    MPopupOptAutoSize = PopupOptions->addAction(tr("Größe der Textfelder anpassen"));
    MPopupOptAutoSize->setObjectName(QStringLiteral("MPopupOptAutoSize"));
    MPopupOptAutoSize->setCheckable(true);
    // Checked by default, but loadArea overwrites this with the file's LabelAutoSize option.
    MPopupOptAutoSize->setChecked(true);
    MPopupOptSortCBFields = PopupOptions->addAction(tr("Liste der Datenfelder sortieren"));
    MPopupOptSortCBFields->setObjectName(QStringLiteral("MPopupOptSortCBFields"));
    MPopupOptSortCBFields->setCheckable(true);
    MPopupOptSortCBFields->setChecked(true);
    MPopupOptResetFormSize = PopupOptions->addAction(tr("Fenstergröße zurücksetzen"));
    MPopupOptResetFormSize->setObjectName(QStringLiteral("MPopupOptResetFormSize"));
    BtnOptions->setMenu(PopupOptions);

    ComboBoxStepToGrid = new QComboBox(this);
    named(ComboBoxStepToGrid, "ComboBoxStepToGrid");
    ComboBoxStepToGrid->setEditable(true);
    // Typed values are not added to the list. ComboBoxStepToGridChange reads them from
    // currentText.
    ComboBoxStepToGrid->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxStepToGrid->addItems({QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("10"),
        QStringLiteral("14"), QStringLiteral("20")});
    // Index 1 is "4", the default grid step.
    ComboBoxStepToGrid->setCurrentIndex(1);
    setHint(ComboBoxStepToGrid, tr("Rasterweite"));

    auto* tools = new QButtonGroup(this);
    tools->setExclusive(true);
    // The buttons share one exclusive group, so checking one unchecks the others. Each button
    // carries its tool number and switches to that tool on click.
    auto tool = [&](QToolButton*& button, const char* name, const QString& text, const QString& hint, int type) {
        button = new QToolButton(this);
        named(button, name);
        button->setText(text);
        if (!hint.isEmpty())
            setHint(button, hint);
        button->setCheckable(true);
        button->setProperty(kToolProperty, type);
        tools->addButton(button);
        connect(button, &QToolButton::clicked, this, [this, type] { SetInsertTool(type); });
    };
    tool(BtnInsertSelect, "BtnInsertSelect", tr("Auswahl"), QString(), VxLayoutDesign::kToolSelect);
    tool(BtnInsertFreeLabel, "BtnInsertFreeLabel", tr("Text"), tr("Freien Text hinzufügen"),
        VxLayoutDesign::kToolFreeLabel);
    tool(BtnInsertLine, "BtnInsertLine", tr("Linie"), tr("Linie hinzufügen"), VxLayoutDesign::kToolLine);
    tool(BtnInsertImage, "BtnInsertImage", tr("Grafik"), tr("Grafik hinzufügen"), VxLayoutDesign::kToolImage);
    tool(BtnInsertFieldLabel, "BtnInsertFieldLabel", tr("Beschriftung"), tr("Feldbeschriftung hinzufügen"),
        VxLayoutDesign::kToolFieldLabel);
    tool(BtnInsertDBField, "BtnInsertDBField", tr("Datenfeld"), tr("Datenfeld hinzufügen"),
        VxLayoutDesign::kToolDBField);
    BtnInsertSelect->setChecked(true);
    BtnDelete = new QPushButton(tr("Löschen"), this);
    named(BtnDelete, "BtnDelete");
    setHint(BtnDelete, tr("Element löschen"));
    // Stays disabled until Select receives a control.
    BtnDelete->setEnabled(false);

    GroupBoxProperties = new QGroupBox(tr("Eigenschaften"), this);
    named(GroupBoxProperties, "GroupBoxProperties");
    LabelText = new QLabel(tr("Text"), GroupBoxProperties);
    named(LabelText, "LabelText");
    EditText = new QLineEdit(GroupBoxProperties);
    named(EditText, "EditText");
    setHint(EditText, tr("Freier Text für einfaches Textfeld"));
    LabelText->setBuddy(EditText);
    BtnFileDlg = new QToolButton(GroupBoxProperties);
    named(BtnFileDlg, "BtnFileDlg");
    BtnFileDlg->setText(QStringLiteral("..."));
    setHint(BtnFileDlg, tr("Durchsuchen..."));
    BtnFileDlg->hide();
    LabelDBField = new QLabel(tr("Datenfeld"), GroupBoxProperties);
    named(LabelDBField, "LabelDBField");
    ComboBoxDBField = new QComboBox(GroupBoxProperties);
    named(ComboBoxDBField, "ComboBoxDBField");
    setHint(ComboBoxDBField, tr("Zugeordnetes Datenbankfeld"));
    LabelDBField->setBuddy(ComboBoxDBField);
    // Each bound edit applies the four edits together through BoundsEdited when editing ends. On
    // Return the text is also selected, so the next typing replaces it.
    auto bound = [&](QLabel*& label, QLineEdit*& edit, const char* labelName, const char* editName,
                     const QString& caption, const QString& hint) {
        label = new QLabel(caption, GroupBoxProperties);
        named(label, labelName);
        edit = new QLineEdit(GroupBoxProperties);
        named(edit, editName);
        setHint(edit, hint);
        edit->setMaximumWidth(60);
        label->setBuddy(edit);
        connect(edit, &QLineEdit::editingFinished, this, &TFormLayoutDesigner::BoundsEdited);
        connect(edit, &QLineEdit::returnPressed, edit, &QLineEdit::selectAll);
    };
    bound(LabelLeft, EditLeft, "LabelLeft", "EditLeft", tr("X (links)"), tr("Abstand vom linken Rand in Pixel"));
    bound(LabelTop, EditTop, "LabelTop", "EditTop", tr("Y (oben)"), tr("Abstand vom oberen Rand in Pixel"));
    bound(LabelWidth, EditWidth, "LabelWidth", "EditWidth", tr("Breite"), tr("Breite in Pixel"));
    bound(LabelHeight, EditHeight, "LabelHeight", "EditHeight", tr("Höhe"), tr("Höhe in Pixel"));
    LabelBevelShape = new QLabel(tr("Umriß"), GroupBoxProperties);
    named(LabelBevelShape, "LabelBevelShape");
    ComboBoxBevelShape = new QComboBox(GroupBoxProperties);
    named(ComboBoxBevelShape, "ComboBoxBevelShape");
    ComboBoxBevelShape->addItems(VxLayoutDesign::BevelShapeNames());
    setHint(ComboBoxBevelShape, tr("Einstellung für Typ Linie"));
    LabelBevelShape->setBuddy(ComboBoxBevelShape);
    CBTransparent = new QCheckBox(tr("Transparent"), GroupBoxProperties);
    named(CBTransparent, "CBTransparent");
    setHint(CBTransparent, tr("Transparent (durchsichtig) zeichnen"));

    auto* properties = new QGridLayout(GroupBoxProperties);
    properties->setHorizontalSpacing(6);
    properties->setVerticalSpacing(4);
    auto* textLine = new QHBoxLayout;
    textLine->setSpacing(4);
    textLine->addWidget(EditText, 1);
    textLine->addWidget(BtnFileDlg);
    properties->addWidget(LabelText, 0, 0);
    properties->addLayout(textLine, 0, 1, 1, 3);
    properties->addWidget(LabelDBField, 1, 0);
    properties->addWidget(ComboBoxDBField, 1, 1, 1, 3);
    properties->addWidget(LabelLeft, 2, 0);
    properties->addWidget(EditLeft, 2, 1);
    properties->addWidget(LabelTop, 2, 2);
    properties->addWidget(EditTop, 2, 3);
    properties->addWidget(LabelWidth, 3, 0);
    properties->addWidget(EditWidth, 3, 1);
    properties->addWidget(LabelHeight, 3, 2);
    properties->addWidget(EditHeight, 3, 3);
    properties->addWidget(LabelBevelShape, 4, 0);
    properties->addWidget(ComboBoxBevelShape, 4, 1, 1, 3);
    properties->addWidget(CBTransparent, 5, 1, 1, 3);

    StatusBar = new QStatusBar(this);
    named(StatusBar, "StatusBar");
    StatusBar->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    for (QWidget* button : {static_cast<QWidget*>(BtnOk), static_cast<QWidget*>(BtnCancel),
             static_cast<QWidget*>(BtnOptions), static_cast<QWidget*>(BtnHelp)})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    auto* toolLine = new QGridLayout;
    toolLine->setSpacing(2);
    toolLine->addWidget(ComboBoxStepToGrid, 0, 0);
    toolLine->addWidget(BtnInsertSelect, 0, 1);
    toolLine->addWidget(BtnInsertFreeLabel, 0, 2);
    toolLine->addWidget(BtnInsertLine, 0, 3);
    toolLine->addWidget(BtnInsertImage, 1, 0);
    toolLine->addWidget(BtnInsertFieldLabel, 1, 1);
    toolLine->addWidget(BtnInsertDBField, 1, 2);
    toolLine->addWidget(BtnDelete, 1, 3);
    layout->addLayout(toolLine);
    layout->addWidget(GroupBoxProperties);
    layout->addStretch(1);
    layout->addWidget(StatusBar);

    connect(BtnOk, &QPushButton::clicked, this, &TFormLayoutDesigner::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFormLayoutDesigner::BtnCancelClick);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (HelpHandler)
            HelpHandler(kHelpTopic);
    });
    connect(BtnDelete, &QPushButton::clicked, this, &TFormLayoutDesigner::BtnDeleteClick);
    connect(BtnFileDlg, &QToolButton::clicked, this, &TFormLayoutDesigner::BtnFileDlgClick);
    // activated fires only for user choices, so the setCurrentIndex calls in refreshProperties do
    // not reach the handler.
    connect(ComboBoxDBField, &QComboBox::activated, this, &TFormLayoutDesigner::ComboBoxDBFieldChange);
    connect(ComboBoxBevelShape, &QComboBox::activated, this, &TFormLayoutDesigner::ComboBoxBevelShapeChange);
    connect(ComboBoxStepToGrid, &QComboBox::activated, this, &TFormLayoutDesigner::ComboBoxStepToGridChange);
    // A typed grid step is applied when editing ends, not only when an item is chosen.
    connect(ComboBoxStepToGrid->lineEdit(), &QLineEdit::editingFinished, this,
        &TFormLayoutDesigner::ComboBoxStepToGridChange);
    // textEdited ignores setText, so filling the edit in refreshProperties does not feed back into
    // the selection.
    connect(EditText, &QLineEdit::textEdited, this, &TFormLayoutDesigner::EditTextChange);
    connect(CBTransparent, &QCheckBox::clicked, this, &TFormLayoutDesigner::CBTransparentClick);
    connect(MPopupOptAutoSize, &QAction::triggered, this, &TFormLayoutDesigner::MPopupOptAutoSizeClick);
    connect(MPopupOptSortCBFields, &QAction::triggered, this, &TFormLayoutDesigner::MPopupOptSortCBFieldsClick);
    connect(MPopupOptResetFormSize, &QAction::triggered, this, &TFormLayoutDesigner::MPopupOptResetFormSizeClick);
    // The reset entry is enabled only when a restore callback exists, a design size is known, and
    // the form's size now differs from it.
    connect(PopupOptions, &QMenu::aboutToShow, this, [this] {
        const QWidget* form = formOf();
        MPopupOptResetFormSize->setEnabled(form && m_session.designSize.isValid() && m_session.restoreDesignSize
            && form->size() != m_session.designSize);
    });
}

// --- showing ---------------------------------------------------------------------------------

QWidget* TFormLayoutDesigner::formOf() const
{
    // The designed form is the area's top-level window, or null when no session is active.
    return m_session.area ? m_session.area->window() : nullptr;
}

void TFormLayoutDesigner::Design(TVxDesignSession session)
{
    // A second Design while one is running is ignored. The order matters: state is cleared before
    // loading, the filter is installed before placeholders exist, and the start size is taken
    // after loading so save can compare against it.
    if (IsDesigning() || !session.area)
        return;
    m_session = std::move(session);
    clearState();
    QWidget* form = formOf();
    // A window of the form's own, so that it takes input while the form is modal.
    setParent(form, windowFlags());
    BtnHelp->setVisible(bool(HelpHandler));
    fillFieldList();
    qApp->installEventFilter(this);
    loadArea();
    // save compares the form's size to this value and stores it only when it changed.
    m_ownerSize = form->size();
    setWindowTitle(tr("Layout") + QStringLiteral(" (") + QFileInfo(m_session.layoutFile).fileName() + QLatin1Char(')'));
    SetInsertTool(VxLayoutDesign::kToolSelect);
    adjustSize();
    placeWindow();
    show();
    raise();
}

void TFormLayoutDesigner::placeWindow()
{
    // Beside the designed window, so that the tools never cover what they design.
    const QWidget* form = formOf();
    // Adds the frame margins so the placement accounts for the whole window frame, then removes
    // them again because setGeometry takes the client area.
    const QMargins margins = WindowPlacement::frameMargins(*this);
    const QSize frame = size().grownBy(margins);
    const QPoint topLeft
        = WindowPlacement::besideOwner(frame, form->frameGeometry(), WindowPlacement::availableArea(*this));
    setGeometry(QRect(topLeft, frame).marginsRemoved(margins));
}

void TFormLayoutDesigner::clearState()
{
    // Resets the pointers and cached lists of a session. m_session itself is left as it is.
    m_selected = nullptr;
    m_dragged = nullptr;
    m_hover = nullptr;
    m_dragZone = 0;
    m_keptLines.clear();
    m_colourText.clear();
    m_fixedGeometry.clear();
    m_looks.clear();
}

void TFormLayoutDesigner::fillFieldList()
{
    // Refilling keeps the current text chosen if it is still in the list; otherwise findText gives
    // -1 and nothing is chosen. The signal blocker stops the refill from reaching
    // ComboBoxDBFieldChange.
    const QString current = ComboBoxDBField->currentText();
    QStringList fields = m_session.recordFields;
    if (MPopupOptSortCBFields->isChecked())
        fields.sort(Qt::CaseInsensitive);
    const QSignalBlocker quiet(ComboBoxDBField);
    ComboBoxDBField->clear();
    ComboBoxDBField->addItems(fields);
    ComboBoxDBField->setCurrentIndex(ComboBoxDBField->findText(current));
}

void TFormLayoutDesigner::loadArea()
{
    QWidget* area = m_session.area;
    QWidget* form = formOf();
    FreeLayoutElements(area);
    IniFile file(m_session.layoutFile);
    // A layout file that cannot be loaded is treated as empty, so the area starts with no
    // elements.
    if (!file.load())
        file.clear();
    const QString section = SectionName(form->objectName(), area->objectName());
    const TVxLayoutOptions options = ReadLayoutOptions(file, section);
    // These options are written back unchanged by save, except auto-size, which the options menu
    // can change.
    m_labelAutoSize = options.LabelAutoSize;
    m_multiLanguage = options.MultiLanguage;
    MPopupOptAutoSize->setChecked(m_labelAutoSize);

    // The form's own controls as they are now, so that closing gives them back their look and
    // a cancel their place.
    for (QWidget* control : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!IsLayoutElementName(control->objectName()))
            m_fixedGeometry.append({control, control->geometry()});
    // Looks are saved for every non-element descendant, including those inside group boxes,
    // because paintDesignColours and restoreFixedControls touch them all. Geometry above is saved
    // only for direct children.
    for (QWidget* widget : area->findChildren<QWidget*>()) {
        if (IsLayoutElementName(widget->objectName()))
            continue;
        m_looks.append({widget, widget->palette(), widget->autoFillBackground(),
            widget->testAttribute(Qt::WA_SetCursor), widget->cursor()});
    }

    const bool isPanel = !IsTabPage(area);
    for (const QString& key : file.keys(section)) {
        const QString value = file.value(section, key);
        // On a panel the colour key is remembered and rewritten by save. A tab page has no colour
        // of its own, so the line is kept verbatim.
        if (key.compare(VxLayout::kColorKey, Qt::CaseInsensitive) == 0) {
            if (isPanel)
                m_colourText = value;
            else
                m_keptLines.append({key, value});
            continue;
        }
        // Coordinates stay as stored while designing.
        TVxLayCompo compo;
        compo.MultiLanguage = false;
        compo.DesignedPixelsPerInch = compo.ScreenPixelsPerInch;
        ParseLayoutLine(value, compo);
        // A key naming one of the form's own controls places that control. All four coordinates
        // must parse, otherwise it stays where it is.
        if (QWidget* fixed = FindFormControl(form, key)) {
            bool ok[4] = {};
            const int left = compo.PosLeftText.trimmed().toInt(&ok[0]);
            const int top = compo.PosTopText.trimmed().toInt(&ok[1]);
            const int width = compo.WidthText.trimmed().toInt(&ok[2]);
            const int height = compo.HeightText.trimmed().toInt(&ok[3]);
            if (ok[0] && ok[1] && ok[2] && ok[3])
                fixed->setGeometry(left, top, width, height);
            continue;
        }
        // Entries the designer cannot show are kept so that save writes them back unchanged.
        if (!makePlaceholder(compo, key, true))
            m_keptLines.append({key, value});
    }
    // Only direct children get design colours here; new placeholders paint themselves.
    for (QWidget* control : AreaControls())
        paintDesignColours(control, false);
}

QWidget* TFormLayoutDesigner::makePlaceholder(TVxLayCompo& compo, const QString& key, bool checkField)
{
    QWidget* area = m_session.area;
    const int type = compo.TypeNo;
    // Field checking applies only while loading. Inserted field elements carry the choose-a-field
    // prompt as their field, which is no record field, so checking them would drop every new one.
    // Types 100–109 other than 101 pass this check but fall through to the final else and are
    // kept.
    if (checkField && (type == 1 || (type >= 10 && type <= 199)) && !compo.FieldName.isEmpty()
        && !m_session.recordFields.contains(compo.FieldName, Qt::CaseInsensitive))
        return nullptr; // a field of another archive: its line is kept as it is
    QWidget* control = nullptr;
    QString hint;
    if (type == 1 || type == 101) {
        control = new QLabel(compo.FieldName, area);
        hint = type == 1 ? tr("Textfeld mit der Bezeichnung eines Datenfeldes (Typ 1)")
                         : tr("Datenbank-Textfeld (Typ %1)").arg(type);
    } else if ((type >= 10 && type <= 99) || (type >= 110 && type <= 199)) {
        // Field edits are read-only so a click selects instead of typing, and the cursor at 0
        // shows the start of the field name.
        auto* edit = new QLineEdit(compo.FieldName, area);
        edit->setReadOnly(true);
        edit->setCursorPosition(0);
        control = edit;
        hint = tr("Datenbank-Eingabefeld (Typ %1)").arg(type);
    } else if (type == 501) {
        control = new QLabel(compo.Caption, area);
        hint = tr("Einfaches Textfeld (Typ %1)").arg(type);
    } else if (type >= 520 && type <= 524) {
        control = new TVxBevel(TVxBevel::Shape(type - 520), area);
        hint = tr("Linie (Typ %1)").arg(type);
    } else if (type == 540) {
        control = new QGroupBox(compo.Caption, area);
        hint = tr("Gruppen-Box (Typ %1)").arg(type);
    } else if (type == 550) {
        // A stored path that is not a file is retried as the same file name in the layouts folder.
        // For example, a missing "C:/x/logo.png" becomes LayoutsFolder plus "logo.png".
        QString path = compo.Caption;
        if (!QFileInfo(path).isFile())
            path = m_dm.LayoutsFolder() + QFileInfo(path).fileName();
        const QPixmap picture(path);
        if (compo.Caption.isEmpty() || !QFileInfo(path).isFile() || picture.isNull())
            return nullptr; // a picture whose file is missing: its line is kept as it is
        auto* label = new QLabel(area);
        label->setPixmap(picture);
        label->setScaledContents(true);
        control = label;
        hint = path;
    } else {
        return nullptr;
    }
    control->setObjectName(key);
    SetElementType(control, type);
    SetElementHint(control, hint);
    control->setProperty(kTransparentProperty, compo.Transparent);
    // With auto-size, labels other than pictures keep only their stored position and size to their
    // text, ignoring the stored width and height.
    if (auto* label = qobject_cast<QLabel*>(control); label && type != 550 && m_labelAutoSize) {
        label->move(compo.PosLeft, compo.PosTop);
        label->adjustSize();
    } else {
        control->setGeometry(compo.PosLeft, compo.PosTop, compo.Width, compo.Height);
    }
    // Follows the current tool, so an element inserted while another tool is active still shows
    // the insert cursor.
    control->setCursor(m_tool == VxLayoutDesign::kToolSelect ? QCursor(Qt::ArrowCursor) : QCursor(Qt::DragCopyCursor));
    control->show();
    paintDesignColours(control, false);
    return control;
}

void TFormLayoutDesigner::paintDesignColours(QWidget* control, bool selected)
{
    if (!control)
        return;
    const QPalette system = QApplication::palette();
    // A selected control of any kind gets the system highlight colours, which makes the selection
    // visible.
    if (selected) {
        control->setPalette(colouredPalette(
            control->palette(), system.color(QPalette::Highlight), system.color(QPalette::HighlightedText)));
        control->setAutoFillBackground(true);
        return;
    }
    const bool element = IsLayoutElementName(control->objectName());
    if (!takesDesignColours(control)) {
        // Elements that take no design colours fall back to the default palette. The form's own
        // controls get back the look saved by loadArea.
        if (element) {
            control->setPalette(QPalette());
            control->setAutoFillBackground(false);
        } else {
            for (const SavedLook& look : m_looks)
                if (look.widget == control) {
                    control->setPalette(look.palette);
                    control->setAutoFillBackground(look.autoFill);
                }
        }
        return;
    }
    // The design colours: the workspace's background with the highlight's text colour.
    control->setPalette(
        colouredPalette(control->palette(), system.color(QPalette::Mid), system.color(QPalette::HighlightedText)));
    control->setAutoFillBackground(true);
}

// Entries whose widget pointer is null are skipped. A control's cursor is restored only if it had
// one set before; otherwise it is unset so it inherits again.
void TFormLayoutDesigner::restoreFixedControls()
{
    for (const SavedLook& look : m_looks) {
        if (!look.widget)
            continue;
        look.widget->setPalette(look.palette);
        look.widget->setAutoFillBackground(look.autoFill);
        if (look.hadCursor)
            look.widget->setCursor(look.cursor);
        else
            look.widget->unsetCursor();
    }
    m_looks.clear();
}

QList<QWidget*> TFormLayoutDesigner::AreaControls() const
{
    if (!m_session.area)
        return {};
    // Direct children only; controls inside group boxes are reached through hitTest's recursion.
    return m_session.area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TFormLayoutDesigner::isFixedControl(const QWidget* control) const
{
    return control && !IsLayoutElementName(control->objectName());
}

bool TFormLayoutDesigner::LabelAutoSize() const
{
    return m_labelAutoSize;
}

// --- tools and selection ---------------------------------------------------------------------

void TFormLayoutDesigner::SetInsertTool(int tool)
{
    m_tool = tool;
    // Checks the matching button by its stored tool number, so calls from code, such as after an
    // insertion, update the buttons too.
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->objectName().startsWith(QLatin1String("BtnInsert"))
            && button->property(kToolProperty).toInt() == tool)
            button->setChecked(true);
    // An insert tool drops the selection, since the property group only works with the select
    // tool.
    if (tool != VxLayoutDesign::kToolSelect)
        Select(nullptr);
    refreshCursors();
    refreshProperties();
}

void TFormLayoutDesigner::refreshCursors()
{
    if (!m_session.area)
        return;
    const bool inserting = m_tool != VxLayoutDesign::kToolSelect;
    QList<QWidget*> widgets = m_session.area->findChildren<QWidget*>();
    widgets.prepend(m_session.area);
    // Sets every descendant and the area itself; in select mode mouseMoved later replaces the
    // arrow on the hovered control with its zone cursor.
    for (QWidget* widget : widgets) {
        if (inserting)
            widget->setCursor(Qt::DragCopyCursor);
        else
            widget->setCursor(Qt::ArrowCursor);
    }
}

void TFormLayoutDesigner::Select(QWidget* control)
{
    // The previous selection is repainted unselected only when it differs, so reselecting the same
    // control leaves it highlighted.
    QPointer<QWidget> previous = m_selected;
    m_selected = control;
    if (previous && previous != control)
        paintDesignColours(previous, false);
    if (control)
        paintDesignColours(control, true);
    BtnDelete->setEnabled(control != nullptr);
    refreshProperties();
}

void TFormLayoutDesigner::refreshProperties()
{
    // m_refreshing stays true until this method returns, and the rollback restores it even on
    // early returns. The change handlers test it and ignore the values set here.
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    QWidget* control = m_selected;
    const bool enabled = m_tool == VxLayoutDesign::kToolSelect && control;
    GroupBoxProperties->setEnabled(enabled);
    if (!enabled) {
        for (QLineEdit* edit : {EditText, EditLeft, EditTop, EditWidth, EditHeight})
            edit->clear();
        ComboBoxDBField->setCurrentIndex(-1);
        CBTransparent->setChecked(false);
        return;
    }
    const int tag = ElementType(control);
    const bool element = IsLayoutElementName(control->objectName());
    auto* label = qobject_cast<QLabel*>(control);
    auto* edit = qobject_cast<QLineEdit*>(control);

    // 1. Transparency and the size of labels.
    CBTransparent->setEnabled(false);
    CBTransparent->setChecked(false);
    bool sizeEnabled = true;
    if (label && tag != 550) {
        // Auto-sized labels take their size from their text, so their width and height edits are
        // disabled.
        sizeEnabled = !m_labelAutoSize;
        CBTransparent->setEnabled(true);
        CBTransparent->setChecked(control->property(kTransparentProperty).toBool());
    }
    for (QWidget* widget : {static_cast<QWidget*>(EditWidth), static_cast<QWidget*>(EditHeight),
             static_cast<QWidget*>(LabelWidth), static_cast<QWidget*>(LabelHeight)})
        widget->setEnabled(sizeEnabled);
    // 2. The bounds.
    EditLeft->setText(QString::number(control->x()));
    EditWidth->setText(QString::number(control->width()));
    EditTop->setText(QString::number(control->y()));
    EditHeight->setText(QString::number(control->height()));
    // 3. The shape.
    auto* bevel = qobject_cast<TVxBevel*>(control);
    LabelBevelShape->setEnabled(bevel);
    ComboBoxBevelShape->setEnabled(bevel);
    if (tag < 500) {
        // 4. Elements of a field and the form's own controls.
        ComboBoxDBField->setEnabled(element);
        LabelDBField->setEnabled(element);
        EditText->setEnabled(false);
        LabelText->setEnabled(false);
        EditText->clear();
        // MatchFixedString makes the lookup case-insensitive. A control that is neither label nor
        // edit shows no field.
        ComboBoxDBField->setCurrentIndex(
            label || edit ? ComboBoxDBField->findText(controlText(control), Qt::MatchFixedString) : -1);
    } else {
        // 5. Decoration.
        EditText->setEnabled(true);
        LabelText->setEnabled(true);
        ComboBoxDBField->setEnabled(false);
        LabelDBField->setEnabled(false);
        ComboBoxDBField->setCurrentIndex(-1);
        if (label || qobject_cast<QGroupBox*>(control))
            EditText->setText(controlText(control));
        // Shape index is type minus 520, matching BevelShapeNames' order.
        if (bevel)
            ComboBoxBevelShape->setCurrentIndex(tag - 520);
    }
    // 6. Pictures.
    if (tag == 550) {
        // For pictures the text row becomes the file row: the path is shown, the browse button
        // appears, and transparency can be set.
        LabelText->setText(tr("Datei"));
        BtnFileDlg->show();
        EditText->setText(pathOfPicture(control));
        CBTransparent->setEnabled(true);
        CBTransparent->setChecked(control->property(kTransparentProperty).toBool());
    } else {
        LabelText->setText(tr("Text"));
        BtnFileDlg->hide();
    }
}

QString TFormLayoutDesigner::controlText(const QWidget* control) const
{
    // Pictures are QLabels with an empty text, so their path is returned before the label case is
    // checked.
    if (ElementType(control) == 550)
        return pathOfPicture(control);
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    return {};
}

QString TFormLayoutDesigner::describe(const QWidget* control) const
{
    // Gives text such as "Name (Type 501)" for the status bar.
    return control->objectName() + QStringLiteral(" (Type ") + QString::number(ElementType(control)) + QLatin1Char(')');
}

QStringList TFormLayoutDesigner::namesInUse() const
{
    // Keys of kept lines have no widget, so they are added explicitly; otherwise NextElementName
    // could reuse one and overwrite that line on save.
    QStringList names;
    if (QWidget* form = formOf())
        for (const QObject* object : form->findChildren<QObject*>())
            if (!object->objectName().isEmpty())
                names << object->objectName();
    for (const auto& [key, line] : m_keptLines)
        names << key;
    return names;
}

// --- the mouse -------------------------------------------------------------------------------

bool TFormLayoutDesigner::inArea(const QObject* object) const
{
    // True for the area itself and anything inside it.
    const auto* widget = qobject_cast<const QWidget*>(object);
    QWidget* area = m_session.area;
    return widget && area && (widget == area || area->isAncestorOf(widget));
}

bool TFormLayoutDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees events for every object of the application, so it stays inert outside a
    // session.
    if (!IsDesigning())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // Mouse events outside the area pass through unchanged, with a note in the status bar.
        if (!inArea(widget)) {
            StatusBar->showMessage(tr("außerhalb Designbereich"));
            return false;
        }
        // Inside the area handleMouse consumes every mouse event, so the designed controls never
        // get clicks.
        return handleMouse(widget, static_cast<QMouseEvent*>(event));
    }
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        // The controls of the area do not react while they are being designed.
        return inArea(watched);
    default: return false;
    }
}

bool TFormLayoutDesigner::handleMouse(QWidget* receiver, QMouseEvent* event)
{
    // Global positions are used because the receiver can be any nested widget, and each consumer
    // maps them to the coordinates it needs.
    const QPoint global = event->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseMove: mouseMoved(global, event->buttons().testFlag(Qt::LeftButton)); break;
    case QEvent::MouseButtonPress:
        // A press acts only with the select tool; insertion happens on release.
        if (event->button() == Qt::LeftButton && m_tool == VxLayoutDesign::kToolSelect)
            leftButtonDown(global);
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton)
            leftButtonUp(receiver, global);
        break;
    default: break;
    }
    return true;
}

std::optional<QPair<QWidget*, int>> TFormLayoutDesigner::hitTest(const QPoint& global) const
{
    // The visible controls of the area and, in group boxes, theirs.
    std::function<QList<VxLayoutDesign::THitNode>(const QList<QWidget*>&)> nodes;
    nodes = [&nodes](const QList<QWidget*>& controls) {
        QList<VxLayoutDesign::THitNode> result;
        for (QWidget* control : controls) {
            VxLayoutDesign::THitNode node;
            // Invisible controls get an empty rectangle, which contains no point, so they are
            // never hit but keep their index.
            node.bounds = control->isVisible() ? control->geometry() : QRect();
            if (qobject_cast<QGroupBox*>(control))
                node.children = nodes(control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
            result << node;
        }
        return result;
    };
    const QList<QWidget*> controls = AreaControls();
    const std::optional<VxLayoutDesign::THit> hit
        = VxLayoutDesign::HitTest(nodes(controls), m_session.area->mapFromGlobal(global));
    if (!hit)
        return std::nullopt;
    QWidget* control = controls.at(hit->path.first());
    for (qsizetype i = 1; i < hit->path.size(); ++i)
        control = control->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).at(hit->path.at(i));
    return QPair<QWidget*, int>(control, hit->zone);
}

void TFormLayoutDesigner::mouseMoved(const QPoint& global, bool leftButton)
{
    // The status bar always shows the global mouse position, followed by the control's description
    // when there is one.
    QString status = QStringLiteral("%1 , %2").arg(global.x()).arg(global.y());
    if (m_tool != VxLayoutDesign::kToolSelect) {
        StatusBar->showMessage(status);
        return;
    }
    if (m_dragged && leftButton) {
        // With a press at (100,100), start bounds (20,20,80,30), zone 0 and step 4, moving to
        // (107,103) gives left 27 and top 23, snapped to 24 and 20.
        const QRect bounds = VxLayoutDesign::DraggedBounds(m_dragBounds, m_dragZone, global - m_dragStart, m_gridStep);
        m_dragged->setGeometry(bounds);
        StatusBar->showMessage(status + QStringLiteral(" : ") + describe(m_dragged));
        if (m_selected)
            refreshProperties();
        return;
    }
    const auto hit = hitTest(global);
    QWidget* control = hit ? hit->first : nullptr;
    // The control left behind gets its arrow back, so only the hovered control shows a zone
    // cursor.
    if (m_hover && m_hover != control)
        m_hover->setCursor(Qt::ArrowCursor);
    m_hover = control;
    if (control) {
        control->setCursor(VxLayoutDesign::ZoneCursor(hit->second));
        status += QStringLiteral(" : ") + describe(control);
    }
    StatusBar->showMessage(status);
}

void TFormLayoutDesigner::leftButtonDown(const QPoint& global)
{
    const auto hit = hitTest(global);
    // A press on empty area clears the selection and any drag.
    Select(hit ? hit->first : nullptr);
    m_dragged = hit ? hit->first : nullptr;
    if (!hit)
        return;
    m_dragZone = hit->second;
    m_dragStart = global;
    // The drag keeps the start bounds and position, so DraggedBounds always works from the total
    // delta.
    m_dragBounds = hit->first->geometry();
}

void TFormLayoutDesigner::leftButtonUp(QWidget* receiver, const QPoint& global)
{
    Q_UNUSED(receiver)
    try {
        if (m_tool != VxLayoutDesign::kToolSelect) {
            // The new element stands where the button was released, in the area's coordinates.
            InsertElement(m_session.area->mapFromGlobal(global));
        } else if (m_dragged) {
            m_dragged->setCursor(Qt::ArrowCursor);
            m_dragged = nullptr;
        }
    } catch (const std::exception& error) {
        m_dm.LogQuietly(QStringLiteral("Layoutdesigner Msg WM_LBUTTONUP: ") + QString::fromUtf8(error.what()));
    }
}

QWidget* TFormLayoutDesigner::InsertElement(const QPoint& at)
{
    const int tool = m_tool;
    if (tool == VxLayoutDesign::kToolSelect || !m_session.area)
        return nullptr;
    QString picture;
    // A picture needs its file before the element can exist. Cancelling the dialog returns to the
    // select tool and inserts nothing.
    if (tool == VxLayoutDesign::kToolImage) {
        Dialogs::FileRequest request;
        request.title = tr("Grafik öffnen");
        request.folder = m_dm.CommonFolder();
        request.filters = {{tr("Grafiken"), QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif")}};
        request.mustExist = true;
        const std::optional<QString> chosen = m_dm.dialogs().openFileName(request);
        if (!chosen || chosen->isEmpty()) {
            SetInsertTool(VxLayoutDesign::kToolSelect);
            return nullptr;
        }
        picture = *chosen;
    }
    TVxLayCompo compo;
    compo.MultiLanguage = false;
    compo.DesignedPixelsPerInch = compo.ScreenPixelsPerInch;
    // The new element goes through the same line format and parsing as loaded ones, with an unused
    // name and no field check.
    ParseLayoutLine(VxLayoutDesign::NewElementLine(tool, at, picture), compo);
    QWidget* control = makePlaceholder(compo, NextElementName(tool, namesInUse()), false);
    // The tool returns to select before Select, so the property group is enabled for the new
    // element.
    SetInsertTool(VxLayoutDesign::kToolSelect);
    if (control) {
        if (tool == VxLayoutDesign::kToolLine)
            ComboBoxBevelShape->setCurrentIndex(0);
        Select(control);
    }
    return control;
}

// --- editing the selection -------------------------------------------------------------------

void TFormLayoutDesigner::ComboBoxDBFieldChange(int index)
{
    // Ignores changes made by refreshProperties and a cleared choice (-1).
    if (m_refreshing || !m_selected || index < 0)
        return;
    const QString field = ComboBoxDBField->itemText(index);
    if (auto* label = qobject_cast<QLabel*>(m_selected.data())) {
        label->setText(field);
        if (m_labelAutoSize)
            label->adjustSize();
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_selected.data())) {
        edit->setText(field);
        edit->setCursorPosition(0);
    }
    refreshProperties();
}

void TFormLayoutDesigner::ComboBoxBevelShapeChange(int index)
{
    auto* bevel = qobject_cast<TVxBevel*>(m_selected.data());
    // Only indexes 0 to 4 map to types 520 to 524. Type and hint are updated with the shape, so
    // save writes the new type.
    if (m_refreshing || !bevel || index < 0 || index > 4)
        return;
    bevel->SetBevelShape(TVxBevel::Shape(index));
    SetElementType(bevel, 520 + index);
    SetElementHint(bevel, tr("Linie (Typ %1)").arg(520 + index));
}

void TFormLayoutDesigner::EditTextChange(const QString& text)
{
    if (m_refreshing || !m_selected)
        return;
    // A picture changes only when the text names an existing, loadable file. Partial paths typed
    // on the way are ignored.
    if (ElementType(m_selected) == 550) {
        const QPixmap picture(text);
        if (QFileInfo(text).isFile() && !picture.isNull()) {
            static_cast<QLabel*>(m_selected.data())->setPixmap(picture);
            SetElementHint(m_selected, text);
        }
    } else if (auto* label = qobject_cast<QLabel*>(m_selected.data())) {
        label->setText(text);
        if (m_labelAutoSize)
            label->adjustSize();
    } else if (auto* box = qobject_cast<QGroupBox*>(m_selected.data())) {
        box->setTitle(text);
    }
}

void TFormLayoutDesigner::BtnFileDlgClick()
{
    if (!m_selected || ElementType(m_selected) != 550)
        return;
    Dialogs::FileRequest request;
    request.title = tr("Grafik öffnen");
    request.folder = m_dm.CommonFolder();
    const QString current = EditText->text();
    // The dialog opens on the current file if it exists, otherwise on the common folder.
    if (QFileInfo(current).isFile()) {
        request.folder = QFileInfo(current).absolutePath();
        request.fileName = QFileInfo(current).fileName();
    }
    request.filters = {{tr("Grafiken"), QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif")}};
    request.mustExist = true;
    const std::optional<QString> chosen = m_dm.dialogs().openFileName(request);
    if (!chosen || chosen->isEmpty())
        return;
    EditText->setText(*chosen);
    // setText does not emit textEdited, so the change is applied by calling the handler directly.
    EditTextChange(*chosen);
}

void TFormLayoutDesigner::CBTransparentClick(bool checked)
{
    if (m_refreshing || !m_selected || !CBTransparent->isEnabled())
        return;
    // Only stores the flag; the designer shows no difference, and save writes it.
    m_selected->setProperty(kTransparentProperty, checked);
}

void TFormLayoutDesigner::BoundsEdited()
{
    if (m_refreshing || !m_selected)
        return;
    // Invalid input, such as "-5" or an empty field, beeps and refreshProperties puts the real
    // geometry back in the edits. A width of "3" becomes 10.
    const std::optional<QRect> bounds
        = VxLayoutDesign::TypedBounds(EditLeft->text(), EditTop->text(), EditWidth->text(), EditHeight->text());
    if (!bounds) {
        QApplication::beep();
        refreshProperties();
        return;
    }
    m_selected->setGeometry(*bounds);
    refreshProperties();
}

void TFormLayoutDesigner::BtnDeleteClick()
{
    if (!m_selected)
        return;
    // The form's own controls cannot be deleted, because the form needs them; only a message is
    // shown.
    if (isFixedControl(m_selected)) {
        m_dm.dialogs().information(
            tr("Die Komponente \"%1\" wird benötigt und kann nicht gelöscht werden.").arg(m_selected->objectName()));
        return;
    }
    // Deleting the widget removes it from the area, so save no longer finds it and its key
    // disappears from the section.
    delete m_selected.data();
    m_selected = nullptr;
    m_dragged = nullptr;
    m_hover = nullptr;
    BtnDelete->setEnabled(false);
    refreshProperties();
}

// --- options ---------------------------------------------------------------------------------

void TFormLayoutDesigner::MPopupOptAutoSizeClick(bool checked)
{
    if (m_labelAutoSize == checked)
        return;
    m_labelAutoSize = checked;
    // Switching auto-size on resizes every label element to its text. Switching it off leaves the
    // current sizes.
    if (checked)
        for (QWidget* control : AreaControls())
            if (IsLayoutElementName(control->objectName()) && isLabelElement(control))
                control->adjustSize();
    refreshProperties();
}

void TFormLayoutDesigner::MPopupOptSortCBFieldsClick(bool)
{
    // Refilling keeps the chosen field, and the refresh re-matches it to the selection.
    fillFieldList();
    refreshProperties();
}

void TFormLayoutDesigner::MPopupOptResetFormSizeClick()
{
    QWidget* form = formOf();
    if (!form || !m_session.restoreDesignSize)
        return;
    if (m_dm.dialogs().message(Dialogs::Kind::Confirmation, tr("Formulargröße auf Standard zurücksetzen?"),
            Dialogs::Yes | Dialogs::No | Dialogs::Help, kResetFormSizeHelpTopic)
        != Dialogs::Yes)
        return;
    // After the reset the new size counts as the start size, so save does not store it again. The
    // stored size is erased from the file at once, with a backup.
    m_session.restoreDesignSize();
    m_ownerSize = form->size();
    const QString formName = form->objectName();
    writeLayout([&](IniFile& file) { VxLayoutDesign::EraseFormSize(file, formName); });
}

void TFormLayoutDesigner::ComboBoxStepToGridChange()
{
    // Invalid text reports an error and falls back to 4, which is written back into the box.
    const std::optional<int> step = VxLayoutDesign::GridStep(ComboBoxStepToGrid->currentText());
    if (!step) {
        m_dm.dialogs().message(
            Dialogs::Kind::Error, tr("Geben Sie bitte einen gültigen Wert für das Raster ein."), Dialogs::Ok);
        m_gridStep = VxLayoutDesign::kDefaultGridStep;
        ComboBoxStepToGrid->setEditText(QString::number(m_gridStep));
        return;
    }
    m_gridStep = *step;
}

// --- saving and closing ----------------------------------------------------------------------

QString TFormLayoutDesigner::writableFile()
{
    const QString file = m_session.layoutFile;
    // A layout file lying in the program folder is not written; WritableLayoutFile supplies the
    // path to write instead.
    const QString programFolder = QDir(m_dm.ProgramFolder()).canonicalPath();
    if (QFileInfo(file).canonicalPath() != programFolder)
        return file;
    // The shipped layout stays as it is: the user's copy takes the change.
    return WritableLayoutFile(m_dm, true);
}

bool TFormLayoutDesigner::writeLayout(const std::function<void(IniFile&)>& change)
{
    const QString path = writableFile();
    // An empty path means there is nowhere to write, so nothing is saved.
    if (path.isEmpty())
        return false;
    IniFile file(path);
    // Unlike loading for design, a file that cannot be read stops the write with an error.
    if (!file.load()) {
        m_dm.ShowErrorAndLog(tr("Die Layoutdatei \"%1\" kann nicht gelesen werden.").arg(path));
        return false;
    }
    // A failed backup is reported, but the write still goes ahead.
    if (!VxLayoutDesign::BackupLayoutFile(path))
        m_dm.ShowErrorAndLog(
            tr("Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.").arg(path, VxLayout::BackupFileName(path)));
    change(file);
    if (!file.save()) {
        m_dm.ShowErrorAndLog(tr("Die Layoutdatei \"%1\" kann nicht geschrieben werden.").arg(path));
        return false;
    }
    // Later writes and the rebuild then use the file actually written.
    m_session.layoutFile = path;
    return true;
}

bool TFormLayoutDesigner::save()
{
    QWidget* area = m_session.area;
    QWidget* form = formOf();
    VxLayoutDesign::TDesignedArea designed;
    designed.formName = form->objectName();
    designed.areaName = area->objectName();
    designed.onSearchPanel = designed.section().compare(VxLayout::kSearchFieldsSection, Qt::CaseInsensitive) == 0;
    designed.isPanel = !IsTabPage(area);
    // A panel without a stored colour is written with "clBtnFace".
    designed.colour = m_colourText.isEmpty() ? QStringLiteral("clBtnFace") : m_colourText;
    designed.options.LabelAutoSize = m_labelAutoSize;
    designed.options.MultiLanguage = m_multiLanguage;
    // The area's current logical DPI is stored as the pixels per inch the layout was designed at.
    designed.screenPixelsPerInch = area->logicalDpiX();
    designed.formSizeAtStart = m_ownerSize;
    designed.formSize = form->size();
    for (QWidget* control : AreaControls()) {
        VxLayoutDesign::TDesignedControl entry;
        entry.name = control->objectName();
        entry.isElement = IsLayoutElementName(entry.name);
        entry.typeNo = ElementType(control);
        entry.bounds = control->geometry();
        entry.isLineShape = qobject_cast<TVxBevel*>(control) != nullptr;
        if (entry.isElement) {
            entry.text = controlText(control);
            entry.transparent = (qobject_cast<QLabel*>(control) || entry.typeNo == 550)
                && control->property(kTransparentProperty).toBool();
        } else if (qobject_cast<QLabel*>(control)) {
            // A form label counts as transparent when its look before design did not fill the
            // background, because the design colours have since changed its fill.
            for (const SavedLook& look : m_looks)
                if (look.widget == control)
                    entry.transparent = !look.autoFill;
        }
        designed.controls << entry;
    }
    for (const auto& [key, line] : m_keptLines)
        designed.keptLines.append({key, line});
    return writeLayout([&](IniFile& file) { VxLayoutDesign::WriteDesignedArea(file, designed, m_fields); });
}

bool TFormLayoutDesigner::BtnOkClick()
{
    // A failed save keeps the designer open, so nothing is lost.
    if (!IsDesigning() || !save())
        return false;
    if (m_session.rebuild)
        m_session.rebuild(m_session.layoutFile);
    finish();
    return true;
}

void TFormLayoutDesigner::BtnCancelClick()
{
    if (!IsDesigning())
        return;
    if (m_dm.dialogs().message(Dialogs::Kind::Confirmation,
            tr("Möchten Sie das Fenster schließen ohne die Änderungen zu speichern?"), Dialogs::Yes | Dialogs::No)
        == Dialogs::No)
        return;
    // The form's own controls go back to where they were; the elements come from the file.
    Discard();
}

void TFormLayoutDesigner::Discard()
{
    if (!IsDesigning())
        return;
    // Discard asks nothing. Only the form's own controls need restoring; the rebuild reloads the
    // elements from the unchanged file.
    for (const auto& [control, geometry] : m_fixedGeometry)
        if (control)
            control->setGeometry(geometry);
    if (m_session.rebuild)
        m_session.rebuild(m_session.layoutFile);
    finish();
}

void TFormLayoutDesigner::finish()
{
    // The filter goes first so the form receives events normally again.
    qApp->removeEventFilter(this);
    restoreFixedControls();
    if (m_session.area)
        m_session.area->unsetCursor();
    // The closed callback is copied before the session is reset, which would otherwise clear it.
    // It is called last, after the window is hidden.
    const std::function<void()> closed = m_session.closed;
    m_session = TVxDesignSession();
    clearState();
    m_fixedGeometry.clear();
    hide();
    if (closed)
        closed();
}

void TFormLayoutDesigner::closeEvent(QCloseEvent* event)
{
    // Closing during a session is treated as Cancel, with its confirmation. The close itself is
    // ignored; finish hides the window if the user agrees.
    if (IsDesigning()) {
        event->ignore();
        BtnCancelClick();
        return;
    }
    QWidget::closeEvent(event);
}

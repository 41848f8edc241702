/*
 * The field definitions dialog as widgets over TDBFieldsEditor: it builds the field list and the
 * pages "Ansicht" and "Feldeigenschaften", shows the selected field's input, reads the controls
 * back into a TVxFieldInput and hands applying and deleting to the editor, then reacts to its
 * outcome. While the code itself fills controls, m_loading is set so that their signals neither
 * mark a change nor ask a question. A pending change is the enabled state of "Übernehmen" and
 * "Abbrechen". m_lastRow is the row whose input is shown, so a declined discard can go back to it,
 * and m_snapshot holds the inputs as shown, against which Apply tells what the user changed.
 */
#include "DBFieldsForm.h"

#include "archive/DataMod.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

TFormDBFields::TFormDBFields(TDModul& dm, TVxDBFields& fields, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_editor(std::make_unique<TDBFieldsEditor>(dm, fields))
{
    // The hourglass while the archive's columns change.
    m_editor->BusyCursor = [](bool busy) {
        // The editor calls this with true and then false on every path, so each pushed override
        // cursor is popped again.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    setObjectName(QStringLiteral("FormDBFields"));
    setWindowTitle(tr("Dokumentattribute definieren"));

    // Left: the fields with the buttons to add and delete one.
    auto* fieldsLabel = new QLabel(tr("&Datenbankfelder:"), this);
    ListBoxFields = new QListWidget(this);
    ListBoxFields->setObjectName(QStringLiteral("ListBoxFields"));
    fieldsLabel->setBuddy(ListBoxFields);
    BtnNew = new QPushButton(tr("&Neu..."), this);
    BtnNew->setObjectName(QStringLiteral("BtnNew"));
    BtnDelete = new QPushButton(tr("&Löschen..."), this);
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));

    // Right: the pages "Ansicht" and "Feldeigenschaften".
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabShView = new QWidget;
    TabShView->setObjectName(QStringLiteral("TabShView"));
    EditCaption = new QLineEdit(TabShView);
    EditCaption->setObjectName(QStringLiteral("EditCaption"));
    EditCaption->setMaxLength(30);
    CoBoxEditStyle = new QComboBox(TabShView);
    CoBoxEditStyle->setObjectName(QStringLiteral("CoBoxEditStyle"));
    CBUpdateList = new QCheckBox(tr("&Liste automatisch erweitern"), TabShView);
    CBUpdateList->setObjectName(QStringLiteral("CBUpdateList"));
    CBShowInSearchMenu = new QCheckBox(tr("Eintrag im &Menü \"Suchen\""), TabShView);
    CBShowInSearchMenu->setObjectName(QStringLiteral("CBShowInSearchMenu"));
    CBHidden = new QCheckBox(tr("Feld &verbergen"), TabShView);
    CBHidden->setObjectName(QStringLiteral("CBHidden"));
    CoBoxPage = new QComboBox(TabShView);
    CoBoxPage->setObjectName(QStringLiteral("CoBoxPage"));
    // The field's page is carried in m_page instead, set by showInput and handed back unchanged by
    // readInput.
    CoBoxPage->setVisible(false);
    auto* viewLayout = new QFormLayout(TabShView);
    viewLayout->addRow(tr("&Bezeichnung"), EditCaption);
    viewLayout->addRow(tr("Eingabe-&Stil"), CoBoxEditStyle);
    viewLayout->addRow(QString(), CBUpdateList);
    viewLayout->addRow(QString(), CBShowInSearchMenu);
    viewLayout->addRow(QString(), CBHidden);
    PageControl->addTab(TabShView, tr("&Ansicht"));

    TabShProperties = new QWidget;
    TabShProperties->setObjectName(QStringLiteral("TabShProperties"));
    EditName = new QLineEdit(TabShProperties);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setMaxLength(30);
    CoBoxDataType = new QComboBox(TabShProperties);
    CoBoxDataType->setObjectName(QStringLiteral("CoBoxDataType"));
    // showInput and readInput convert between the combo index and TVxDataType directly, so the
    // items must stay in the enum's order.
    CoBoxDataType->addItems(TVxDataTypes::Names());
    EditSize = new QLineEdit(TabShProperties);
    EditSize->setObjectName(QStringLiteral("EditSize"));
    EditSize->setMaxLength(3);
    EditSize->setMaximumWidth(60);
    LabelProtected = new QLabel(tr("Hinweis: Die Feldeigenschaften der geschützten Datenfelder (Namen in eckigen "
                                   "Klammern) können nicht geändert werden."),
        TabShProperties);
    LabelProtected->setObjectName(QStringLiteral("LabelProtected"));
    LabelProtected->setWordWrap(true);
    auto* propertiesLayout = new QFormLayout(TabShProperties);
    propertiesLayout->addRow(tr("&Interner Name"), EditName);
    propertiesLayout->addRow(tr("Daten&typ"), CoBoxDataType);
    propertiesLayout->addRow(tr("Feld&größe"), EditSize);
    propertiesLayout->addRow(LabelProtected);
    PageControl->addTab(TabShProperties, tr("&Feldeigenschaften"));

    BtnApply = new QPushButton(tr("&Übernehmen"), this);
    BtnApply->setObjectName(QStringLiteral("BtnApply"));
    BtnDiscard = new QPushButton(tr("&Abbrechen"), this);
    BtnDiscard->setObjectName(QStringLiteral("BtnDiscard"));
    BtnClose = new QPushButton(tr("&Schließen"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnHelp = new QPushButton(tr("&Überblick"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnHelp->setProperty("helpTopic", TDBFieldsEditor::kOverviewHelpTopic);

    auto* left = new QVBoxLayout;
    left->addWidget(fieldsLabel);
    left->addWidget(ListBoxFields, 1);
    auto* leftButtons = new QHBoxLayout;
    leftButtons->addWidget(BtnNew);
    leftButtons->addWidget(BtnDelete);
    left->addLayout(leftButtons);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addWidget(PageControl, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BtnHelp);
    bottom->addStretch(1);
    bottom->addWidget(BtnApply);
    bottom->addWidget(BtnDiscard);
    bottom->addWidget(BtnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(600, 380);

    // The lambda drops the row argument; the handler reads the current row itself.
    connect(ListBoxFields, &QListWidget::currentRowChanged, this, [this] { ListBoxFieldsClick(); });
    connect(BtnNew, &QPushButton::clicked, this, &TFormDBFields::BtnNewClick);
    connect(BtnDelete, &QPushButton::clicked, this, &TFormDBFields::BtnDeleteClick);
    connect(BtnApply, &QPushButton::clicked, this, &TFormDBFields::BtnApplyClick);
    connect(BtnDiscard, &QPushButton::clicked, this, &TFormDBFields::BtnDiscardClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, &TFormDBFields::BtnHelpClick);
    connect(EditCaption, &QLineEdit::textEdited, this, &TFormDBFields::changed);
    connect(EditName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The name is upper case.
        if (text != text.toUpper()) {
            // setText moves the cursor to the end, so the position is put back and typing in the
            // middle goes on where it was; setText does not emit textEdited, so this does not run
            // again.
            const int at = EditName->cursorPosition();
            EditName->setText(text.toUpper());
            EditName->setCursorPosition(at);
        }
        changed();
    });
    connect(EditSize, &QLineEdit::textEdited, this, [this] {
        // A size of 1 offers "Optionsfeld".
        if (!m_loading)
            fillStyles(CoBoxEditStyle->currentData().toInt());
        changed();
    });
    connect(CoBoxDataType, &QComboBox::currentIndexChanged, this, [this] {
        // showInput sets the type itself and fills the styles once everything else is set, so the
        // type's default style must not replace the stored one here.
        if (m_loading)
            return;
        const std::optional<TVxDataType> type = readInput().Type;
        fillStyles(type ? TVxDataTypes::DefaultEditStyle(*type) : 0);
        updateBoxes();
        changed();
    });
    connect(CoBoxEditStyle, &QComboBox::currentIndexChanged, this, [this] {
        updateBoxes();
        changed();
    });
    connect(CBUpdateList, &QCheckBox::toggled, this, &TFormDBFields::changed);
    connect(CBShowInSearchMenu, &QCheckBox::toggled, this, &TFormDBFields::changed);
    connect(CBHidden, &QCheckBox::toggled, this, [this](bool checked) {
        if (m_loading)
            return;
        if (checked
            && m_dm.dialogs().message(Dialogs::Kind::Warning,
                   tr("Wenn Sie das Feld verbergen, wird es auch in der Layout-Datei gelöscht."),
                   Dialogs::Ok | Dialogs::Cancel | Dialogs::Help, TDBFieldsEditor::kHideFieldHelpTopic, Dialogs::Ok)
                != Dialogs::Ok) {
            // The box is unchecked with m_loading set so that this handler returns at once: no
            // second question and no pending change.
            m_loading = true;
            CBHidden->setChecked(false);
            m_loading = false;
            return;
        }
        changed();
    });

    // Selects the first field, if any, and shows its input.
    fillList(QString(), 0);
    PageControl->setCurrentWidget(TabShView);
}

TFormDBFields::~TFormDBFields() = default;

// --- showing a field ------------------------------------------------------------------------

QString TFormDBFields::selectedName() const
{
    const QListWidgetItem* item = ListBoxFields->currentItem();
    // Empty when no row is selected, e.g. while a new field is being entered.
    return item ? TDBFieldsEditor::NameOfEntry(item->text()) : QString();
}

void TFormDBFields::fillList(const QString& selectName, int fallbackRow)
{
    {
        // clear and addItems change the current row; with m_loading set the handler ignores those
        // signals.
        m_loading = true;
        const auto done = qScopeGuard([this] { m_loading = false; });
        ListBoxFields->clear();
        ListBoxFields->addItems(m_editor->ListEntries());
    }
    int row = -1;
    // Names are compared regardless of case; the loop does not stop, so the last matching row
    // wins.
    for (int i = 0; i < ListBoxFields->count() && !selectName.isEmpty(); ++i)
        if (TDBFieldsEditor::NameOfEntry(ListBoxFields->item(i)->text()).compare(selectName, Qt::CaseInsensitive) == 0)
            row = i;
    if (row < 0)
        row = qMin(fallbackRow, ListBoxFields->count() - 1);
    // Clearing the pending state first keeps the handler from asking "Änderungen verwerfen?", and
    // m_lastRow = -1 makes it treat the row as newly chosen.
    setPending(false);
    m_lastRow = -1;
    ListBoxFields->setCurrentRow(row);
    // If the row was current already, no signal came and m_lastRow is still -1, so the handler is
    // called directly.
    if (ListBoxFields->currentRow() == row && m_lastRow != row)
        ListBoxFieldsClick();
}

void TFormDBFields::ListBoxFieldsClick()
{
    if (m_loading)
        return;
    const int row = ListBoxFields->currentRow();
    // Only a move to another row asks; going back to m_lastRow after a decline arrives here with
    // the same row.
    if (isPending() && row != m_lastRow) {
        if (m_dm.dialogs().message(Dialogs::Kind::Warning, tr("Änderungen verwerfen?"), Dialogs::Yes | Dialogs::No)
            != Dialogs::Yes) {
            m_loading = true;
            // m_loading keeps this change of row from entering the handler again.
            ListBoxFields->setCurrentRow(m_lastRow);
            m_loading = false;
            return;
        }
    }
    // Choosing a listed field ends the entry of a new one.
    m_newField = false;
    m_lastRow = row;
    setPending(false);
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const TVxFieldInput input = m_editor->InputOf(name);
    showInput(input, m_editor->IsProtected(name));
    // The input is still shown, with no data type selected.
    if (!input.Type)
        m_dm.ShowErrorAndLog(TVxDataTypes::UnknownDataTypeMessage());
}

void TFormDBFields::showInput(const TVxFieldInput& input, bool protectedField)
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    // Name, type and size are set before fillStyles, which reads them through readInput to decide
    // the offered styles; updateBoxes comes after the style, which it reads.
    EditName->setText(input.Name);
    CoBoxDataType->setCurrentIndex(input.Type ? int(*input.Type) : -1);
    EditSize->setText(input.SizeText);
    EditCaption->setText(input.Caption);
    CBHidden->setChecked(input.Hidden);
    m_page = input.Page;
    fillStyles(input.EditStyle);
    CBShowInSearchMenu->setChecked(input.ShowInSearchMenu);
    CBUpdateList->setChecked(input.UpdateList);
    updateBoxes();
    // The column of a protected field stays as it is.
    EditName->setEnabled(!protectedField);
    CoBoxDataType->setEnabled(!protectedField);
    EditSize->setEnabled(!protectedField && input.Type == TVxDataType::Text);
    BtnDelete->setEnabled(!protectedField && !m_newField);
    LabelProtected->setVisible(protectedField);
    // Taken from the controls after the boxes' rules ran, so it holds what is shown, e.g. the
    // search box unchecked when it is disabled.
    m_snapshot = TDBFieldsEditor::SnapshotOf(readInput());
}

TVxFieldInput TFormDBFields::readInput() const
{
    TVxFieldInput input;
    // Trimmed and upper case, whatever the edit holds.
    input.Name = EditName->text().trimmed().toUpper();
    input.Caption = EditCaption->text();
    const int type = CoBoxDataType->currentIndex();
    if (type >= 0)
        input.Type = TVxDataType(type);
    input.SizeText = EditSize->text();
    // 0 when the style list is empty.
    input.EditStyle = CoBoxEditStyle->currentIndex() >= 0 ? CoBoxEditStyle->currentData().toInt() : 0;
    input.Hidden = CBHidden->isChecked();
    // A disabled box counts as unchecked even if it shows a check.
    input.ShowInSearchMenu = CBShowInSearchMenu->isEnabled() && CBShowInSearchMenu->isChecked();
    input.UpdateList = CBUpdateList->isEnabled() && CBUpdateList->isChecked();
    input.Page = m_page;
    return input;
}

void TFormDBFields::fillStyles(int selectStyle)
{
    // The earlier value is restored rather than cleared, because showInput calls this while
    // holding m_loading itself; clearing it would let its later steps mark a change.
    const bool loading = m_loading;
    m_loading = true;
    const auto done = qScopeGuard([this, loading] { m_loading = loading; });
    const TVxFieldInput input = readInput();
    CoBoxEditStyle->clear();
    for (const int style : TDBFieldsEditor::OfferedStyles(input.Type, input.SizeText, input.Name))
        CoBoxEditStyle->addItem(TVxEditStyle::Name(style), style);
    const int at = CoBoxEditStyle->findData(selectStyle);
    // The requested style if offered, else the first entry, else none; "Optionsfeld" selected
    // while the size goes from 1 to 30 falls back to the first entry.
    CoBoxEditStyle->setCurrentIndex(at >= 0 ? at : (CoBoxEditStyle->count() > 0 ? 0 : -1));
}

void TFormDBFields::updateBoxes()
{
    const TVxFieldInput input = readInput();
    const bool searchMenu = TDBFieldsEditor::SearchMenuAllowed(input.Type);
    CBShowInSearchMenu->setEnabled(searchMenu);
    if (!searchMenu) {
        const bool loading = m_loading;
        m_loading = true;
        // This forced uncheck must not count as a user change, so m_loading is held and then
        // restored as it was.
        CBShowInSearchMenu->setChecked(false);
        m_loading = loading;
    }
    CBUpdateList->setEnabled(TDBFieldsEditor::UpdateListAllowed(input.EditStyle, input.Name));
    // For a protected field the type box is disabled and showInput has already disabled the size,
    // which must stay so.
    if (CoBoxDataType->isEnabled())
        EditSize->setEnabled(input.Type == TVxDataType::Text);
}

// --- editing --------------------------------------------------------------------------------

bool TFormDBFields::isPending() const
{
    // No separate flag: whatever enables "Übernehmen" makes the field pending.
    return BtnApply->isEnabled();
}

void TFormDBFields::setPending(bool pending)
{
    BtnApply->setEnabled(pending);
    BtnDiscard->setEnabled(pending);
}

void TFormDBFields::changed()
{
    if (!m_loading)
        setPending(true);
}

void TFormDBFields::focusPart(TVxFieldPart part)
{
    QWidget* target = nullptr;
    switch (part) {
    case TVxFieldPart::Caption: target = EditCaption; break;
    case TVxFieldPart::Type: target = CoBoxDataType; break;
    case TVxFieldPart::Size: target = EditSize; break;
    case TVxFieldPart::Name: target = EditName; break;
    case TVxFieldPart::None: return;
    }
    // The caption is on the view page; every other input is on the properties page.
    PageControl->setCurrentWidget(part == TVxFieldPart::Caption ? TabShView : TabShProperties);
    target->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
}

void TFormDBFields::BtnNewClick()
{
    m_newField = true;
    {
        m_loading = true;
        const auto done = qScopeGuard([this] { m_loading = false; });
        // Under m_loading the row handler neither asks nor clears m_newField, and m_lastRow keeps
        // the row shown before for "Abbrechen".
        ListBoxFields->setCurrentRow(-1);
    }
    showInput(m_editor->NewFieldInput(), false);
    BtnDelete->setEnabled(false);
    // A new field stays pending until it is applied or discarded.
    setPending(true);
    PageControl->setCurrentWidget(TabShProperties);
    EditName->setFocus();
    EditName->selectAll();
}

void TFormDBFields::BtnApplyClick()
{
    const TVxFieldInput input = readInput();
    const TDBFieldsEditor::ApplyResult result = m_editor->Apply(input, m_newField, m_snapshot, m_progress);
    switch (result.outcome) {
    case TDBFieldsEditor::Outcome::Applied:
        m_newField = false;
        if (result.columnChanged) {
            // The list is filled again and the field selected by its stored name; if it is not
            // found, the row shown before is used, clamped to the list.
            fillList(input.Name, m_lastRow);
        } else {
            // The field shows what was stored and is the base of the next change.
            setPending(false);
            showInput(m_editor->InputOf(input.Name), m_editor->IsProtected(input.Name));
        }
        break;
    case TDBFieldsEditor::Outcome::Stopped:
        if (result.restoreName) {
            m_loading = true;
            // Brings the old name back after a declined rename; setText emits no textEdited, so
            // nothing is marked as changed.
            EditName->setText(m_snapshot.Name);
            m_loading = false;
        }
        focusPart(result.focus);
        break;
    case TDBFieldsEditor::Outcome::Failed: break;
    // The document query is gone, so the dialog closes.
    case TDBFieldsEditor::Outcome::QueryLost: reject(); break;
    }
}

void TFormDBFields::BtnDiscardClick()
{
    if (m_newField) {
        m_newField = false;
        const int row = m_lastRow;
        // With m_lastRow cleared and nothing pending, selecting the earlier row shows its field
        // again without a question.
        m_lastRow = -1;
        setPending(false);
        ListBoxFields->setCurrentRow(row);
        return;
    }
    setPending(false);
    const QString name = selectedName();
    if (!name.isEmpty())
        showInput(m_editor->InputOf(name), m_editor->IsProtected(name));
}

void TFormDBFields::BtnDeleteClick()
{
    const QString name = selectedName();
    if (name.isEmpty() || m_newField)
        return;
    // Taken before deleting, so afterwards the same row, now the next field, is selected, or the
    // last one through fillList's clamp.
    const int row = ListBoxFields->currentRow();
    switch (m_editor->Delete(name)) {
    case TDBFieldsEditor::Outcome::Applied: fillList(QString(), row); break;
    case TDBFieldsEditor::Outcome::QueryLost: reject(); break;
    default: break;
    }
}

void TFormDBFields::BtnHelpClick()
{
    // Does nothing unless a handler was set with setHelpHandler.
    m_help(TDBFieldsEditor::kOverviewHelpTopic);
}

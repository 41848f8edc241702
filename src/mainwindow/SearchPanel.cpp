/*
 * Hosts the search panel: four fixed controls (the search button, the permanent button, the
 * full-text edit and the document-type box) and the elements loaded from a layout file. Input()
 * reads them into a TSearchPanelInput, SaveSearchValues and RestoreFixedValues keep them in the
 * registry, and ClearInputs empties them. The checked state of the search button is the permanent
 * mode. In that mode every change restarts SuchTimer, and either the timeout or leaving a field
 * while the timer runs emits searchDue. While the layout designer is open, these searches are held
 * back and Input ignores the layout elements.
 */
#include "SearchPanel.h"

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/db/DateSerial.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutControls.h"
#include "settings/RegistryKeys.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

namespace {
enum class InputKind { None, Text, DatePicker, CheckBox };

// Which kind of search input a layout element is. Labels and decorations are none, and so is an
// element the layout builder disabled because the archive lacks its field.
InputKind inputKind(const QWidget* element)
{
    if (element->testAttribute(Qt::WA_ForceDisabled))
        return InputKind::None;
    const int type = ElementType(element);
    if (type >= 10 && type <= 59)
        return InputKind::Text;
    // The layout designer's placeholders carry the type of the element they stand for.
    if (type == 70 && qobject_cast<const QCheckBox*>(element))
        return InputKind::CheckBox;
    if ((type == 90 || type == 91) && qobject_cast<const TVxDateTimePicker*>(element))
        return InputKind::DatePicker;
    return InputKind::None;
}

// Widgets other than a line edit, plain text edit or combo box give an empty string.
QString textOf(const QWidget* element)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(element))
        return edit->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(element))
        return memo->toPlainText();
    if (const auto* box = qobject_cast<const QComboBox*>(element))
        return box->currentText();
    return {};
}

void setTextOf(QWidget* element, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(element))
        edit->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(element))
        memo->setPlainText(text);
    else if (auto* box = qobject_cast<QComboBox*>(element)) {
        // A non-editable box picks the entry that matches case-insensitively. No match gives index
        // -1, which leaves the box with no entry.
        if (box->isEditable())
            box->setEditText(text);
        else
            box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
    }
}

// A right click on a search button asks for the button popup.
class RightClickWatcher : public QObject
{
public:
    // Parented to the panel, so it is deleted with it; one watcher serves both buttons.
    RightClickWatcher(TSearchPanel* panel)
        : QObject(panel)
        , m_panel(panel)
    {
    }

protected:
    // Acts on the release of the right button. Returning true keeps that release from the button;
    // every other event passes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                Q_EMIT m_panel->buttonPopupRequested(mouse->globalPosition().toPoint());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TSearchPanel* m_panel;
};
} // namespace

QString StoredMainValuesKey()
{
    return RegistryKeys::kBase + QStringLiteral("Edit.Text\\Main");
}

TSearchPanel::TSearchPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelSearchFields"));
    setMinimumHeight(60);
    BtnSearch = new QToolButton(this);
    BtnSearch->setObjectName(QStringLiteral("BtnSearch"));
    BtnSearch->setText(QCoreApplication::translate("TSearchPanel", "&Suchen"));
    BtnSearch->setToolTip(tr("Suchen"));
    BtnSearch->setCheckable(true);
    // Fixed positions; the layout elements loaded later share the panel with these controls.
    BtnSearch->setGeometry(504, 6, 90, 25);
    BtnLockSearch = new QToolButton(this);
    BtnLockSearch->setObjectName(QStringLiteral("BtnLockSearch"));
    BtnLockSearch->setText(QStringLiteral("P"));
    BtnLockSearch->setToolTip(tr("Permanent"));
    BtnLockSearch->setStatusTip(tr("Schaltfläche Suche permanent gedrückt"));
    BtnLockSearch->setGeometry(596, 6, 25, 25);
    LabelFTI = new QLabel(tr("Im Index"), this);
    LabelFTI->setObjectName(QStringLiteral("LabelFTI"));
    LabelFTI->setGeometry(504, 90, 56, 13);
    EditFTI = new QLineEdit(this);
    EditFTI->setObjectName(QStringLiteral("EditFTI"));
    EditFTI->setToolTip(tr("Suche im Volltextindex"));
    EditFTI->setGeometry(562, 86, 120, 21);
    CoBoxApplication = new QComboBox(this);
    CoBoxApplication->setObjectName(QStringLiteral("CoBoxApplication"));
    CoBoxApplication->setToolTip(tr("APPLNAME|Suche nach Dokumenttyp"));
    CoBoxApplication->setGeometry(334, 34, 150, 22);
    SuchTimer = new QTimer(this);
    SuchTimer->setObjectName(QStringLiteral("SuchTimer"));
    SuchTimer->setInterval(kTypingDelayMs);
    // The timer repeats, but both of its handlers stop it, so each start gives at most one
    // searchDue.
    SuchTimer->setSingleShot(false);

    connect(SuchTimer, &QTimer::timeout, this, &TSearchPanel::SuchTimerOnTimer);
    // BtnSearch is checkable, so a click also flips the permanent mode that IsPermanent reads.
    connect(BtnSearch, &QToolButton::clicked, this, &TSearchPanel::searchClicked);
    connect(BtnLockSearch, &QToolButton::clicked, this, &TSearchPanel::lockClicked);
    auto* watcher = new RightClickWatcher(this);
    BtnSearch->installEventFilter(watcher);
    BtnLockSearch->installEventFilter(watcher);
    // Typing and a new document type restart the countdown, while leaving the full-text box runs a
    // waiting search at once.
    connect(EditFTI, &QLineEdit::textChanged, this, &TSearchPanel::SearchFieldChange);
    connect(EditFTI, &QLineEdit::editingFinished, this, &TSearchPanel::SearchFieldExit);
    connect(CoBoxApplication, &QComboBox::currentIndexChanged, this, &TSearchPanel::SearchFieldChange);
}

void TSearchPanel::LoadLayout(const IniFile& file, TVxLayoutContext context)
{
    // The layout's inputs use the same change and exit handlers as the fixed controls, so they
    // feed the same timer.
    context.SearchFieldChange = [this](QWidget*) { SearchFieldChange(); };
    context.SearchFieldExit = [this](QWidget*) { SearchFieldExit(); };
    context.DateTimePickerDropDown = [](QWidget* control) {
        // The calendar shows week numbers and is at least as large as it asks to be.
        auto* picker = qobject_cast<TVxDateTimePicker*>(control);
        QCalendarWidget* calendar = picker && picker->Editor() ? picker->Editor()->calendarWidget() : nullptr;
        if (!calendar)
            return;
        calendar->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
        // expandedTo only grows the calendar, never shrinks it below its current size.
        calendar->resize(calendar->sizeHint().expandedTo(calendar->size()));
    };
    // Remembers the control the layout marks as the project field, for SetProjectFieldText and
    // ClearInputs.
    context.ProjectFieldControl = [this](QWidget* control) { m_projectControl = control; };
    LoadLayoutArea(file, this, context);
    // Measured after loading, so the panel is tall enough for the lowest loaded element.
    setMinimumHeight(RequiredHeight());
}

void TSearchPanel::FreeLayoutControls()
{
    // Cleared before the elements are freed, so the stored pointer never points at a deleted
    // control.
    m_projectControl = nullptr;
    FreeLayoutElements(this);
}

void TSearchPanel::SetProjectFieldText(const QString& path)
{
    if (m_projectControl)
        setTextOf(m_projectControl, path);
}

TSearchPanelInput TSearchPanel::Input(const QString& selectedProject) const
{
    TSearchPanelInput input;
    input.fullTextVisible = EditFTI->isVisibleTo(this);
    input.fullText = EditFTI->text();
    // Index 0 and an empty box (-1) both mean no document-type filter.
    input.typeFilter = CoBoxApplication->currentIndex() > 0;
    input.typeKey = CoBoxApplication->currentData().toString();
    // While the layout designer edits the panel, its elements are placeholders, not inputs.
    const QList<QWidget*> elements
        = m_designerOpen ? QList<QWidget*>() : LayoutElements(const_cast<TSearchPanel*>(this));
    // Controls keep the layout's element order; elements of kind None are left out.
    for (const QWidget* element : elements) {
        using Control = TSearchPanelInput::Control;
        Control control;
        control.field = ElementField(element);
        switch (inputKind(element)) {
        case InputKind::None: continue;
        case InputKind::Text:
            control.kind = Control::Kind::Text;
            control.text = textOf(element);
            break;
        case InputKind::CheckBox:
            control.kind = Control::Kind::CheckBox;
            control.checked = static_cast<const QCheckBox*>(element)->isChecked();
            break;
        case InputKind::DatePicker: {
            const auto* picker = static_cast<const TVxDateTimePicker*>(element);
            control.kind = Control::Kind::DatePicker;
            control.checked = picker->IsChecked();
            // The date travels as a DateSerial number, the same form SaveSearchValues writes.
            control.date = DateSerial::fromDateTime(picker->DateTime());
            break;
        }
        }
        input.controls.push_back(control);
    }
    input.hasProjectFieldControl = m_projectControl != nullptr;
    input.selectedProject = selectedProject;
    return input;
}

void TSearchPanel::RestoreFixedValues(const Registry& user)
{
    const QString key = StoredMainValuesKey();
    if (EditFTI->isVisibleTo(this))
        EditFTI->setText(user.readString(key, QStringLiteral("EditFTI"), QString()));
    // A stored index past the end of the list falls back to -1, an empty box.
    const int type = user.readInteger(key, QStringLiteral("CoBoxApplication"), -1);
    CoBoxApplication->setCurrentIndex(type < CoBoxApplication->count() ? type : -1);
}

void TSearchPanel::SaveSearchValues(Registry& user) const
{
    const QString fields = StoredSearchValuesKey();
    for (const QWidget* element : LayoutElements(const_cast<TSearchPanel*>(this))) {
        const QString name = ElementField(element);
        switch (inputKind(element)) {
        case InputKind::None: break;
        // Each element is stored under its field name. A date picker writes its number with 8
        // decimals and also a flag under the name plus ".Checked"; for example, field DATUM writes
        // DATUM and DATUM.Checked.
        case InputKind::Text: user.writeString(fields, name, textOf(element)); break;
        case InputKind::CheckBox:
            user.writeBool(fields, name, static_cast<const QCheckBox*>(element)->isChecked());
            break;
        case InputKind::DatePicker: {
            const auto* picker = static_cast<const TVxDateTimePicker*>(element);
            user.writeString(fields, name, QString::number(DateSerial::fromDateTime(picker->DateTime()), 'f', 8));
            user.writeBool(fields, name + QStringLiteral(".Checked"), picker->IsChecked());
            break;
        }
        }
    }
    const QString main = StoredMainValuesKey();
    if (EditFTI->isVisibleTo(this))
        user.writeString(main, QStringLiteral("EditFTI"), EditFTI->text());
    user.writeInteger(main, QStringLiteral("CoBoxApplication"), CoBoxApplication->currentIndex());
}

void TSearchPanel::ClearInputs(bool keepProjectControl)
{
    // Each reset here fires the change handlers, so in permanent mode a search follows after the
    // typing delay.
    EditFTI->clear();
    CoBoxApplication->setCurrentIndex(-1);
    for (QWidget* element : LayoutElements(this)) {
        if (keepProjectControl && element == m_projectControl)
            continue;
        switch (inputKind(element)) {
        case InputKind::None: break;
        case InputKind::Text: setTextOf(element, QString()); break;
        case InputKind::CheckBox: static_cast<QCheckBox*>(element)->setChecked(false); break;
        case InputKind::DatePicker: {
            auto* picker = static_cast<TVxDateTimePicker*>(element);
            // Date pickers go back to today at midnight and unchecked.
            picker->SetDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
            picker->SetChecked(false);
            break;
        }
        }
    }
}

bool TSearchPanel::IsPermanent() const
{
    return BtnSearch->isChecked();
}

void TSearchPanel::SetPermanent(bool on)
{
    // Switching off also stops a waiting search; switching on starts none.
    BtnSearch->setChecked(on);
    if (!on)
        SuchTimer->stop();
}

void TSearchPanel::SearchFieldChange()
{
    if (IsPermanent() && !m_designerOpen) {
        SuchTimer->stop();
        // A start that follows a stop begins the full interval again. For example, keys pressed
        // less than kTypingDelayMs apart give one search, kTypingDelayMs after the last key.
        SuchTimer->start();
    }
}

void TSearchPanel::SearchFieldExit()
{
    if (m_designerOpen)
        return;
    // Emits only when a search was waiting, so leaving an unchanged field, or leaving one outside
    // permanent mode, does nothing.
    const bool waiting = SuchTimer->isActive();
    SuchTimer->stop();
    if (waiting)
        Q_EMIT searchDue();
}

void TSearchPanel::SuchTimerOnTimer()
{
    // Stopped first because the timer repeats.
    SuchTimer->stop();
    Q_EMIT searchDue();
}

int TSearchPanel::RequiredHeight() const
{
    int bottom = 0;
    // Only widgets that are not explicitly hidden count. For example, EditFTI at y 86 with height
    // 21 has bottom 106, so the panel needs 111 pixels when it is the lowest.
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            bottom = std::max(bottom, child->geometry().bottom());
    return bottom + 5;
}

/*
 * Provides the widgets a form layout is built from: a combo box whose drop-down is a tree in a
 * popup frame, a date or time editor with a check box in front, a painted bevel, and TVxFieldLink,
 * which binds a control to a record set field. For the tree box, showPopup sizes and places the
 * frame and selects the current path. A click, or Return in the tree, passes the node to choose.
 * For a field link, Refresh copies the record's value into the control with m_refreshing set. The
 * user's edits then reach userChanged, which writes them back through Commit.
 */
#include "LayoutControls.h"

#include "common/Helpers.h"
#include "common/LocaleFormats.h"
#include "platform/Errors.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/VxTreeView.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

// --- tree drop-down -----------------------------------------------------------------------

TVxTreeComboBox::TVxTreeComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_popup(new QFrame(this, Qt::Popup))
    , m_tree(new TVxTreeView(m_popup))
{
    // The box is editable so the chosen path can be shown as free text. NoInsert keeps Return from
    // adding the typed text as a list item.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    m_popup->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_tree);
    // The tree's keys pass through eventFilter first, so Return and Escape act on the popup and
    // never reach the tree itself.
    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex& node) { choose(node); });
}

TVxTreeComboBox::~TVxTreeComboBox() = default;

void TVxTreeComboBox::SetListOnly(bool listOnly)
{
    m_listOnly = listOnly;
    // Read-only keeps the line edit, so a path still shows, but typing is refused.
    if (lineEdit())
        lineEdit()->setReadOnly(listOnly);
}

void TVxTreeComboBox::SetTreeItems(const QStringList& lines)
{
    // The lines are stored before the build, so Items() returns all of them even when BuildTree
    // stops at a level gap.
    m_tree->SetItems(lines);
    try {
        m_tree->BuildTree();
    } catch (const DxError&) {
        // A list with a level gap shows the nodes up to the gap.
    }
}

QStringList TVxTreeComboBox::TreeItems() const
{
    return m_tree->Items();
}

bool TVxTreeComboBox::IsPopupVisible() const
{
    return m_popup->isVisible();
}

void TVxTreeComboBox::showPopup()
{
    // The row height is at least the font height plus 4, which also covers an empty tree, where
    // sizeHintForRow returns -1.
    const int rowHeight = qMax(m_tree->sizeHintForRow(0), fontMetrics().height() + 4);
    // The number of visible rows is NodeCount clamped to 1..m_rows, plus 4 pixels for the
    // one-pixel frame and margin at top and bottom. With a row height of 20, 30 nodes and m_rows
    // 8, this gives 20*8+4 = 164; with no nodes it gives 24.
    const int height = rowHeight * qMax(1, qMin(m_rows, qMax(1, m_tree->NodeCount()))) + 4;
    QPoint below = mapToGlobal(QPoint(0, this->height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // When the popup would run past the screen's usable bottom, it opens above the box, its
        // bottom meeting the box's top edge.
        if (below.y() + height > area.bottom())
            below.setY(mapToGlobal(QPoint(0, 0)).y() - height);
    }
    m_popup->setGeometry(below.x(), below.y(), qMax(width(), 150), height);
    // The node matching the current text is selected before showing, so Return at once re-chooses
    // it.
    m_tree->SelectPath(currentText());
    m_popup->show();
    // The tree needs focus so its key presses reach the filter installed in the constructor.
    m_tree->setFocus();
}

void TVxTreeComboBox::hidePopup()
{
    m_popup->hide();
}

void TVxTreeComboBox::choose(const QModelIndex& node)
{
    // An invalid index, such as Return with no current node, keeps the popup open and changes
    // nothing.
    if (!node.isValid())
        return;
    const QString path = m_tree->NodePath(node);
    // The text is set and the popup hidden before the signal, so receivers of NodeChosen already
    // see the new text.
    setEditText(path);
    hidePopup();
    Q_EMIT NodeChosen(path);
}

bool TVxTreeComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            choose(m_tree->currentIndex());
            // Returning true consumes the key, so the tree does not also act on it.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hidePopup();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

// --- date and time picker -----------------------------------------------------------------

TVxDateTimePicker::TVxDateTimePicker(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_check(new QCheckBox(this))
    , m_edit(new QDateTimeEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    // Only the date kind gets a calendar popup. Its widget is filtered so that showing it can emit
    // CalendarOpened.
    if (kind == Kind::Date) {
        m_edit->setDisplayFormat(ShownDateFormat());
        m_edit->setCalendarPopup(true);
        m_edit->calendarWidget()->installEventFilter(this);
    } else {
        m_edit->setDisplayFormat(ShownTimeFormat());
    }
    // The start value is set before the signals are connected, so it neither ticks the box nor
    // emits Changed.
    m_edit->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Focus given to the picker goes to the editor, not the check box.
    setFocusProxy(m_edit);
    // Ticking or unticking emits Changed even when the date stays the same.
    connect(m_check, &QCheckBox::toggled, this, [this] { Q_EMIT Changed(); });
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // Choosing a date ticks the box, as the picker of the search panel does.
        if (!m_check->isChecked())
            m_check->setChecked(true);
        Q_EMIT Changed();
    });
}

bool TVxDateTimePicker::IsChecked() const
{
    return m_check->isChecked();
}

void TVxDateTimePicker::SetChecked(bool checked)
{
    m_check->setChecked(checked);
}

QDateTime TVxDateTimePicker::DateTime() const
{
    return m_edit->dateTime();
}

void TVxDateTimePicker::SetDateTime(const QDateTime& value)
{
    // Blocking the editor's signals keeps a value set by code from ticking the box or emitting
    // Changed. Callers set the tick with SetChecked.
    const QSignalBlocker block(m_edit);
    m_edit->setDateTime(value);
}

bool TVxDateTimePicker::eventFilter(QObject* watched, QEvent* event)
{
    // Only a Show event of the calendar widget counts, and only while the editor uses a calendar
    // popup.
    if (event->type() == QEvent::Show && m_edit->calendarPopup() && watched == m_edit->calendarWidget())
        Q_EMIT CalendarOpened();
    return QWidget::eventFilter(watched, event);
}

// --- line shapes --------------------------------------------------------------------------

TVxBevel::TVxBevel(Shape shape, QWidget* parent)
    : QWidget(parent)
    , m_shape(shape)
{
    // The bevel is only drawn. Clicks pass through to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TVxBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // r and b are the last pixel column and row, e.g. 99 for a width of 100.
    const int r = width() - 1;
    const int b = height() - 1;
    auto line = [&](const QColor& colour, int x1, int y1, int x2, int y2) {
        painter.setPen(colour);
        painter.drawLine(x1, y1, x2, y2);
    };
    switch (m_shape) {
    // Dark top and left edges with light bottom and right edges draw a sunken frame.
    case Shape::Frame:
        line(dark, 0, 0, r, 0);
        line(dark, 0, 0, 0, b);
        line(light, 0, b, r, b);
        line(light, r, 0, r, b);
        break;
    // Each single-edge shape is a dark line with a light line one pixel further in, giving a
    // two-pixel groove.
    case Shape::TopLine:
        line(dark, 0, 0, r, 0);
        line(light, 0, 1, r, 1);
        break;
    case Shape::BottomLine:
        line(dark, 0, b - 1, r, b - 1);
        line(light, 0, b, r, b);
        break;
    case Shape::LeftLine:
        line(dark, 0, 0, 0, b);
        line(light, 1, 0, 1, b);
        break;
    case Shape::RightLine:
        line(dark, r - 1, 0, r - 1, b);
        line(light, r, 0, r, b);
        break;
    }
}

// --- field links --------------------------------------------------------------------------

TVxFieldLink::TVxFieldLink(QWidget* control, SqlRecordSet* source, QString fieldName)
    : QObject(control)
    , m_control(control)
    , m_source(source)
    , m_field(std::move(fieldName))
{
    // The link is a direct child of its control, so it is deleted with the control and can be
    // found again through Of.
    setObjectName(QStringLiteral("FieldLink"));
    // Only these four kinds report user edits. A label shows a value but never writes one.
    // textEdited fires for typing only, while the other three also fire on changes made by
    // Refresh, which m_refreshing filters out.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        connect(edit, &QLineEdit::textEdited, this, &TVxFieldLink::userChanged);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        connect(memo, &QPlainTextEdit::textChanged, this, &TVxFieldLink::userChanged);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        connect(combo, &QComboBox::currentTextChanged, this, &TVxFieldLink::userChanged);
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        connect(check, &QCheckBox::toggled, this, &TVxFieldLink::userChanged);
}

TVxFieldLink* TVxFieldLink::Of(const QWidget* control)
{
    // This finds the first TVxFieldLink among the control's direct children, regardless of its
    // object name.
    return control ? control->findChild<TVxFieldLink*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TVxFieldLink::Refresh()
{
    // m_control is a QPointer, so it is null once the control has been destroyed.
    if (!m_control)
        return;
    // While set, the control's change signals triggered below are ignored by userChanged instead
    // of being written back.
    m_refreshing = true;
    // A value is shown only from an active set that has the field and is either editing or
    // positioned on a record. Otherwise the control is cleared.
    const bool available = m_source && m_source->isActive() && m_source->hasField(m_field)
        && (m_source->isEditing() || m_source->recordNumber() >= 0);
    const QString text = available ? m_source->text(m_field) : QString();
    if (auto* label = qobject_cast<QLabel*>(m_control.data())) {
        // A label with the vxPicture property shows the field's raw bytes as an image. Bytes that
        // do not load leave an empty pixmap.
        if (label->property("vxPicture").toBool()) {
            QPixmap picture;
            if (available)
                picture.loadFromData(m_source->value(m_field).toByteArray());
            label->setPixmap(picture);
        } else {
            label->setText(text);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_control.data())) {
        edit->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(m_control.data())) {
        memo->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(m_control.data())) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    } else if (auto* check = qobject_cast<QCheckBox*>(m_control.data())) {
        // Only "T", in either case, ticks the box. Any other text, including an empty one, unticks
        // it.
        check->setChecked(text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0);
    }
    m_refreshing = false;
}

QString TVxFieldLink::controlText() const
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_control.data()))
        return edit->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(m_control.data()))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(m_control.data()))
        return combo->currentText();
    // Labels, check boxes and unknown controls give an empty text. Commit handles labels and check
    // boxes before reaching this.
    return {};
}

void TVxFieldLink::Commit()
{
    if (!m_control || !m_source || !m_source->isEditing() || !m_source->hasField(m_field))
        return;
    // A label is display only and never writes to the record.
    if (qobject_cast<QLabel*>(m_control.data()))
        return;
    if (auto* check = qobject_cast<QCheckBox*>(m_control.data())) {
        m_source->setText(m_field, check->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
        return;
    }
    // A list-only box showing no entry (the value is not in its list) leaves the value alone.
    if (auto* combo = qobject_cast<QComboBox*>(m_control.data());
        combo && !combo->isEditable() && combo->currentIndex() < 0)
        return;
    // setText may raise ConversionError when the text does not suit the field.
    m_source->setText(m_field, controlText());
}

void TVxFieldLink::userChanged()
{
    // Changes caused by Refresh itself are not written back.
    if (m_refreshing)
        return;
    try {
        Commit();
    } catch (const ConversionError&) {
        // A value half typed ("17.0") is written once it can be read; Commit reports it on saving.
    }
}

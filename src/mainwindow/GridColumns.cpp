/*
 * Describes each field of the document result as a grid column: its kind, its editor, its values
 * and whether it is read-only. A delegate edits cells and writes them back through the model into
 * the document record set, and a tree view adds Tab navigation over editable cells. A header view
 * sorts by click and drags a column out as mime data. GridColumns ties these together: it installs
 * the delegate, gives the model a value writer that posts each edit at once, and keeps the
 * document type icons in the model while registered with the type list. BuildGridColumns needs an
 * active document query; setEditing switches between browsing rows and editing single cells,
 * saving first.
 */
#include "GridColumns.h"

#include "archive/DataMod.h"
#include "archive/DocumentRecords.h"
#include "common/Helpers.h"
#include "common/LocaleFormats.h"
#include "documents/ApplicationList.h"
#include "platform/Errors.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/DBFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDrag>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTreeView>

namespace {
// Field names are compared without case, so "username" matches "USERNAME".
bool isField(const QString& name, const char* other)
{
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

const GridColumn& columnOf(const QModelIndex& index)
{
    // A default column for an index of any other model, so callers always get a reference.
    static const GridColumn plain;
    const auto* model = qobject_cast<const DocumentGridModel*>(index.model());
    return model ? model->column(index.column()) : plain;
}

QString dateTimeFormat(GridColumnKind kind)
{
    // Time and Date get their own formats; every other kind gets the combined date and time
    // format.
    switch (kind) {
    case GridColumnKind::Date: return ShownDateFormat();
    case GridColumnKind::Time: return ShownTimeFormat();
    default: return ShownDateTimeFormat();
    }
}

// A date editor that was opened on an empty value and shows a proposed date instead.
const char* const kProposedValue = "doxarelProposedValue";
} // namespace

// --- column descriptions --------------------------------------------------------------------

GridColumn describeGridColumn(
    const SqlField& field, const TVxDBField* definition, const GridColumnSources& sources, bool* invalidStyle)
{
    // Cleared first, so every early return reports a valid style.
    if (invalidStyle)
        *invalidStyle = false;
    GridColumn column;
    column.dropDownRows = sources.DropDownCount;
    column.multiLine = isMemoKind(field.kind);
    column.readOnly = field.readOnly || DocumentRecords::IsReadOnlyField(field.name);
    // A field the definitions do not know is shown but can never be edited.
    if (!definition) { // a column the definitions do not know (another statement's result)
        column.readOnly = true;
        return column;
    }
    // An invisible field gets no column kind, and BuildGridColumns hides it.
    if (!definition->Visible) {
        column.kind = GridColumnKind::None;
        return column;
    }
    // The document type is checked before the edit style, so that field's style never matters; its
    // cells show the type's text and icon from the type list.
    if (isField(field.name, "APPLNAME")) {
        column.kind = GridColumnKind::DocumentType;
        column.readOnly = true;
        return column;
    }
    const bool dateField = isDateKind(field.kind);
    const int style = definition->EditStyle;
    switch (style) {
    case TVxEditStyle::EditWithList:
    case TVxEditStyle::ListOnly:
    case TVxEditStyle::EditWithTree:
    case TVxEditStyle::TreeOnly:
        column.kind = GridColumnKind::PickList;
        // Tree styles get the same flat combo box as list styles; only the two "only" styles
        // forbid free text.
        column.listOnly = style == TVxEditStyle::ListOnly || style == TVxEditStyle::TreeOnly;
        // The owner column lists users instead of the field's choice list. Without a ChoiceList
        // source the other lists stay empty.
        if (isField(field.name, "USERNAME"))
            column.items = sources.UserList;
        else if (sources.ChoiceList)
            column.items = sources.ChoiceList(field.name);
        break;
    case TVxEditStyle::Option:
        // An owner field with the option style keeps the column's default kind and is shown as
        // text, not as a check box.
        if (isField(field.name, "USERNAME"))
            break; // the owner is shown as text
        column.kind = GridColumnKind::CheckBox;
        // Text fields store "T" and "F", all other fields "Wahr" and "Falsch".
        column.checkedValue = isTextKind(field.kind) ? QStringLiteral("T") : QStringLiteral("Wahr");
        column.uncheckedValue = isTextKind(field.kind) ? QStringLiteral("F") : QStringLiteral("Falsch");
        break;
    case TVxEditStyle::Memo:
        column.kind = GridColumnKind::Memo;
        column.multiLine = true;
        break;
    case TVxEditStyle::FormattedMemo:
    case TVxEditStyle::OleContainer: column.kind = GridColumnKind::None; break;
    // A date style on a field that does not hold dates falls back to plain text, as do the next
    // two styles.
    case TVxEditStyle::Date: column.kind = dateField ? GridColumnKind::Date : GridColumnKind::Text; break;
    case TVxEditStyle::Time: column.kind = dateField ? GridColumnKind::Time : GridColumnKind::Text; break;
    case TVxEditStyle::DateTime: column.kind = dateField ? GridColumnKind::DateTime : GridColumnKind::Text; break;
    case TVxEditStyle::Picture:
        column.kind = GridColumnKind::Picture;
        column.readOnly = true;
        break;
    default:
        // A style at or beyond kCount hides the column and is flagged, so that the caller can
        // report it.
        if (style >= TVxEditStyle::kCount) {
            column.kind = GridColumnKind::None;
            if (invalidStyle)
                *invalidStyle = true;
        }
        break; // 0, and a negative style, is plain text
    }
    return column;
}

QStringList choiceListLines(TDModul& dm, const QString& fieldName)
{
    const DocumentRecords& records = dm.Records();
    const int index = records.choiceListIndex(fieldName);
    // A field without a choice list gets no entries.
    if (index < 0)
        return {};
    QString text = records.ChoiceLists.value(index);
    // Windows line ends are turned into plain ones, then empty lines are dropped; "A\r\n\r\nB"
    // gives "A" and "B".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// --- writing through the record rules ---------------------------------------------------------

bool postDocumentRecord(TDModul& dm)
{
    SqlRecordSet& records = dm.AdoQueryDoc;
    try {
        // Not editing means there is nothing to post, which counts as success.
        if (!records.isEditing() || DocumentRecords::PostOrCancel(records, 1))
            return true;
    } catch (const AbortError&) {
        // Reported where it happened.
    } catch (const DxError& error) {
        dm.ShowErrorAndLog(error.message());
    }
    // Every failure (a false answer, an abort or an error) cancels the pending edit, so the record
    // set never stays in edit state after false.
    if (records.isEditing())
        records.cancel();
    return false;
}

bool writeDocumentValue(TDModul& dm, int record, const QString& fieldName, const QVariant& value)
{
    SqlRecordSet& records = dm.AdoQueryDoc;
    // A pending edit on another row is posted before the move; if that fails, nothing is moved or
    // written.
    if (!postDocumentRecord(dm))
        return false;
    try {
        if (records.recordNumber() != record)
            records.moveTo(record);
        records.edit();
        // Date-times are written as date-times; every other value goes in as its text, including
        // the check values "T" or "Wahr".
        if (value.typeId() == QMetaType::QDateTime)
            records.setDateTime(fieldName, value.toDateTime());
        else
            records.setText(fieldName, value.toString());
    } catch (const AbortError&) {
        // An abort cancels without a message; any other error is shown first and then cancelled.
        if (records.isEditing())
            records.cancel();
        return false;
    } catch (const DxError& error) {
        dm.ShowErrorAndLog(error.message());
        if (records.isEditing())
            records.cancel();
        return false;
    }
    // Each cell edit is posted at once, so every value passes the record rules by itself.
    return postDocumentRecord(dm);
}

// --- the delegate -------------------------------------------------------------------------

QWidget* DocumentGridDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridColumn& column = columnOf(index);
    QWidget* editor = nullptr;
    switch (column.kind) {
    case GridColumnKind::PickList: {
        auto* box = new QComboBox(parent);
        box->setEditable(!column.listOnly);
        box->setInsertPolicy(QComboBox::NoInsert);
        // At least one row shows, even when the drop-down count is zero or negative.
        box->setMaxVisibleItems(qMax(1, column.dropDownRows));
        box->addItems(column.items);
        editor = box;
        break;
    }
    case GridColumnKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        box->setAutoFillBackground(true);
        editor = box;
        break;
    }
    case GridColumnKind::Date:
    case GridColumnKind::Time:
    case GridColumnKind::DateTime: {
        auto* edit = new QDateTimeEdit(parent);
        edit->setDisplayFormat(dateTimeFormat(column.kind));
        // Date and date-time editors get a calendar; a time editor does not.
        edit->setCalendarPopup(column.kind != GridColumnKind::Time);
        editor = edit;
        break;
    }
    case GridColumnKind::Text:
    case GridColumnKind::Memo:
        // Memo fields and multi-line text get a text area in which Tab leaves the editor; other
        // text gets a line edit.
        if (column.multiLine) {
            auto* text = new QPlainTextEdit(parent);
            text->setTabChangesFocus(true);
            editor = text;
        } else {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            editor = line;
        }
        break;
    case GridColumnKind::Picture:
    case GridColumnKind::DocumentType:
    // These kinds get no editor, so their cells cannot be edited whatever their flags say.
    case GridColumnKind::None: return nullptr;
    }
    Q_UNUSED(option);
    // Kept so that openEditor and commitOpenEditor can find the editor that is open.
    m_editor = editor;
    return editor;
}

void DocumentGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // The match ignores case. Without a match the index is -1 and no entry is chosen, but an
        // editable box still shows the field's text.
        const int at = box->findText(value.toString(), Qt::MatchFixedString);
        box->setCurrentIndex(at);
        if (box->isEditable())
            box->setEditText(value.toString());
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        // A check box reads the check state role, not the edit value.
        check->setChecked(index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
    } else if (auto* edit = qobject_cast<QDateTimeEdit*>(editor)) {
        const QDateTime when = value.toDateTime();
        if (when.isValid()) {
            edit->setDateTime(when);
            // A valid value clears any earlier proposal, so setModelData writes whatever the
            // editor then holds.
            edit->setProperty(kProposedValue, QVariant());
        } else {
            // A time alone is a time of day 0 (30.12.1899), as a time field stores it.
            const bool timeOnly = columnOf(index).kind == GridColumnKind::Time;
            // An empty date column proposes today at 00:00; an empty time column proposes 00:00 on
            // 30.12.1899.
            const QDateTime proposed(timeOnly ? QDate(1899, 12, 30) : QDate::currentDate(), QTime(0, 0));
            edit->setDateTime(proposed);
            edit->setProperty(kProposedValue, proposed);
        }
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
        text->setPlainText(value.toString());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(value.toString());
    }
}

void DocumentGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const GridColumn& column = columnOf(index);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        if (!box->isEditable() && box->currentIndex() < 0)
            return; // a list-only box that shows no entry leaves the field alone
        model->setData(index, box->currentText());
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        // The column's stored values are written, not a boolean; an unchecked box on a text field
        // writes "F".
        model->setData(index, check->isChecked() ? column.checkedValue : column.uncheckedValue);
    } else if (auto* edit = qobject_cast<QDateTimeEdit*>(editor)) {
        const QVariant proposed = edit->property(kProposedValue);
        // Leaving an empty date editor without changing its proposal writes nothing, so the field
        // stays empty.
        if (proposed.isValid() && proposed.toDateTime() == edit->dateTime())
            return; // an empty value stays empty unless a date was chosen
        model->setData(index, edit->dateTime());
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
        model->setData(index, text->toPlainText());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, line->text());
    }
}

void DocumentGridDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QRect rect = option.rect;
    if (qobject_cast<QPlainTextEdit*>(editor))
        rect.setHeight(qMax(rect.height() * 5, 96)); // a long text gets room for several lines
    editor->setGeometry(rect);
    Q_UNUSED(index);
}

void DocumentGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const DocumentGridModel*>(index.model());
    // Other models, other kinds and rows without a record (such as group rows) are painted the
    // usual way.
    if (!model || model->column(index.column()).kind != GridColumnKind::Picture || model->recordOf(index) < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A picture at its own size, clipped by the cell, on the cell's background without shading.
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    // Selection and focus shading are removed, so the picture lies on the plain cell background.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const QByteArray data = index.data(DocumentGridModel::ValueRole).toByteArray();
    if (data.isEmpty())
        return;
    // Pictures are cached by the hash of their bytes, so the same picture in many rows is read
    // only once.
    const size_t key = qHash(data);
    QImage read;
    const QImage* image = m_pictures.object(key);
    if (!image) {
        read = QImage::fromData(data);
        // The cost is at least one, so an unreadable picture is cached as a null image too and is
        // not read again.
        const qsizetype cost = qMax<qsizetype>(1, read.sizeInBytes());
        if (cost <= m_pictures.maxCost()) // a picture larger than the whole cache is read each time
            m_pictures.insert(key, new QImage(read), cost);
        image = &read;
    }
    if (image->isNull())
        return;
    painter->save();
    painter->setClipRect(option.rect);
    // The picture is drawn at its own size from the cell's top left corner, with no scaling.
    painter->drawImage(option.rect.topLeft(), *image);
    painter->restore();
}

QWidget* DocumentGridDelegate::openEditor() const
{
    // The view hides an editor it closes and deletes it later.
    return m_editor && !m_editor->isHidden() ? m_editor.data() : nullptr;
}

void DocumentGridDelegate::commitOpenEditor()
{
    QWidget* editor = openEditor();
    if (!editor)
        return;
    // Cleared before the signals, so a nested call cannot commit the same editor twice.
    m_editor = nullptr;
    // commitData stores the value through setModelData; closeEditor then closes the editor without
    // moving on.
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// --- the view ------------------------------------------------------------------------------

QModelIndex DocumentGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    // Only Tab movement while Tab navigation is on is handled here; everything else is the tree
    // view's.
    if (!tabKeyNavigation() || !current.isValid() || (cursorAction != MoveNext && cursorAction != MovePrevious))
        return QTreeView::moveCursor(cursorAction, modifiers);
    const bool backwards = cursorAction == MovePrevious;
    const QHeaderView* columns = header();
    const int count = columns->count();
    // Editable cells are a matter of the column for every data row, so a few rows (group rows
    // between them) are enough to find one or to know there is none.
    const int limit = count * 8;
    QModelIndex row = current;
    int visual = columns->visualIndex(current.column());
    for (int step = 0; step < limit && count > 0; ++step) {
        visual += backwards ? -1 : 1;
        // Past the last visual column the search goes to the first column of the row below; going
        // backwards it goes to the last column of the row above. Rows are walked in their shown
        // order, group rows included.
        if (visual < 0 || visual >= count) {
            row = backwards ? indexAbove(row) : indexBelow(row);
            if (!row.isValid())
                break;
            visual = backwards ? count - 1 : 0;
        }
        const int logical = columns->logicalIndex(visual);
        // Hidden columns are never stopped on.
        if (columns->isSectionHidden(logical))
            continue;
        const QModelIndex candidate = row.siblingAtColumn(logical);
        if (candidate.flags() & Qt::ItemIsEditable)
            return candidate;
    }
    // When no editable cell is found, the cursor stays where it is.
    return current;
}

void DocumentGridView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter while browsing opens the current row's document instead of editing it; with Ctrl or
    // Alt it keeps its usual meaning.
    if (enter && state() != EditingState && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (currentIndex().isValid())
            Q_EMIT openRequested(currentIndex());
        event->accept();
        return;
    }
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tabKeyNavigation() || !tab || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // Tab moves or stays; it never starts editing the cell it stays on. Leaving an editor (whose
    // value the view saves) edits the next cell.
    const bool editing = state() == EditingState;
    const QModelIndex next = moveCursor(event->key() == Qt::Key_Backtab ? MovePrevious : MoveNext, event->modifiers());
    // The selection moves only to a different valid cell.
    if (next.isValid() && next != currentIndex()) {
        selectionModel()->setCurrentIndex(next, selectionCommand(next, event));
        // Editing goes on only when Tab left an editor and the move really took place.
        if (editing && currentIndex() == next && (next.flags() & Qt::ItemIsEditable))
            edit(next);
    }
    event->accept();
}

// --- the header ---------------------------------------------------------------------------

DocumentGridHeader::DocumentGridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // As a tree view's own header: columns move, the last one fills the width.
    setSectionsMovable(true);
    setStretchLastSection(true);
    // Clicked sections are not highlighted; the sort marks show the sorting instead.
    setHighlightSections(false);
    // A click that ends a column drag never sorts. The Shift state is the one seen at the last
    // press or release.
    connect(this, &QHeaderView::sectionClicked, this, [this](int section) {
        if (!m_dragging)
            Q_EMIT sortClicked(section, m_modifiers.testFlag(Qt::ShiftModifier));
    });
}

void DocumentGridHeader::install(QTreeView& view)
{
    view.setHeader(this);
    // After the view made it its own: sections react to clicks; the marks are the model's, and the
    // header's own indicator only keeps room for them.
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    // Section -1 means the header's own indicator marks no section; sortMark supplies the real
    // marks.
    setSortIndicator(-1, Qt::AscendingOrder);
}

QMimeData* DocumentGridHeader::columnMimeData(int column)
{
    auto* data = new QMimeData;
    // The column's number as text: column 3 gives "3".
    data->setData(kColumnMimeType, QByteArray::number(column));
    return data;
}

int DocumentGridHeader::columnOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(kColumnMimeType))
        return -1;
    bool ok = false;
    const int column = data->data(kColumnMimeType).toInt(&ok);
    // Data that is not a number, or is a negative number, gives -1.
    return ok && column >= 0 ? column : -1;
}

// The place in the sort order: with sort columns (2, descending) then (0, ascending), column 0
// gives place 1 and ascending order.
int DocumentGridHeader::sortPlace(int logicalIndex, Qt::SortOrder* order) const
{
    const auto* grid = qobject_cast<const DocumentGridModel*>(model());
    if (!grid)
        return -1;
    const auto& columns = grid->sortColumns();
    for (qsizetype place = 0; place < columns.size(); ++place)
        if (columns[place].first == logicalIndex) {
            if (order)
                *order = columns[place].second;
            return int(place);
        }
    return -1;
}

QStyleOptionHeader::SortIndicator DocumentGridHeader::sortMark(int logicalIndex) const
{
    Qt::SortOrder order = Qt::AscendingOrder;
    if (sortPlace(logicalIndex, &order) < 0)
        return QStyleOptionHeader::None;
    // As the header marks its own sorted section.
    return order == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
}

void DocumentGridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->sortIndicator = sortMark(logicalIndex);
}

void DocumentGridHeader::mousePressEvent(QMouseEvent* event)
{
    m_dragging = false;
    m_modifiers = event->modifiers();
    // Only a left press can start dragging a column out.
    m_pressed = event->button() == Qt::LeftButton ? logicalIndexAt(event->position().toPoint()) : -1;
    m_pressPosition = event->position().toPoint();
    QHeaderView::mousePressEvent(event);
}

void DocumentGridHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // The distance outside the header's height: negative inside it. With a height of 24, y = 40
    // gives 16. Moving along the header still moves sections; only leaving it above or below
    // starts a drag.
    const int away = position.y() < 0 ? -position.y() : position.y() - height();
    if (m_pressed >= 0 && !m_dragging && (event->buttons() & Qt::LeftButton)
        && away > QApplication::startDragDistance()) {
        dragColumn(m_pressed);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void DocumentGridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    m_modifiers = event->modifiers();
    QHeaderView::mouseReleaseEvent(event);
    // Reset after the base handling, so a sortClicked emitted by this release still sees that no
    // drag took place.
    m_pressed = -1;
    m_dragging = false;
}

void DocumentGridHeader::dragColumn(int column)
{
    // Set first, so the release sent below does not sort.
    m_dragging = true;
    // The header's own moving of the section goes back to where it began before the drag.
    const QPointF global = mapToGlobal(QPointF(m_pressPosition));
    // A move back to the press position undoes any section moving the header began.
    QMouseEvent back(QEvent::MouseMove, QPointF(m_pressPosition), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QHeaderView::mouseMoveEvent(&back);
    QMimeData* data = columnMimeData(column);
    // When set, startDrag takes the data instead of a drag started here.
    if (startDrag) {
        startDrag(data);
    } else {
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const QRect section(sectionViewportPosition(column), 0, sectionSize(column), height());
        // The drag shows a picture of the column's header section.
        drag->setPixmap(viewport()->grab(section));
        drag->exec(Qt::CopyAction);
    }
    // The button went up during the drag: the header ends its press without a click.
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(m_pressPosition), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Sent while a drag is still marked, so a click emitted by it does not sort.
    QHeaderView::mouseReleaseEvent(&release);
    m_pressed = -1;
    m_dragging = false;
}

// --- the columns --------------------------------------------------------------------------

// The document type column, registered with the document type list while the grid lives.
class GridColumns::TypeColumn : public TApplicationImageColumn
{
public:
    explicit TypeColumn(TDravonelApplicationList& list)
        : m_list(&list)
    {
    }
    ~TypeColumn() override
    {
        // The column unregisters itself only while the list still exists; ApplicationListDestroyed
        // clears the pointer when the list goes first.
        if (m_list)
            m_list->DetachControl(this);
    }
    void ApplicationListDestroyed() override { m_list = nullptr; }

private:
    TDravonelApplicationList* m_list;
};

QString GridBrowseHint()
{
    return QCoreApplication::translate("GridColumns", "Suchergebnis, Doppelklick öffnet das Dokument");
}

QString GridEditingHint()
{
    return QCoreApplication::translate("GridColumns", "Dokumentattribute bearbeiten");
}

GridColumns::GridColumns(
    QTreeView& grid, DocumentGridModel& model, TDModul& dm, const TVxDBFields& fields, TDravonelApplicationList& types)
    : m_grid(&grid)
    , m_model(&model)
    , m_dm(dm)
    , m_fields(fields)
    , m_delegate(new DocumentGridDelegate(&grid))
    , m_typeColumn(std::make_unique<TypeColumn>(types))
{
    grid.setItemDelegate(m_delegate);
    model.setValueWriter(
        [this](int record, int column, const QVariant& value) { return writeValue(record, column, value); });
    // Each change of the type list rebuilds the model's types. Icons match values by position, and
    // a null image becomes an empty value.
    m_typeColumn->Changed = [this] {
        if (!m_model)
            return;
        QVariantList icons;
        icons.reserve(m_typeColumn->Images.size());
        for (const QImage& image : std::as_const(m_typeColumn->Images))
            icons << (image.isNull() ? QVariant() : QVariant::fromValue(QIcon(QPixmap::fromImage(image))));
        m_model->setDocumentTypes(m_typeColumn->Values, m_typeColumn->Descriptions, icons);
    };
    // Registered only after Changed is set.
    types.AttachControl(m_typeColumn.get());
}

GridColumns::~GridColumns()
{
    // The type column unregisters before the writer is removed; the writer is cleared because it
    // captures this object.
    m_typeColumn.reset();
    if (m_model)
        m_model->setValueWriter({});
}

void GridColumns::BuildGridColumns()
{
    if (!m_model || !m_grid)
        return;
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // Without an active result the grid shows no columns.
    if (!records.isActive()) {
        m_model->setColumns({});
        return;
    }
    GridColumnSources sources;
    sources.ChoiceList = [this](const QString& name) { return choiceListLines(m_dm, name); };
    sources.UserList = m_dm.UserList;
    sources.DropDownCount = m_dm.Settings.Cfg.DropDownCount;
    std::vector<GridColumn> columns;
    columns.reserve(records.fields().size());
    for (const SqlField& field : records.fields()) {
        const TVxDBField* definition = m_fields.Find(field.name);
        bool invalidStyle = false;
        GridColumn column = describeGridColumn(field, definition, sources, &invalidStyle);
        // A result that cannot be modified makes every column read-only.
        if (!records.canModify())
            column.readOnly = true;
        // Each pair of field and style is reported once while this object lives, so rebuilding
        // does not repeat the message. A flagged style always comes with a definition.
        if (invalidStyle && !m_reportedStyles.contains({definition->Id, definition->EditStyle})) {
            m_reportedStyles.insert({definition->Id, definition->EditStyle});
            m_dm.ShowErrorAndLog(kInvalidEditStyleMessage);
        }
        columns.push_back(std::move(column));
    }
    m_model->setColumns(std::move(columns));
    // Columns the user hid stay hidden; only fields without a column are hidden here.
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (m_model->column(column).kind == GridColumnKind::None)
            m_grid->setColumnHidden(column, true);
}

void GridColumns::ClearGridColumns()
{
    if (m_model)
        m_model->setColumns({});
}

void GridColumns::RefreshPickLists()
{
    if (!m_model || !m_dm.AdoQueryDoc.isActive())
        return;
    const std::vector<SqlField>& fields = m_dm.AdoQueryDoc.fields();
    // Limited by both counts, in case the model and the result differ.
    for (int column = 0; column < m_model->columnCount() && column < int(fields.size()); ++column) {
        const QString& name = fields[size_t(column)].name;
        // The owner column's user list is left as it is here.
        if (m_model->column(column).kind == GridColumnKind::PickList && !isField(name, "USERNAME"))
            m_model->setColumnItems(column, choiceListLines(m_dm, name));
    }
}

void GridColumns::setEditing(bool on)
{
    if (!m_grid || !m_model)
        return;
    if (!on) {
        // Pending edits are saved before the grid goes back to browsing.
        m_delegate->commitOpenEditor();
        postDocumentRecord(m_dm);
    }
    m_model->setEditing(on);
    // While editing, a double click, a click on a selected cell, the edit key or any typed key
    // opens an editor.
    m_grid->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
    m_grid->setTabKeyNavigation(on);
    // While editing, single cells are selected; while browsing, whole rows.
    m_grid->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    m_grid->setToolTip(on ? GridEditingHint() : GridBrowseHint());
}

bool GridColumns::isEditing() const
{
    return m_model && m_model->isEditing();
}

bool GridColumns::writeValue(int record, int column, const QVariant& value)
{
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    // Model columns match the result's fields one for one and in order, so a column outside the
    // fields cannot be written.
    if (column < 0 || column >= int(records.fields().size()))
        return false;
    const QString name = records.fields()[size_t(column)].name;
    if (!writeDocumentValue(m_dm, record, name, value))
        return false;
    // A value new to the field's list is in the list now (when the list grows by itself).
    if (m_model && m_model->column(column).kind == GridColumnKind::PickList && !isField(name, "USERNAME"))
        m_model->setColumnItems(column, choiceListLines(m_dm, name));
    return true;
}

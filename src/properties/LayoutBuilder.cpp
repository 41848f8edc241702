/*
 * Turns the key=value lines of one layout-file section into Qt controls on a design area, and
 * reads back what other windows need from them. LoadLayoutArea walks the section's keys and
 * applies the area colour. It repositions the form's own controls and hands every other line to
 * BuildElement. BuildElement picks a widget by type number in createControl, then sets its
 * geometry and hint, binds types 101–199 to DocSource when their table names it, and on the search
 * panel restores stored values before wiring change, exit and calendar handlers. Hints and type
 * numbers live in dynamic properties that ElementHint and ElementType read; FreeLayoutElements
 * removes elements by name, their exit watchers first.
 */
#include "LayoutBuilder.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentRecords.h"
#include "common/ShippedTexts.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/db/DateSerial.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlRecordSet.h"
#include "properties/DBFields.h"
#include "properties/LayoutControls.h"
#include "settings/RegistryKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Dynamic property names: kHintProperty holds the full hint ElementHint returns, kTagProperty the
// type number ElementType returns, and kPictureProperty marks the labels created for types 180 and
// 550.
const char* const kHintProperty = "hint";
const char* const kTagProperty = "tag";
const char* const kPictureProperty = "vxPicture";

// BuiltInCaption is given the lower-case form of its key, and ParseLayoutColour compares system
// colour names the same way.
QString lower(const char* text)
{
    return QString::fromLatin1(text).toLower();
}

// A QTabWidget keeps its pages inside a QStackedWidget, so a page is recognised by that two-level
// parent chain; a plain panel or a bare stack answers false.
bool isTabPage(const QWidget* area)
{
    const auto* stack = qobject_cast<const QStackedWidget*>(area->parentWidget());
    return stack && qobject_cast<const QTabWidget*>(stack->parentWidget());
}

// Empty names and layout element names never match, so a key either repositions a form control or
// builds an element, never both; otherwise the first descendant whose object name equals the key
// ignoring case wins.
QWidget* findFormControl(QWidget* form, const QString& name)
{
    if (name.isEmpty() || IsLayoutElementName(name))
        return nullptr;
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

// Trims before converting, so " 12 " gives 12 while "12px" or "" gives nullopt; LoadLayoutArea
// uses it to accept a form control's bounds only when all four are plain integers.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The search panel is recognised by the section the area loads from, the same form-and-area name
// pair LoadLayoutArea uses, compared to kSearchFieldsSection ignoring case.
bool onSearchPanel(const QWidget* area)
{
    const QWidget* form = area->window();
    return SectionName(form->objectName(), area->objectName())
               .compare(VxLayout::kSearchFieldsSection, Qt::CaseInsensitive)
        == 0;
}

// RecordFields, when given, decides alone even if DocSource is active; an element with no field
// name, or with neither a list nor an active source, never counts as missing.
bool fieldIsMissing(const TVxLayCompo& compo, const TVxLayoutContext& context)
{
    if (compo.FieldName.isEmpty())
        return false;
    if (context.RecordFields)
        return !context.RecordFields->contains(compo.FieldName, Qt::CaseInsensitive);
    if (context.DocSource && context.DocSource->isActive())
        return !context.DocSource->hasField(compo.FieldName);
    return false;
}

// Only the table name kDocSource (in any case) resolves to a record set; every other table gives
// null, which leaves lookups empty and elements unbound.
SqlRecordSet* sourceFor(const QString& tableName, const TVxLayoutContext& context)
{
    return tableName.compare(VxLayout::kDocSource, Qt::CaseInsensitive) == 0 ? context.DocSource : nullptr;
}

// The distinct values of the list field in the source's table.
QStringList lookupItems(const TVxLayCompo& compo, const TVxLayoutContext& context)
{
    SqlRecordSet* source = sourceFor(compo.LookupTable, context);
    // Any missing precondition (source, connection, active state, field or update table) yields an
    // empty list rather than an error.
    if (!source || !source->connection() || !source->isActive() || !source->hasField(compo.LookupField)
        || source->updateTable().isEmpty())
        return {};
    QStringList items;
    try {
        // Field and table names are wrapped in square brackets so names with spaces or reserved
        // words still form a valid statement.
        auto name = [](const QString& text) -> QString { return QLatin1Char('[') + text + QLatin1Char(']'); };
        auto rows = source->connection()->prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL")
                                                      .arg(name(compo.LookupField), name(source->updateTable())));
        while (rows->step())
            items << rows->value(0).toString();
    } catch (const DxError&) {
        return {};
    }
    // The query has no ORDER BY, so the order is fixed here, ignoring case.
    items.sort(Qt::CaseInsensitive);
    return items;
}

QStringList choiceLines(const TVxLayCompo& compo, const TVxLayoutContext& context)
{
    // The USERNAME field always takes the user list, even without a choice-list callback; other
    // fields split their stored text into lines.
    if (compo.FieldName == DocColumn::UserName)
        return context.UserList;
    if (!context.ChoiceList)
        return {};
    const std::optional<QString> text = context.ChoiceList(compo.FieldName);
    if (!text)
        return {};
    QString lines = *text;
    // CRLF becomes LF first so one split handles both line endings; e.g. "A\r\n\r\nB\n" gives
    // ["A", "B"] because empty lines are dropped.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList result;
    for (const QString& line : lines.split(QLatin1Char('\n')))
        if (!line.isEmpty())
            result << line;
    return result;
}

// Editable boxes get NoInsert so typed text is not added to the list. Both kinds start with
// nothing chosen (empty edit text or index -1). At least one row is shown even when the setting is
// 0 or negative.
QComboBox* makeComboBox(QWidget* area, bool editable, const QStringList& items, int rows)
{
    auto* box = new QComboBox(area);
    box->setEditable(editable);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(qMax(1, rows));
    box->addItems(items);
    if (editable)
        box->setEditText(QString());
    else
        box->setCurrentIndex(-1);
    return box;
}

// "T" is true, any integer is true unless 0, anything else goes through Registry::parseBool; an
// absent or unreadable value is false.
bool storedBoolean(const Registry& stored, const QString& key, const QString& name)
{
    const std::optional<QString> text = stored.readString(key, name);
    if (!text)
        return false;
    if (text->trimmed() == QLatin1String("T"))
        return true;
    if (const auto number = wholeNumber(*text))
        return *number != 0;
    return Registry::parseBool(*text).value_or(false);
}

// A number is taken as a date serial and converted by DateSerial, other text is parsed by
// DateSerial::parse, and absent or unparseable values give today at midnight.
QDateTime storedDateTime(const Registry& stored, const QString& key, const QString& name)
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    const std::optional<QString> text = stored.readString(key, name);
    if (!text)
        return today;
    bool ok = false;
    const double serial = text->trimmed().toDouble(&ok);
    if (ok)
        return DateSerial::toDateTime(serial);
    if (const auto parsed = DateSerial::parse(*text))
        return DateSerial::toDateTime(*parsed);
    return today;
}

// Restores the last value of a search input.
void restoreSearchValue(QWidget* control, const TVxLayCompo& compo, const Registry& stored)
{
    // All search values live under one registry key, one value per field name.
    const QString key = StoredSearchValuesKey();
    const QString name = compo.FieldName;
    // The casts rely on the widget createControl built for the same type number, so a new
    // searchable type must be handled in both switches.
    switch (compo.TypeNo) {
    case 10: static_cast<QLineEdit*>(control)->setText(stored.readString(key, name, QString())); break;
    case 20: static_cast<QPlainTextEdit*>(control)->setPlainText(stored.readString(key, name, QString())); break;
    case 30:
    case 31:
    case 40:
    case 41:
    case 50:
    case 51: {
        auto* box = static_cast<QComboBox*>(control);
        const QString text = stored.readString(key, name, QString());
        // Editable boxes take the stored text even if it is not in the list, with the cursor at
        // its end and nothing selected; list-only boxes pick the entry that matches exactly
        // ignoring case, or none (index -1).
        if (box->isEditable()) {
            box->setEditText(text);
            box->lineEdit()->end(false);
        } else {
            box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
        }
        break;
    }
    case 70: static_cast<QCheckBox*>(control)->setChecked(storedBoolean(stored, key, name)); break;
    case 90:
    case 91: {
        auto* picker = static_cast<TVxDateTimePicker*>(control);
        // The date is set only when a value is stored, so the picker otherwise keeps its initial
        // date; the checked state is stored separately under the field name plus ".Checked" and
        // defaults to unchecked.
        if (stored.valueExists(key, name))
            picker->SetDateTime(storedDateTime(stored, key, name));
        picker->SetChecked(stored.readBool(key, name + QStringLiteral(".Checked"), false));
        break;
    }
    default: break;
    }
}

// Sends leaving the element (focus moving out of it) to the handler.
class ExitWatcher : public QObject
{
public:
    // Parented to the element so it is destroyed with it; it watches the element and the children
    // it has at this moment, so children added later report nothing.
    ExitWatcher(QWidget* element, std::function<void(QWidget*)> handler)
        : QObject(element)
        , m_element(element)
        , m_handler(std::move(handler))
    {
        setObjectName(QStringLiteral("ExitWatcher"));
        element->installEventFilter(this);
        for (QWidget* child : element->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Focus moving between the element's own parts is not an exit: only a focus-out that
        // leaves no focus widget, or puts focus outside the element, calls the handler, and the
        // QPointer keeps the watcher silent once the element is gone.
        if (event->type() == QEvent::FocusOut && m_element) {
            const QWidget* now = QApplication::focusWidget();
            if (!now || (now != m_element && !m_element->isAncestorOf(now)))
                m_handler(m_element);
        }
        // Returning false lets the widget still handle the event as usual.
        return false;
    }

private:
    QPointer<QWidget> m_element;
    std::function<void(QWidget*)> m_handler;
};

void connectSearchEvents(QWidget* control, const TVxLayCompo& compo, const TVxLayoutContext& context)
{
    if (context.SearchFieldChange) {
        // Each connection uses the control as context object, so it ends when the control is
        // destroyed.
        auto changed = [control, handler = context.SearchFieldChange] { handler(control); };
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            QObject::connect(edit, &QLineEdit::textChanged, control, changed);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            QObject::connect(memo, &QPlainTextEdit::textChanged, control, changed);
        else if (auto* box = qobject_cast<QComboBox*>(control)) {
            QObject::connect(box, &QComboBox::currentTextChanged, control, changed);
            // currentTextChanged does not fire when the user picks the entry already shown, so
            // lookup drop-downs also report activated.
            if (compo.TypeNo == 40 || compo.TypeNo == 41)
                QObject::connect(box, &QComboBox::activated, control, changed);
        } else if (auto* check = qobject_cast<QCheckBox*>(control))
            QObject::connect(check, &QCheckBox::clicked, control, changed);
        else if (auto* picker = qobject_cast<TVxDateTimePicker*>(control))
            QObject::connect(picker, &TVxDateTimePicker::Changed, control, changed);
    }
    // The calendar handler is wired whether or not a change handler exists.
    if (auto* picker = qobject_cast<TVxDateTimePicker*>(control); picker && context.DateTimePickerDropDown)
        QObject::connect(picker, &TVxDateTimePicker::CalendarOpened, control,
            [control, handler = context.DateTimePickerDropDown] { handler(control); });
    // Labels do not take focus, so they get no exit watcher.
    if (context.SearchFieldExit && !qobject_cast<QLabel*>(control))
        new ExitWatcher(control, context.SearchFieldExit);
}

// Example: "NAME|Customer name" keeps the whole text in the property and shows "Customer name" as
// status tip; text without a bar is shown whole, and the tooltip is cleared.
void setElementHint(QWidget* control, const QString& hint)
{
    control->setProperty(kHintProperty, hint);
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    control->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    control->setToolTip(QString());
}

// BuildElement binds types 101–199 to a field, and types from 500 up carry no field; null means
// nothing is built for the type, and compo may be changed (a picture's path).
QWidget* createControl(TVxLayCompo& compo, QWidget* area, bool search, const TVxLayoutContext& context)
{
    const int rows = context.DropDownCount;
    switch (compo.TypeNo) {
    case 1:
    case 501:
    // Type 101 starts without text, while 1 and 501 show their caption through ShippedTexts.
    case 101: return new QLabel(compo.TypeNo == 101 ? QString() : ShippedTexts::shown(compo.Caption), area);
    case 10:
    case 110:
    case 190:
    case 191: return new QLineEdit(area);
    case 20:
    case 120: return new QPlainTextEdit(area);
    case 30:
    case 31:
    case 130:
    // Types 30 and 130 are editable and 31 and 131 are list-only; all take their items from
    // choiceLines.
    case 131: return makeComboBox(area, compo.TypeNo == 30 || compo.TypeNo == 130, choiceLines(compo, context), rows);
    case 50:
    case 51:
    case 150:
    case 151: {
        auto* box = new TVxTreeComboBox(area);
        box->SetListOnly(compo.TypeNo == 51 || compo.TypeNo == 151);
        box->SetDropDownCount(rows);
        // The choice list is asked once only to see that the field has one; without it the tree
        // stays empty.
        if (context.ChoiceList && context.ChoiceList(compo.FieldName))
            box->SetTreeItems(choiceLines(compo, context));
        return box;
    }
    // Lookup drop-downs: 40 is always editable, 41 only on the search panel, 140 and 141 never.
    case 40: return makeComboBox(area, true, lookupItems(compo, context), rows);
    case 41: return makeComboBox(area, search, lookupItems(compo, context), rows);
    case 140:
    case 141: return makeComboBox(area, false, lookupItems(compo, context), rows);
    case 70:
    case 170: {
        QString text = ShippedTexts::shown(compo.Caption);
        // On the search panel the USERNAME and Favorite check boxes get built-in captions instead
        // of the layout caption.
        if (search && compo.TypeNo == 70 && compo.FieldName == DocColumn::UserName)
            text = ShippedTexts::shown(TVxDBFields::BuiltInCaption(lower("rsdfcUserNameCB")));
        else if (search && compo.TypeNo == 70 && compo.FieldName == DocColumn::Favorite)
            text = ShippedTexts::shown(TVxDBFields::BuiltInCaption(lower("rsdfcFavoriteCB")));
        return new QCheckBox(text, area);
    }
    case 90:
    case 91:
        return new TVxDateTimePicker(
            compo.TypeNo == 90 ? TVxDateTimePicker::Kind::Date : TVxDateTimePicker::Kind::Time, area);
    case 180: {
        // Picture fields are not built on the search panel; elsewhere the label scales its picture
        // to the element's size.
        if (search)
            return nullptr;
        auto* picture = new QLabel(area);
        picture->setProperty(kPictureProperty, true);
        picture->setScaledContents(true);
        return picture;
    }
    case 520: return new TVxBevel(TVxBevel::Shape::Frame, area);
    case 521: return new TVxBevel(TVxBevel::Shape::TopLine, area);
    case 522: return new TVxBevel(TVxBevel::Shape::BottomLine, area);
    case 523: return new TVxBevel(TVxBevel::Shape::LeftLine, area);
    case 524: return new TVxBevel(TVxBevel::Shape::RightLine, area);
    case 540: return new QGroupBox(ShippedTexts::shown(compo.Caption), area);
    case 550: {
        // For type 550 the caption holds the image path; an empty path builds nothing.
        QString path = compo.Caption;
        if (path.isEmpty())
            return nullptr;
        // A path that is not a file is retried as the layouts folder plus the bare file name, the
        // two joined as they stand, e.g. folder "L/" and "/pics/logo.png" try "L/logo.png"; when
        // found, Caption is rewritten so the caller's compo holds the path that loaded.
        if (!QFileInfo(path).isFile()) {
            const QString fallback = context.LayoutsFolder + QFileInfo(path).fileName();
            if (context.LayoutsFolder.isEmpty() || !QFileInfo(fallback).isFile())
                return nullptr;
            path = fallback;
            compo.Caption = fallback;
        }
        QPixmap image(path);
        // An unreadable image builds nothing rather than an empty label.
        if (image.isNull())
            return nullptr;
        auto* picture = new QLabel(area);
        picture->setProperty(kPictureProperty, true);
        picture->setPixmap(image);
        return picture;
    }
    default: return nullptr;
    }
}

} // namespace

TVxLayoutContext ArchiveLayoutContext(TDModul& dm, const TVxDBFields& fields, SqlRecordSet* source)
{
    DocumentRecords& records = dm.Records();
    TVxLayoutContext context;
    context.Fields = &fields;
    context.DocSource = source;
    context.DropDownCount = dm.Settings.Cfg.DropDownCount;
    context.UserList = dm.UserList;
    // ChoiceList captures the module's records by reference, so the returned context must not be
    // used after dm is gone; an index below 0 means the field has no list.
    context.ChoiceList = [&records](const QString& field) -> std::optional<QString> {
        const int index = records.choiceListIndex(field);
        if (index < 0)
            return std::nullopt;
        return records.ChoiceLists[index];
    };
    context.LayoutsFolder = dm.LayoutsFolder();
    return context;
}

QString StoredSearchValuesKey()
{
    return RegistryKeys::kBase + QStringLiteral("Edit.Text\\Main\\SearchFields");
}

QWidget* BuildElement(TVxLayCompo& compo, const QString& key, QWidget* area, const TVxLayoutContext& context,
    const TVxLayoutOptions& options)
{
    // A QPointer, so the catch block deletes the control only while it still exists.
    QPointer<QWidget> control;
    try {
        // Both are decided before creation: createControl needs search, and missing depends only
        // on the context.
        const bool search = onSearchPanel(area);
        const bool missing = fieldIsMissing(compo, context);
        control = createControl(compo, area, search, context);
        if (!control)
            return nullptr;
        // The key becomes the object name, which LayoutElements and FreeLayoutElements match later
        // and findFormControl refuses.
        control->setObjectName(key);
        control->setProperty(kTagProperty, compo.TypeNo);

        const bool isLabel = compo.TypeNo == 1 || compo.TypeNo == 501;
        if (auto* label = qobject_cast<QLabel*>(control.data()))
            label->setAutoFillBackground(!compo.Transparent);
        // A type 550 picture takes its image's own size, ignoring the line's width and height, and
        // is lowered behind all its siblings.
        if (compo.TypeNo == 550) {
            const QSize size = static_cast<QLabel*>(control.data())->pixmap().size();
            control->setGeometry(compo.PosLeft, compo.PosTop, size.width(), size.height());
            control->lower();
        } else if (isLabel && options.LabelAutoSize) {
            control->move(compo.PosLeft, compo.PosTop);
            control->adjustSize();
        } else {
            control->setGeometry(compo.PosLeft, compo.PosTop, compo.Width, compo.Height);
        }

        // A control whose field is missing is still shown, disabled and with a hint naming the
        // field, and gets no binding or search wiring.
        if (missing) {
            control->setEnabled(false);
            setElementHint(control, MissingFieldHint(compo.FieldName));
        } else {
            setElementHint(control, LayoutElementHint(compo, search));
            if (compo.TypeNo >= 101 && compo.TypeNo <= 199) {
                // Only bound types whose table resolves to DocSource get a TVxFieldLink, and
                // Refresh is called at once so the new control shows the current record.
                if (SqlRecordSet* source = sourceFor(compo.TableName, context)) {
                    auto* link = new TVxFieldLink(control, source, compo.FieldName);
                    link->Refresh();
                }
            }
            // The stored value is restored before the handlers are connected, so restoring reports
            // no change to the search panel.
            if (search && compo.TypeNo >= 10 && compo.TypeNo <= 99) {
                if (context.StoredValues)
                    restoreSearchValue(control, compo, *context.StoredValues);
                connectSearchEvents(control, compo, context);
            }
            if (search && compo.FieldName == DocColumn::Project && !qobject_cast<QLabel*>(control.data())
                && context.ProjectFieldControl)
                context.ProjectFieldControl(control);
        }
        // Widgets created under an already visible parent stay hidden until shown.
        control->show();
        return control;
    } catch (...) {
        // An element that cannot be built is left out; the rest of the layout loads.
        delete control.data();
        return nullptr;
    }
}

void SetElementHint(QWidget* element, const QString& hint)
{
    setElementHint(element, hint);
}

void SetElementType(QWidget* element, int typeNo)
{
    element->setProperty(kTagProperty, typeNo);
}

QWidget* FindFormControl(QWidget* form, const QString& name)
{
    return findFormControl(form, name);
}

bool IsTabPage(const QWidget* area)
{
    return isTabPage(area);
}

namespace {
// A label is as wide as its text needs, whatever width the layout gave it (a layout made for the
// German texts cuts longer ones): a label that grows moves what lies just right of it on its row
// as far to the right.
void fitLabelsToTheirText(QWidget* area)
{
    constexpr int kGap = 2;
    for (QLabel* label : area->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Empty, word-wrapping and picture labels keep the size they were given.
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            continue;
        const QRect box = label->geometry();
        const int needed = label->sizeHint().width();
        if (needed <= box.width())
            continue;
        label->resize(needed, box.height());
        // Example: a label at left 10 with width 50 (right edge 59) that needs 80 grows to 80, so
        // right is 92; a control on the same row starting at 62 moves to 92, and one starting at
        // 100 stays.
        const int right = box.left() + needed + kGap;
        // Only direct children of the area are considered, and only those starting between the
        // label's old right edge less the gap and the new bound are moved.
        for (QWidget* other : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect place = other->geometry();
            // Two rows overlap when the other control's top is not below the label's bottom and
            // its bottom is not above the label's top.
            const bool sameRow = place.top() <= box.bottom() && place.bottom() >= box.top();
            if (other != label && sameRow && place.left() >= box.right() - kGap && place.left() < right)
                other->move(right, place.top());
        }
    }
}
} // namespace

void LoadLayoutArea(const IniFile& file, QWidget* area, const TVxLayoutContext& context)
{
    if (!area)
        return;
    // The guard fits labels on every exit after this point, including an exception leaving the
    // loop, so fitting happens once after all elements exist.
    const auto fit = qScopeGuard([area] { fitLabelsToTheirText(area); });
    QWidget* form = area->window();
    const QString section = SectionName(form->objectName(), area->objectName());
    const TVxLayoutOptions options = ReadLayoutOptions(file, section);
    // A context DPI of 0 or less falls back to the area's logical DPI.
    const int screen = context.ScreenPixelsPerInch > 0 ? context.ScreenPixelsPerInch : area->logicalDpiX();
    // The Color key colours only plain panels; tab pages keep their look.
    const bool isPanel = !isTabPage(area);

    for (const QString& key : file.keys(section)) {
        const QString value = file.value(section, key);
        if (key.compare(VxLayout::kColorKey, Qt::CaseInsensitive) == 0) {
            if (isPanel) {
                // An unreadable colour falls back to the application's button colour;
                // autoFillBackground is needed for the Window colour to be painted.
                const QColor colour
                    = ParseLayoutColour(value).value_or(QApplication::palette().color(QPalette::Button));
                QPalette palette = area->palette();
                palette.setColor(QPalette::Window, colour);
                area->setPalette(palette);
                area->setAutoFillBackground(true);
            }
            continue;
        }
        TVxLayCompo compo;
        // These are set before ParseLayoutLine reads the line, so the parser has them.
        compo.ScreenPixelsPerInch = screen;
        compo.DesignedPixelsPerInch = options.DesignedPixelsPerInch;
        compo.MultiLanguage = options.MultiLanguage;
        compo.Fields = context.Fields;
        ParseLayoutLine(value, compo);
        // Keys naming the form's own controls never create elements.
        if (QWidget* fixed = findFormControl(form, key)) {
            // A control of the form itself: only its bounds and transparency come from the line.
            const auto left = wholeNumber(compo.PosLeftText), top = wholeNumber(compo.PosTopText);
            const auto width = wholeNumber(compo.WidthText), height = wholeNumber(compo.HeightText);
            // Bounds are applied only when all four texts are whole numbers, and then the parsed
            // values are used.
            if (left && top && width && height)
                fixed->setGeometry(compo.PosLeft, compo.PosTop, compo.Width, compo.Height);
            if (auto* label = qobject_cast<QLabel*>(fixed))
                label->setAutoFillBackground(!compo.Transparent);
            continue;
        }
        // The result is not needed here; a line that fails is already skipped inside BuildElement.
        BuildElement(compo, key, area, context, options);
    }
}

void LoadLayoutArea(const QString& layoutFile, QWidget* area, const TVxLayoutContext& context)
{
    LoadLayoutArea(VxLayout::ReadLayoutFile(layoutFile), area, context);
}

QList<QWidget*> LayoutElements(QWidget* formOrArea)
{
    QList<QWidget*> elements;
    if (!formOrArea)
        return elements;
    // Matches by name across all descendants, so elements inside group boxes are included, in
    // findChildren order.
    for (QWidget* child : formOrArea->findChildren<QWidget*>())
        if (IsLayoutElementName(child->objectName()))
            elements << child;
    return elements;
}

void FreeLayoutElements(QWidget* formOrArea)
{
    if (!formOrArea)
        return;
    // Guarded pointers, because deleting an element also deletes elements below it; those entries
    // then read null and are not deleted again.
    QList<QPointer<QObject>> doomed;
    for (QObject* child : formOrArea->findChildren<QObject*>())
        if (IsLayoutElementName(child->objectName()))
            doomed << child;
    // No leaving-the-field reports from elements on their way out.
    for (const QPointer<QObject>& element : doomed)
        if (element)
            qDeleteAll(element->findChildren<QObject*>(QStringLiteral("ExitWatcher"), Qt::FindDirectChildrenOnly));
    // Reverse list order together with the null check through the QPointer keeps any element from
    // being deleted twice.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        delete it->data();
}

bool ApplyFormSize(const IniFile& file, QWidget* form, int screenPixelsPerInch)
{
    if (!form)
        return false;
    const int screen = screenPixelsPerInch > 0 ? screenPixelsPerInch : form->logicalDpiX();
    const std::optional<QSize> size = LayoutFormSize(file, form->objectName(), screen);
    if (!size)
        return false;
    // Values of 0 or less keep the form's current width or height; the answer is true whenever the
    // section yields a size, even if nothing changed.
    form->resize(
        size->width() > 0 ? size->width() : form->width(), size->height() > 0 ? size->height() : form->height());
    return true;
}

QString ElementHint(const QWidget* element)
{
    // A null element, or one without the property, gives an empty hint; ElementType likewise gives
    // 0.
    return element ? element->property(kHintProperty).toString() : QString();
}

QString ElementField(const QWidget* element)
{
    return HintField(ElementHint(element));
}

int ElementType(const QWidget* element)
{
    return element ? element->property(kTagProperty).toInt() : 0;
}

void SetChoiceListItems(QWidget* control, const QStringList& lines)
{
    // The tree drop-down is checked first and takes the lines as tree items.
    if (auto* tree = qobject_cast<TVxTreeComboBox*>(control)) {
        tree->SetTreeItems(lines);
        return;
    }
    auto* box = qobject_cast<QComboBox*>(control);
    if (!box)
        return;
    // The current text is kept across the refill, and signals are blocked so clearing and
    // refilling report no change; in a list-only box, text no longer in the list leaves nothing
    // chosen.
    const QString text = box->currentText();
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(lines);
    if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
}

void RefreshBoundControls(QWidget* area)
{
    // Only elements carrying a TVxFieldLink take part; others are left alone.
    for (QWidget* element : LayoutElements(area))
        if (TVxFieldLink* link = TVxFieldLink::Of(element))
            link->Refresh();
}

void CommitBoundControls(QWidget* area)
{
    // Exceptions from Commit are not caught, so the first failing element stops the loop.
    for (QWidget* element : LayoutElements(area))
        if (TVxFieldLink* link = TVxFieldLink::Of(element))
            link->Commit();
}

std::optional<QColor> ParseLayoutColour(const QString& text)
{
    const QString value = text.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    const QPalette palette = QApplication::palette();
    // Names are matched in lower case, so "clRed" and "CLRED" both give pure red.
    static const QHash<QString, QRgb> fixed = {
        {QStringLiteral("clblack"), qRgb(0, 0, 0)},
        {QStringLiteral("clmaroon"), qRgb(128, 0, 0)},
        {QStringLiteral("clgreen"), qRgb(0, 128, 0)},
        {QStringLiteral("clolive"), qRgb(128, 128, 0)},
        {QStringLiteral("clnavy"), qRgb(0, 0, 128)},
        {QStringLiteral("clpurple"), qRgb(128, 0, 128)},
        {QStringLiteral("clteal"), qRgb(0, 128, 128)},
        {QStringLiteral("clgray"), qRgb(128, 128, 128)},
        {QStringLiteral("cldkgray"), qRgb(128, 128, 128)},
        {QStringLiteral("clsilver"), qRgb(192, 192, 192)},
        {QStringLiteral("clltgray"), qRgb(192, 192, 192)},
        {QStringLiteral("clred"), qRgb(255, 0, 0)},
        {QStringLiteral("cllime"), qRgb(0, 255, 0)},
        {QStringLiteral("clyellow"), qRgb(255, 255, 0)},
        {QStringLiteral("clblue"), qRgb(0, 0, 255)},
        {QStringLiteral("clfuchsia"), qRgb(255, 0, 255)},
        {QStringLiteral("claqua"), qRgb(0, 255, 255)},
        {QStringLiteral("clwhite"), qRgb(255, 255, 255)},
        {QStringLiteral("clmoneygreen"), qRgb(192, 220, 192)},
        {QStringLiteral("clskyblue"), qRgb(166, 202, 240)},
        {QStringLiteral("clcream"), qRgb(255, 251, 240)},
        {QStringLiteral("clmedgray"), qRgb(160, 160, 164)},
    };
    // The system colours by name and by their index in the system colour table.
    struct SystemColour
    {
        const char* name;
        int index;
        QPalette::ColorRole role;
    };
    // Each system name maps to a role of the application palette rather than a fixed value, so
    // these colours follow the current palette.
    static const SystemColour system[] = {
        {"clScrollBar", 0, QPalette::Button},
        {"clBackground", 1, QPalette::Window},
        {"clActiveCaption", 2, QPalette::Highlight},
        {"clInactiveCaption", 3, QPalette::Mid},
        {"clMenu", 4, QPalette::Window},
        {"clWindow", 5, QPalette::Base},
        {"clWindowFrame", 6, QPalette::Shadow},
        {"clMenuText", 7, QPalette::WindowText},
        {"clWindowText", 8, QPalette::Text},
        {"clCaptionText", 9, QPalette::HighlightedText},
        {"clHighlight", 13, QPalette::Highlight},
        {"clHighlightText", 14, QPalette::HighlightedText},
        {"clBtnFace", 15, QPalette::Button},
        {"clBtnShadow", 16, QPalette::Dark},
        {"clGrayText", 17, QPalette::PlaceholderText},
        {"clBtnText", 18, QPalette::ButtonText},
        {"clBtnHighlight", 20, QPalette::Light},
        {"cl3DDkShadow", 21, QPalette::Shadow},
        {"cl3DLight", 22, QPalette::Midlight},
        {"clInfoText", 23, QPalette::ToolTipText},
        {"clInfoBk", 24, QPalette::ToolTipBase},
    };
    const QString name = value.toLower();
    // Fixed names are tried before system names, then "#" forms, then numbers.
    if (fixed.contains(name))
        return QColor(fixed.value(name));
    for (const SystemColour& s : system)
        if (name == lower(s.name))
            return palette.color(s.role);
    // "#" text goes to QColor::fromString, so a form it accepts such as "#rrggbb" works, and an
    // invalid one gives nullopt.
    if (value.startsWith(QLatin1Char('#'))) {
        const QColor colour = QColor::fromString(value);
        return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
    }
    bool ok = false;
    qint64 number = 0;
    // "$" and "0x" mark hexadecimal; anything else is read as decimal.
    if (value.startsWith(QLatin1Char('$')))
        number = value.mid(1).toLongLong(&ok, 16);
    else if (value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        number = value.mid(2).toLongLong(&ok, 16);
    else
        number = value.toLongLong(&ok, 10);
    // The range admits values written as negative 32-bit numbers; e.g. -16777201 becomes
    // 0xFF00000F.
    if (!ok || number < INT32_MIN || number > UINT32_MAX)
        return std::nullopt;
    const quint32 bits = quint32(number);
    // A high byte of 0xFF or 0x80 marks a system colour whose table index is the low byte:
    // 0xFF00000F and $8000000F both give index 15, the button colour, and an index not in the
    // table is no colour.
    if ((bits & 0xFF000000u) == 0xFF000000u || (bits & 0xFF000000u) == 0x80000000u) {
        const int index = int(bits & 0xFFu);
        for (const SystemColour& s : system)
            if (s.index == index)
                return palette.color(s.role);
        return std::nullopt;
    }
    // Other values must fit in 24 bits.
    if (bits > 0xFFFFFFu)
        return std::nullopt;
    // The low byte is red: "$000080FF" gives red 255, green 128, blue 0.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

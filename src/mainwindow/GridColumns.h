#pragma once

#include "mainwindow/DocumentGridModel.h"

#include <QCache>
#include <QHeaderView>
#include <QImage>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <memory>

class QMimeData;
class TDModul;
class TDravonelApplicationList;
class TVxDBFields;
struct SqlField;
struct TVxDBField;

inline const QString kInvalidEditStyleMessage = QStringLiteral("Invalide EditStyle in field definition");
// The grid's tooltips while browsing and while editing.
QString GridBrowseHint();
QString GridEditingHint();

// What a column takes from the program besides its field and the field's definition.
struct GridColumnSources
{
    // The lines of a field's choice list in memory; empty when it has none.
    std::function<QStringList(const QString& fieldName)> ChoiceList;
    QStringList UserList; // the values offered for "USERNAME"
    int DropDownCount = 8;
};

// The grid column of a field by its definition's edit style: plain text (0), pick list (1 to 4,
// list only for 2 and 4), check box (5: "T"/"F" for text fields, "Wahr"/"Falsch" for others;
// "USERNAME" stays text), long text (6), date, time and date with time (8, 9, 10, for date
// fields), picture (11), none (7, 12, and above 12, which sets invalidStyle). "APPLNAME" is always
// the document type column. A hidden field has no column; a field without a definition is plain,
// read-only text. The read-only fields of the record rules, pictures and type columns are
// read-only.
GridColumn describeGridColumn(const SqlField& field, const TVxDBField* definition, const GridColumnSources& sources,
    bool* invalidStyle = nullptr);

// The lines of the data module's choice list in memory for a field.
QStringList choiceListLines(TDModul& dm, const QString& fieldName);

// Saves a pending change of the data module's document record set through the record rules. A
// change that is refused is reported (ShowErrorAndLog) and discarded; answers whether the record
// set is browsing afterwards.
bool postDocumentRecord(TDModul& dm);

// Writes one value into a record of the data module's document record set through the record
// rules: the record becomes the current one, is edited, takes the value (a QDateTime for date
// fields, otherwise a text converted by the field's kind) and is saved. A refused value is
// reported and the record's change discarded, so nothing is half saved; the answer is false then.
bool writeDocumentValue(TDModul& dm, int record, const QString& fieldName, const QVariant& value);

// The cells of the document grid: editors by column kind (line or text box, combo box, check box,
// date and time editors) and pictures painted at their own size without selection shading.
class DocumentGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The editor open in the grid, if any.
    QWidget* openEditor() const;
    // Writes the open editor's value and closes it.
    void commitOpenEditor();

private:
    mutable QPointer<QWidget> m_editor;
    // Pictures read before, by their stored bytes' hash, so painting does not read them again.
    mutable QCache<size_t, QImage> m_pictures{32 * 1024 * 1024};
};

// The view of the document grid. With tab navigation on (the editing mode), Tab and Shift+Tab go to
// the next or previous editable cell of the row and on into the next or previous row; an editor
// left with Tab opens on that cell.
class DocumentGridView : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

Q_SIGNALS:
    // Enter or Return on a row while no cell is being edited (the window opens the selected
    // documents, as on a double-click).
    void openRequested(const QModelIndex& current);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The header of the document grid. A click on a column's header asks to sort by it, with Shift
// held to add it to the sorting (sortClicked); every sorted column shows its sort mark. A column
// dragged up or down out of the header is dragged as a column (columnMimeData), for the group
// panel; dragged along the header it moves there as before.
class DocumentGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    static inline const QString kColumnMimeType = QStringLiteral("application/x-doxarel-column");

    explicit DocumentGridHeader(QWidget* parent = nullptr);
    // Becomes the view's header.
    void install(QTreeView& view);

    // What a dragged column carries, and the column it names (-1 for other data).
    static QMimeData* columnMimeData(int column);
    static int columnOf(const QMimeData* data);
    // Runs the drag of a column taken out of the header; a QDrag unless set otherwise.
    std::function<void(QMimeData* data)> startDrag;
    // The mark a column's header shows, as the style draws it for a sorted section.
    QStyleOptionHeader::SortIndicator sortMark(int logicalIndex) const;

Q_SIGNALS:
    void sortClicked(int column, bool addToSorting);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The place of the column in the sorting (0 for the first), or -1.
    int sortPlace(int logicalIndex, Qt::SortOrder* order = nullptr) const;
    void dragColumn(int column);

    int m_pressed = -1; // the section the left button went down on
    QPoint m_pressPosition;
    Qt::KeyboardModifiers m_modifiers;
    bool m_dragging = false;
};

// The columns of the document grid as the field definitions describe them, the document type
// column kept current by the document type list, and the grid's editing mode. Installs its
// delegate on the grid and the record rules as the model's writer.
class GridColumns
{
public:
    GridColumns(QTreeView& grid, DocumentGridModel& model, TDModul& dm, const TVxDBFields& fields,
        TDravonelApplicationList& types);
    ~GridColumns();
    GridColumns(const GridColumns&) = delete;
    GridColumns& operator=(const GridColumns&) = delete;

    // Describes a column per field of the model's record set and hides the fields without one (the
    // other columns keep their shown or hidden state). An
    // edit style above 12 is reported once per definition (until the definitions are read again).
    void BuildGridColumns();
    // Every field shown as plain, read-only text again.
    void ClearGridColumns();
    // The pick-list columns take their choice lists from memory again (after the lists changed).
    void RefreshPickLists();

    // The editing mode: on, cells are edited in place with tab navigation and single cells are
    // selected; off, the open editor's value is saved, a pending change posted, and whole rows are
    // selected again. The grid's hint follows.
    void setEditing(bool on);
    bool isEditing() const;

    DocumentGridDelegate* delegate() const { return m_delegate; }

private:
    class TypeColumn;
    bool writeValue(int record, int column, const QVariant& value);

    QPointer<QTreeView> m_grid;
    QPointer<DocumentGridModel> m_model;
    TDModul& m_dm;
    const TVxDBFields& m_fields;
    QPointer<DocumentGridDelegate> m_delegate;
    std::unique_ptr<TypeColumn> m_typeColumn;
    QSet<QPair<int, int>> m_reportedStyles; // (definition id, edit style) already reported
};

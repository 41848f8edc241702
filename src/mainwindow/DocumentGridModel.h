#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class SqlRecordSet;

// How a grid column shows and edits its field.
enum class GridColumnKind {
    Text, // plain text
    PickList, // text with a drop-down list of values
    CheckBox, // a check indicator for two stored values
    Memo, // a long text, shown on one line
    Date, // a date field shown as its date
    Time, // a date field shown as its time of day
    DateTime, // a date field shown as date and time
    Picture, // an image, never edited
    DocumentType, // the type's icon and caption for the stored key, never edited
    None, // no column: the view hides it
};

// The description of one grid column, made from its field's definition.
struct GridColumn
{
    GridColumnKind kind = GridColumnKind::Text;
    bool readOnly = true;
    QStringList items; // pick lists: the values offered
    bool listOnly = false; // pick lists: only the listed values can be chosen
    int dropDownRows = 8;
    bool multiLine = false; // the value may hold line breaks
    QString checkedValue; // check boxes: the stored texts of both states
    QString uncheckedValue;
};

// The catalogue as the grid shows it: one row per record of the document record set, grouped by
// any number of fields (group rows above their records, in the order of their values) and sorted
// by any number of columns within the groups. Column n is field n of the record set. Grouping and
// sorting read only the grouped and sorted columns of the records; the other values of a record are
// asked of the record set when its row is shown. Values are ordered as the engine orders them: no
// value first, then numbers, then texts in the engine's collation; a document type by its caption.
// Grouped or sorted columns follow their fields by name when the record set's fields change.
class DocumentGridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // ValueRole: the value as stored.
    enum Role { RecordRole = Qt::UserRole + 1, FieldNameRole, GroupLevelRole, ValueRole };
    // Writes a value into the record's field through the record rules; answers false when the
    // value was refused (and reported). Text kinds pass a QString, date kinds a QDateTime.
    using ValueWriter = std::function<bool(int record, int column, const QVariant& value)>;

    explicit DocumentGridModel(QObject* parent = nullptr);

    // Shows every record of the set; null shows nothing. A set that reads on demand shows its first
    // records at once, and the others as the view scrolls to them or as they are read ahead, a
    // block at a time while the program is idle; grouping and sorting read them all first.
    void setRecords(SqlRecordSet* records);
    // Whether every record of the set is a row of the grid (recordCount() is the set's count).
    bool allRecordsShown() const;
    // Reads the records still to come now and shows them.
    void showAllRecords();
    void setCaptions(std::function<QString(const QString& fieldName)> captions) { m_captions = std::move(captions); }
    QString caption(int column) const;

    // --- columns
    // One description per field of the record set, in field order; fields without one are plain
    // read-only text. Kept while the record set has the same fields.
    void setColumns(std::vector<GridColumn> columns);
    const GridColumn& column(int column) const;
    void setColumnItems(int column, const QStringList& items);
    // The document types by key: caption and icon (any decoration a view paints).
    void setDocumentTypes(const QStringList& keys, const QStringList& captions, const QVariantList& icons);

    // --- editing
    // While editing, the cells of data rows whose column is not read-only can be edited; a
    // changed value goes to the writer.
    void setEditing(bool on);
    bool isEditing() const { return m_editing; }
    void setValueWriter(ValueWriter writer) { m_writer = std::move(writer); }
    bool isEditable(const QModelIndex& index) const;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // --- grouping
    // Whether the grid can group by the column: not by the key, nor by long texts or pictures.
    bool canGroupBy(int column) const;
    // Makes the column the last grouping level; answers false when it cannot group by it.
    bool addGroupColumn(int column);
    void removeGroupColumn(int column);
    void endGrouping();
    const QList<int>& groupColumns() const { return m_groupColumns; }
    bool isGrouped() const { return !m_groupColumns.isEmpty(); }

    // --- sorting (within the groups), by the first column, then the second, ...
    // The grid sorts the records itself (reading every record of a set that reads on demand),
    // unless the record set's rows come in that order already: a set that reads on demand in the
    // order orderTerms() gives for the sorted columns shows its first rows at once.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void setSortColumns(const QList<QPair<int, Qt::SortOrder>>& columns);
    const QList<QPair<int, Qt::SortOrder>>& sortColumns() const { return m_sortColumns; }
    void clearSorting() { setSortColumns({}); }
    // The ORDER BY terms that order the record set's rows as the grid sorts them by the columns.
    QString orderTerms(const QList<QPair<int, Qt::SortOrder>>& columns) const;
    // Whether the rows come sorted from the record set (see above).
    bool isSortedByRecords() const { return m_sortedByRecords; }

    // --- the order of relevance of a full-text search
    // While no column is sorted, the records whose DOCID is among the keys come in the keys' order
    // (within their groups), the others after them as read; empty: none. The next reshow applies it.
    void setRelevance(std::vector<qint64> keys) { m_relevance = std::move(keys); }
    bool isRankedByRelevance() const { return !m_relevance.empty() && m_sortColumns.isEmpty(); }

    // The record (row of the record set) shown at the index, or -1 for a group row.
    int recordOf(const QModelIndex& index) const;
    QModelIndex indexOfRecord(int record, int column = 0) const;
    int recordCount() const { return m_recordCount; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Document rows can be dragged; what is dragged names their record numbers. Dropping copies
    // values, so the grid never removes rows after a drag.
    static inline const QString kRecordsMimeType = QStringLiteral("application/x-doxarel-records");
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override { return {kRecordsMimeType}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    // The record numbers of dragged data, in the order they were dragged.
    static QList<int> RecordsOf(const QMimeData* data);
    // The horizontal alignment of a column's cells, kept by field name (left unless set), and as
    // the text of the grid layout ("NAME=R,DOCNO=C").
    Qt::Alignment columnAlignment(int column) const;
    void setColumnAlignment(int column, Qt::Alignment alignment);
    QString alignmentsText() const;
    void setAlignmentsText(const QString& text);

    // The text a record holds in a column, as stored.
    QString cellText(int record, int column) const;
    // The text as the user reads it: the stored text, with the mark of a note in FILENAME in the
    // program's language.
    QString shownText(int record, int column) const;

Q_SIGNALS:
    // Every record of the set is shown now (after records were still to come).
    void allRecordsCounted();

private:
    // A group row, or the invisible root (m_groups[0]). Records are not nodes: the rows of a group of
    // the last level (of the root without grouping) are a range of m_order.
    struct Group
    {
        int parent = 0;
        int rowInParent = 0;
        int level = -1; // the grouping level; -1 for the root
        int record = -1; // the record that stands for the value: the one read first
        QString text; // the value's text
        int count = 0; // records below
        std::vector<int> children; // the groups of the next level
        int first = 0; // the positions of its records in m_order, when it holds records
        int end = 0;
    };
    // Record rows carry their position in m_order with this bit; group rows their group's number.
    static constexpr quintptr kRecordRow = quintptr(1) << (sizeof(quintptr) * 8 - 1);

    // Shows the records of the set again, as grouped and sorted now.
    void reshow();
    void rebuild();
    // Whether the grid orders the records itself (not the record set).
    bool sortsOnClient() const { return (!m_sortColumns.isEmpty() && !m_sortedByRecords) || isRankedByRelevance(); }
    // The place of each record in the order of relevance.
    std::vector<int> relevanceRanks() const;
    // The value a record sorts and groups by: a document type's caption, else the value itself.
    QVariant orderValue(int column, const QVariant& value) const;
    void showRecordsRead(); // appends the records read since
    void readAhead();
    QString groupText(int column, const QVariant& value) const;
    bool holdsRecords(const Group& group) const { return group.level + 1 == int(m_groupColumns.size()); }
    int groupOfPosition(int position) const;
    QVariant displayValue(int record, int column) const;
    QVariant editValue(int record, int column) const;
    bool isChecked(int record, int column) const;
    void allChanged();

    SqlRecordSet* m_records = nullptr;
    QHash<QString, Qt::Alignment> m_alignments; // upper-case field name: alignment
    int m_recordCount = 0;
    std::function<QString(const QString&)> m_captions;
    std::vector<GridColumn> m_columns;
    QStringList m_columnFields; // the field names the descriptions were made for
    // The position of a document type in the lists below, by its key without regard to case (as
    // the engine compares texts); -1 for an unknown key.
    int typeAt(const QVariant& key) const;
    QHash<QString, int> m_typeIndex; // case-folded document type key → position in the lists below
    QStringList m_typeCaptions;
    QVariantList m_typeIcons;
    bool m_editing = false;
    ValueWriter m_writer;
    QList<int> m_groupColumns;
    QList<QPair<int, Qt::SortOrder>> m_sortColumns;
    bool m_sortedByRecords = false;
    std::vector<qint64> m_relevance;
    QStringList m_shownFields; // the fields of the set shown, which grouped and sorted columns name
    int m_fileNameColumn = -1; // the column of FILENAME
    std::vector<Group> m_groups;
    std::vector<int> m_order; // the records in the order shown
    std::vector<int> m_positionOfRecord;
    std::vector<int> m_recordGroups; // the groups that hold records, in the order shown
    QTimer m_readAhead;
};

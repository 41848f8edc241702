#pragma once

#include "export/GridExport.h"

#include <QList>
#include <QString>

#include <functional>

class DocumentGridModel;
class SqlRecordSet;
class TVxDBFields;

namespace GridExport {
// The grid as the window shows it over the record set: the columns given (the visible ones, in their order on the
// screen), the rows in the model's order with its group rows. A text is the one the grid shows,
// except that long texts keep their line breaks and check boxes give their stored value; picture
// columns stay empty.
class GridModelTable : public TableSource
{
public:
    GridModelTable(const DocumentGridModel& model, const SqlRecordSet& records, QList<int> columns);
    QList<Column> columns() override;
    void rows(TableWriter& writer) override;

private:
    const DocumentGridModel& m_model;
    const SqlRecordSet& m_records;
    QList<int> m_columns;
};

// The records of a record set from its current position on (it may read forward only), with the
// columns the grid gives the document table by its field definitions: the fields that are
// visible and shown as a column, in table order, under their captions. Document types are shown
// by their captions, dates and the mark of a note's FILENAME as the grid shows them.
class RecordSetTable : public TableSource
{
public:
    using TypeCaption = std::function<QString(const QString& key)>;
    RecordSetTable(SqlRecordSet& records, const TVxDBFields& definitions, TypeCaption typeCaption);
    QList<Column> columns() override;
    void rows(TableWriter& writer) override;

private:
    enum class Show { Text, FileName, Type, Date, Time, Empty };
    QByteArray typeCaption(const QVariant& key) const;
    SqlRecordSet& m_records;
    TypeCaption m_typeCaption;
    QByteArray m_storedMark; // a note's FILENAME, stored and shown
    QByteArray m_shownMark;
    QList<int> m_fields;
    QList<Show> m_show;
    QList<Column> m_columns;
};
} // namespace GridExport

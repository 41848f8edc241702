#pragma once

#include "archive/FileHashes.h"

#include "archive/DocumentColumns.h"
#include "archive/RecordServices.h"
#include "archive/ReservedWords.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DbError;
class DocumentQuery;
class SqlConnection;
struct SqlField;
class SqlRecordSet;
class TDModul;

// The rules that run whenever a catalogue entry is inserted, edited, saved or deleted, the named
// counters of IDENTNO, the stored notes, the choice lists in memory and the small record services.
class DocumentRecords
{
public:
    explicit DocumentRecords(TDModul& dataModule);
    ~DocumentRecords();

    // --- services from the rest of the program (optional)
    FieldRules* fieldRules = nullptr;
    IndexUpdates* indexUpdates = nullptr;
    DocumentFiles* documentFiles = nullptr;
    RecordViews* views = nullptr;
    // Set by the note editor while its note is changed; saving the note then hands its words to
    // the index anew. A change of the current document clears it.
    bool NoteTextChanged = false;
    // Set while records from a file made elsewhere are added: a document file is made for them
    // only inside the document folder (see DocumentFiles::ensureFile).
    bool NewFilesOnlyInDocumentFolder = false;
    // The content fingerprint of the file the next new record points to, when its caller took it
    // already: stored with the record once it is saved (while the file still has that stamp), so
    // that the index need not read the file again for it. Cleared by that save; the caller clears
    // it when the save fails.
    std::optional<FileFingerprint> NewFileFingerprint;
    // The runner used to include a record in the current result; the data module's own by default.
    void setQueryRunner(DocumentQuery* runner) { m_runner = runner; }
    // How a failed counter attempt waits; 150 ms by default. Tests and doxarel-cli may change it.
    std::function<void(int milliseconds)> wait;

    // --- record set hooks, installed on the data module's document record set
    void AdoQueryDocAfterInsert(SqlRecordSet& records);
    void AdoQueryDocBeforeEdit(SqlRecordSet& records);
    void AdoQueryDocBeforePost(SqlRecordSet& records);
    void AdoQueryDocBeforeDelete(SqlRecordSet& records);
    void AdoQueryDocAfterDelete(SqlRecordSet& records);
    bool AdoQueryDocPostError(SqlRecordSet& records, const DbError& error); // true: try again
    void DataSourceDocDataChange(SqlRecordSet& records, const SqlField* field = nullptr);
    void AdoQueryBlobsBeforePost(SqlRecordSet& blobs);
    void AdoQueryBlobsAfterPost(SqlRecordSet& blobs);
    void AdoTableTmpBeforeOpen();
    void AdoTableTmpBeforePost(SqlRecordSet& scratch);

    // --- record services
    qint64 CurrentDocId() const;
    QString CurrentFileName() const;
    bool LocateDocument(qint64 key);
    bool LocateOrInclude(qint64 key);
    bool HasWhereClause() const;
    QStringList SqlWithDocument(qint64 key) const;
    QStringList SqlWithDocuments(const QList<qint64>& keys) const;
    static bool PostOrCancel(SqlRecordSet& records, int mode); // 1 save, 2 discard
    // Appends a record with the name=value pairs and answers its key.
    qint64 AddDocumentToTable(const QList<QPair<QString, QString>>& values);
    void SetDatesFromFile(const QString& path);
    // A text the program derives for a field (a name from a file name, "Kopie von …") cut to the
    // field's declared width; other fields take it as it is.
    static QString FitToField(const SqlRecordSet& records, const QString& fieldName, const QString& text);
    // Assigns such a text, cut to the width, to the record being edited or inserted.
    static void SetDerivedText(SqlRecordSet& records, const QString& fieldName, const QString& text);
    void LoadFieldDefaults(SqlRecordSet& records, const QString& file, const QString& section);
    qint64 lastNewKey() const { return m_lastNewKey; }
    const QMap<QString, QString>& capturedOldValues() const { return m_oldValues; }

    // --- counters
    qint64 NewId(const QString& counter);
    bool SetCounter(const QString& counter, qint64 value);
    qint64 MaxPlusOne(const QString& table, const QString& field);
    static qint64 MaxValue(SqlConnection& connection, const QString& table, const QString& field);
    void RepairCounters(SqlConnection& connection);

    // --- stored notes: the record set and field holding the note text of a key, or none
    struct NoteText
    {
        SqlRecordSet* records = nullptr;
        QString field;
        explicit operator bool() const { return records != nullptr; }
    };
    NoteText NoteField(qint64 key);
    // Stores the text of a note (RTF or plain text) for the document `key`, in the catalogue or in its own
    // table, and hands its words to the index as an edit in the note window does.
    void StoreNoteText(qint64 key, const QString& text);

    // --- choice lists
    void LoadItemList(QString& buffer, const QString& fieldName);
    void SaveItemList(const QString& buffer, const QString& fieldName);
    void SaveAllItemLists();
    bool AddItemToChoiseList(const QString& fieldName, const QString& value, bool store);
    // The in-memory lists: field names and, at the same positions, one text buffer each.
    QStringList ChoiceListNames;
    QStringList ChoiceLists;
    int choiceListIndex(const QString& fieldName) const;
    // Empties the lists in memory and loads, for every visible field of the document record set
    // whose edit style has a choice list (TVxEditStyle::HasChoiceList), except USERNAME, its list from ITEMLISTS.
    void FillChoiceLists();
    static QString ParentPath(const QString& value);
    void LoadUsers();

    // --- field name classes
    bool IsSystemField(const QString& name) const;
    static bool IsReadOnlyField(const QString& name);
    static bool IsDefaultable(const QString& name);
    bool IsReservedName(const QString& name, bool withExtraWords);
    static bool IsValidFieldName(const QString& name);
    // Text, memo and wide text fields wider than the minimum word length, and NOTES.
    bool IsIndexableField(const SqlField& field) const;

private:
    qint64 takeCounter(
        SqlConnection& connection, const QString& counter, std::optional<qint64> newValue, int questionAfter);
    // Waits after a failed attempt to take the write lock; asks after questionAfter failures.
    bool retryBusy(const QString& counter, const DbError& error, int failures, int questionAfter);
    // SetDatesFromFile, answering whether a regular file is at the path.
    bool datesFromFile(const QString& path);
    // Stores NewFileFingerprint for the record just inserted.
    void storeNewFileFingerprint(SqlRecordSet& records);

    // The lines of a list in memory, read again only when its buffer changed.
    struct ParsedList
    {
        bool valid = false;
        QString source; // the text the lines were read from
        QStringList lines;
        QSet<QString> exact; // the lines as they are
        QSet<QString> folded; // case-folded lines
    };
    ParsedList& parsedList(int index);
    // AddItemToChoiseList for the list at that position.
    bool addToChoiceList(int index, const QString& value, bool store);

    TDModul& m_dm;
    DocumentQuery* m_runner = nullptr;
    std::vector<ParsedList> m_parsed;
    std::unique_ptr<DocumentQuery> m_ownRunner;
    QMap<QString, QString> m_oldValues;
    bool m_oldValuesCaptured = false;
    qint64 m_lastNewKey = 0;
    qint64 m_deletedKey = 0;
    QString m_lockCounter = DocColumn::DocId;
    int m_questionAfter = 20;
    QHash<QString, qint64> m_counterLeftAt; // where this instance last left each counter
    int m_askedAt = 0;
    std::function<void(SqlRecordSet&)> m_pendingIndex;
    bool m_pendingNoteIndex = false; // a note being saved in DOCBLOBS hands its words on afterwards
    QString m_createdFile; // the document file the current save made
    bool m_inserting = false; // the current save is that of a new record
    QString m_statedFile; // the file of the document AddDocumentToTable adds, just found a regular file
    TVxReservedWords m_reservedWords;
    bool m_reservedWordsRead = false;
};

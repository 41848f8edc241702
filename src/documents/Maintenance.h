#pragma once

#include "archive/FileHashes.h"
#include "documents/ExchangeFiles.h"
#include "documents/ShellIntegration.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DocumentQuery;
class ProgressSink;
class SqlRecordSet;
class TDModul;
class TDravonelApplicationList;

// The steps of the maintenance, as its dialog offers them.
struct MaintenanceSteps
{
    bool integrity = true; // the counters behind their tables are repaired
    bool compress = false; // the archive file is compacted
    bool ftiUpdate = false; // the index of document files changed since their indexing is refreshed
};

// What the window does around the maintenance. Without it the document query shows all documents
// by itself, and nothing else happens around the compaction.
class MaintenanceViews
{
public:
    virtual ~MaintenanceViews() = default;
    // Before the index of changed files is refreshed.
    virtual void showAllDocuments() = 0;
    // The archive's connection and the document record set close for the compaction, and are open
    // again afterwards (unless the archive could not be opened again).
    virtual void archiveClosing() { }
    virtual void archiveReopened() { }
};

// What a path change does with the document files of the records it changes; the positions of the
// path dialog's list.
enum class DocumentFileTransfer { None = 0, Copy = 1, Move = 2 };

// The counts of a path change.
struct PathChangeCounts
{
    int visited = 0;
    int changed = 0;
    int copied = 0; // files copied or moved
    int notCopied = 0; // files that could not be copied or moved, or did not exist
    bool operator==(const PathChangeCounts&) const = default;
};

// What a link check found.
struct LinkCheckResult
{
    int checked = 0;
    QList<qint64> invalid; // keys of the records whose document file does not exist
    int renamed = 0; // files renamed because their names held invalid characters
    bool queried = false; // the document query now lists the invalid ones
};

// What a search for moved document files did, document by document.
struct RelinkResult
{
    struct Document
    {
        qint64 key = 0;
        QString oldFile; // the name the document kept
        QString newFile; // the file it points to now (re-linked ones)
        QStringList candidates; // the files found for it (undecided ones)
        bool byNameOnly = false; // the candidates share only its file name (it has no fingerprint)
    };
    int checked = 0; // records of the result looked at
    QList<Document> relinked;
    // Several candidates, or candidates by name only, that nobody chose among: nothing re-linked.
    QList<Document> undecided;
    QList<Document> missing; // nothing found
    QStringList failures; // the folders that could not be searched, each with its reason
};

// How a search for moved files settles a document whose candidate is not certain (several of them,
// or a match by name only): the window asks, doxarel-cli lists them and re-links nothing.
enum class RelinkChoice { Ask, List };

// The archive care: the maintenance steps (counters, compaction, the index of changed files), the
// change of the document files' folders, the link check, the exchange files (export and import of
// records) and the sample and test documents. They run on the data module's document record set
// through the record rules; the window shows the progress window or its dialogs as the progress
// sink, doxarel-cli runs them without one or with its own.
class TArchiveMaintenance
{
public:
    TArchiveMaintenance(TDModul& dataModule, DocumentQuery& query, TDravonelApplicationList& applications);

    // --- maintenance
    // The options' captions, also the first part of the status line of their step.
    static QString IntegrityCaption(); // "Daten-&Integrität sicherstellen"
    static QString CompressCaption(); // "Archiv &komprimieren"
    static QString FtiUpdateCaption(); // "&Volltextindex aktualisieren"
    // Runs the chosen steps on the open archive. The progress's text is the status line (the
    // step's caption + "...", "Fertig" at the end, also after a failure); its maximum is 10 for the
    // counters, 20 for the compaction and the record count for the index. A pending edit is saved
    // first; when it cannot be, nothing runs. A failed step is reported and ends the run; answers
    // whether every step succeeded.
    bool RunMaintenance(const MaintenanceSteps& steps, ProgressSink* progress, MaintenanceViews* views = nullptr);
    // Refreshes the index of the changed document files of the catalogue; the step is called after
    // each record and answers whether to go on. The program core installs the index's.
    std::function<void(SqlRecordSet& catalogue, const std::function<bool()>& step)> RefreshChangedDocuments;

    // --- folders of the document files
    // The warnings about the two paths, each line beginning with "- "; the captions name the inputs.
    static QStringList PathChangeWarnings(
        const QString& oldPath, const QString& newPath, const QString& oldCaption, const QString& newCaption);
    // Gives every record of the current result whose file name begins with the old path (letter
    // case counts) the new path in its place, after asking (Yes, No, Cancel, All). The file is
    // copied or moved first; the record takes the new name only when that succeeded (or there was
    // no file). The progress shows "n von m". Refused, with its message, while the index thread
    // works or another program has the archive open: answers nothing then.
    std::optional<PathChangeCounts> ChangeDocumentPaths(const QString& oldPath, const QString& newPath,
        DocumentFileTransfer transfer, ProgressSink* progress = nullptr);
    // "Änderung der Verzeichnisse abgeschlossen. …" with the counts.
    static QString PathChangeSummary(const PathChangeCounts& counts);

    // --- links
    // Checks the document files of the current result and offers the invalid links as the
    // document query's result: CheckDocumentFiles, then OfferInvalidLinks.
    LinkCheckResult CheckLinks(ProgressSink* progress = nullptr);
    // A file or e-mail document whose file does not exist is an invalid link; an existing file
    // whose name holds invalid characters may be renamed (after asking; Cancel ends the check).
    LinkCheckResult CheckDocumentFiles(ProgressSink* progress = nullptr);
    // Tells how many records were checked; with invalid links, the document query lists them after
    // an OK.
    void OfferInvalidLinks(LinkCheckResult& result);

    // --- moved files
    // Looks for the missing files of the file and e-mail documents of the current result among the
    // files under the folders and the document folder: by size, then by content. A document with
    // exactly one candidate of the same content is re-linked (FILENAME through the record rules,
    // its fingerprint kept); the others are settled as choice says. Files another document points to
    // are no candidates. A folder that cannot be searched is listed and the search goes on.
    RelinkResult RelinkMissingFiles(const QStringList& folders, RelinkChoice choice, ProgressSink* progress = nullptr);
    // What a search re-linked and what is still missing, for a message.
    static QString RelinkSummary(const RelinkResult& result);
    // For the current record when its file is missing: searches the tree around its old folder,
    // offers what it finds (a question, or a choice among several) and re-links the one accepted.
    // Answers the file the document points to now; nothing when none was found or accepted.
    std::optional<QString> OfferMovedFile();

    // Where the long steps report; optional. Its cancel flag ends the import and the test documents.
    ProgressSink* Progress = nullptr;
    // Set when the last import could not read its file or ended at a record it could not save.
    bool Failed = false;
    // Set when the last import was not done because its question was answered No.
    bool Declined = false;

    // Saves all records of the current result, all fields, as XML (the rowset form) or in our
    // binary form. An existing file is first copied to its backup (".~ext") and removed.
    // Raises DxError when the file cannot be written (an existing one stays in its backup).
    void ExportRecords(const QString& file, bool asXml);
    // Appends the records of an exchange file after asking; answers the new keys. A file that
    // cannot be read is reported and nothing is imported; a record that cannot be saved ends the
    // import with its message and the number of records imported before it.
    QList<qint64> ImportRecords(const QString& file);
    // Appends the sample documents of "Examples/Import.xml" in the program folder.
    QList<qint64> InsertSampleDocuments();
    // Appends count generated test documents of all types in turn, after asking.
    QList<qint64> InsertTestDocuments(int count);

    // The web address of the test documents.
    static QString TestWebAddress() { return ProductHomePage; }
    // The owner of the sample documents.
    static QString SampleOwner() { return QStringLiteral("Zurizevivava Wendrich"); }

private:
    enum class Source { Exchange, Samples };
    bool compactOpenArchive(ProgressSink* progress, int firstPosition, MaintenanceViews* views);
    // Stores the file name in the current record, or nothing when it cannot be saved (reported).
    bool storeFileName(const QString& fileName);
    // The candidate the user accepts for the document (asked even for one when askForOne).
    std::optional<QString> chooseCandidate(const RelinkResult::Document& document, bool askForOne);
    // Re-links the current record to the found file; answers whether it was stored.
    // The log line is added to log when one is given (written with the others of a batch), else
    // written at once.
    bool relinkCurrent(
        const QString& file, const std::optional<FileFingerprint>& fingerprint, QStringList* log = nullptr);
    QList<qint64> importRows(const ExchangeFiles::Table& table, Source source);
    void storeNoteOfRow(const ExchangeFiles::Table& table, const std::vector<QVariant>& row, qint64 key);
    // Reads an exchange file; a file that cannot be read is reported and answers nothing.
    std::optional<ExchangeFiles::Table> readImportFile(const QString& file);
    bool ensureDocumentQuery();
    void step(int position, int maximum);
    bool cancelled() const;

    TDModul& m_dm;
    DocumentQuery& m_query;
    TDravonelApplicationList& m_applications;
};

#pragma once

#include "archive/FileHashes.h"
#include "import/MailMessage.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ProgramCore;
class ProgressSink;
class TDModul;

// How files are imported.
struct TImportOptions
{
    // Folders are walked with their sub-folders (hidden files and folders left out); otherwise a
    // folder is reported and skipped.
    bool recursive = true;
    // Each file's sub-folder path below the folder given becomes its project levels below the
    // preset project.
    bool projectFromFolders = false;
    // A file the archive already points to, or whose content it holds under another name or path,
    // is added again instead of being reported and skipped.
    bool allowDuplicates = false;
    // Afterwards the current search is extended by the new documents and the last one is located
    // (the window); doxarel-cli leaves the catalogue query alone.
    bool showNewDocuments = true;
    // In the transaction that writes an entry the archive is asked again whether it points to the
    // file or holds its content (a digest is read only for a file of a size the archive has), and
    // the file must still be as it was when it was looked at: so the files of one import are
    // compared with each other too, a file changed meanwhile is reported (and can be taken up
    // again) instead of being filed with what it held before, and of two programs filing the same
    // file only one takes it (the archive's write lock decides). For watched folders.
    bool recheckInTransaction = false;
    // A plain file (not a link or shortcut) is copied into the document folder under its automatic
    // name and removed from where it was once its entry is saved for good; a message file is
    // removed once its message is saved. Implies recheckInTransaction; the file's fingerprint is
    // taken when it is looked at and stored with the entry, and the copy is filed only when the
    // file did not change meanwhile.
    bool moveIntoDocumentFolder = false;
    // The file of each new entry is kept in the archive once the entry is saved, the entry pointing
    // to its content instead of the file (the file itself stays where it is). Archives that keep
    // their files do so whatever this says.
    bool keepFiles = false;
};

// A file skipped as already in the archive: the archive points to it, or holds its content in
// another document.
struct TDuplicateFile
{
    QString file; // as the entry would point to it
    QString path; // as it was given to the import
    qint64 holder = 0; // the document with the same content; 0 when the archive points to the file
    QString holderName; // that document's NAME
    QString holderNumber; // and its DOCNO
    bool operator==(const TDuplicateFile&) const = default;
};

struct TImportResult
{
    QList<qint64> keys; // the new documents whose entries were saved (committed), in order
    int failed = 0; // items reported and not imported
    int duplicates = 0; // files reported and skipped as already in the archive
    QStringList duplicateFiles; // those files, in order
    QList<TDuplicateFile> skipped; // the same with the documents that hold their content
    // The paths (as given) of the items that were reported and not imported, with the message; an
    // item not come to because the archive took no more is among them.
    QHash<QString, QString> failedFiles;
    // The paths (as given) of the files whose entry was saved for good, with its key (an mbox
    // file, which gives many, is not among them).
    QHash<QString, qint64> keyOfFile;
    bool cancelled = false;
};

// A web address as a browser gives it when a link is dragged: the page's title and its address.
struct TWebAddress
{
    QString title;
    QString address;
};

// What an import of some paths would take, counted before it starts.
struct TImportCount
{
    int files = 0; // the files found (folders walked as the options say)
    int known = 0; // of them, the files the archive points to or holds already (counted without allowDuplicates)
    int toImport() const { return files - known; }
};

// Catalogue entries made from files, shortcuts, links and mail messages that were dropped, pasted or named
// on the command line. A file's entry points to the file where it lies (a shortcut's to its target);
// a mail message given as data, and each message of an mbox file, is saved as a document file in
// the document folder under its automatic name. Every entry goes through the record rules. An item
// that cannot be imported is reported with a message naming it (the data module's error box and
// log) and the import goes on with the next one; nothing of it stays in the archive or the document
// folder.
//
// Files are looked at and read before the transaction that writes their entries, so that the
// archive's write lock is never held while a file is read. Entries are written in transactions of
// many entries; they count as imported once their transaction is committed. When the archive takes
// no more (a full disk, a lost connection to the server) the open transaction's entries are given
// up with the files made for them, named in one message with the archive and the cause, and the
// import ends there.
class TDropImport
{
public:
    explicit TDropImport(ProgramCore& core);

    // Shows the progress of more than five files: title "importiere Dateien", the number of items as
    // maximum, then for each item its 1-based number as position and its path as text; cancelled()
    // stops before the next item (the entries made stay).
    ProgressSink* Progress = nullptr;

    // Files already in the archive are not reported one by one: one message at the end lists them.
    TImportResult ImportFiles(const QStringList& paths, const TPresets& presets, const TImportOptions& options = {});
    // Web addresses (links dragged from a browser) become web address documents as the address of an
    // Internet shortcut does: with the presets, under their titles, and an address the archive
    // already points to is skipped and named at the end unless the options allow duplicates.
    TImportResult ImportWebAddresses(
        const QList<TWebAddress>& addresses, const TPresets& presets, const TImportOptions& options = {});
    // Counts the files that ImportFiles would take, and those of them already in the archive, without
    // reporting anything.
    TImportCount CountFiles(const QStringList& paths, const TImportOptions& options);
    // The message about the files skipped as already in the archive: the first ones by name (a
    // file whose content is in another document with that document's name and number), then how
    // many more there are; empty when there were none.
    static QString DuplicatesMessage(const QList<TDuplicateFile>& files);
    // The line naming one such file in a list.
    static QString DuplicateLine(const TDuplicateFile& file);
    // The first line of that message: "die Datei …" for one, "n Dateien …" (or web addresses) for several.
    static QString duplicatesHeading(const QList<TDuplicateFile>& files);

    // A raw message (as mail programs drop it): parsed, saved by the save format setting and
    // added as an e-mail document. Answers the new key; nothing when it was reported.
    std::optional<qint64> ImportMessage(const QByteArray& raw, const TPresets& presets, const QString& mailProgram);

    // Adds the e-mail document of a parsed message with its document file ("[automatisch]" and the
    // save format's extension, then the contents written into the file the record rules made).
    // Raises DxError when the record cannot be saved or the file not written; the record and its
    // file are then removed again.
    qint64 SaveMessageDocument(const TMailProperties& message, const TPresets& presets, const QByteArray& raw);

    // Reports a problem; the data module's error box and log unless replaced.
    std::function<void(const QString& text)> Report;
    // Reports the files skipped as already in the archive, once at the end of an import;
    // ReportDuplicateFiles unless replaced.
    std::function<void(const QList<TDuplicateFile>& files)> ReportDuplicates;
    // The log names every file, an information box the first ones (DuplicatesMessage).
    void ReportDuplicateFiles(const QList<TDuplicateFile>& files);
    // Called with the keys of the new documents each time their entries have been saved for good,
    // in order.
    std::function<void(const QList<qint64>& keys)> Saved;

    // A document whose file this program added just before (its fingerprint may not be stored
    // yet): the files of the import are compared with it too, its digest read when one has its size.
    void KnowContent(const FileHashes::Row& row);

    // For tests: called with an item's path after it was looked at, before its entry is written
    // (for the first item of a transaction, before that transaction begins).
    static std::function<void(const QString& path)> beforeWriting;

private:
    struct Item
    {
        QString path; // a web address's address
        QString projectLevels; // below the preset project, "\"-separated
        bool absoluteAndClean = false; // the path is already its own absolute path (one from the walk)
        bool webAddress = false; // a web address given as such, not a file
        QString title; // a web address's title
    };
    // Imports the items: each looked at, then written in the transactions of the import.
    TImportResult importItems(
        const QList<Item>& items, const TPresets& presets, const TImportOptions& options, TImportResult result);
    // The heading of the message about the entries skipped as already in the archive.
    // The items of the paths; a folder that is not walked is reported unless result is null.
    QList<Item> collectItems(const QStringList& paths, const TImportOptions& options, TImportResult* result);
    // The file an entry of the item would point to: its own absolute path, a link's target.
    static QString plainTarget(const Item& item);
    // A folder by its device and inode, so that a folder reached again through a link is left out.
    using FolderIdentity = QPair<quint64, quint64>;
    // Appends the files below the folder: hidden files and folders left out, links followed.
    void walkFolder(const QString& folder, const QString& levels, bool projectFromFolders,
        QSet<FolderIdentity>& visited, QList<Item>& items);
    // An item looked at, with its file read, before the transaction that writes its entry.
    struct PreparedItem
    {
        enum class Kind { Entry, Mbox, Message, Failed, Duplicate };
        Kind kind = Kind::Failed;
        QString path; // as given
        QString text; // the message of a failed item or a duplicate, given in the item's turn
        QString target; // the file or address the entry points to
        QString typeKey; // the extension (".pdf"), "url" for an address
        bool webAddress = false;
        bool givenAddress = false; // a web address given as such (path is the address)
        TPresets values;
        QByteArray raw; // a message file's contents
        std::optional<FileStamp> stamp; // the file's when it was looked at (recheckInTransaction)
        std::optional<FileFingerprint> fingerprint; // taken when moving into the document folder
        std::optional<FileHashes::Row> holder; // a duplicate's document of the same content
    };
    PreparedItem prepareItem(const Item& item, const TPresets& presets, const TImportOptions& options);
    PreparedItem prepareWebAddress(const Item& item, const TPresets& presets, const TImportOptions& options);
    class Batch;
    // Writes the entries of the items in the batch's transactions, committing as it goes; answers
    // why the archive took no more, with left set to the number of items not come to.
    std::optional<QString> writeItems(const QList<PreparedItem>& items, const TImportOptions& options,
        TImportResult& result, Batch& batch, int& left);
    // The entry of one item; nothing when it was reported or skipped.
    std::optional<qint64> writeEntry(const PreparedItem& item, const TImportOptions& options, TImportResult& result);
    // Reads the messages in parts, each written in a transaction of its own after it was read.
    std::optional<QString> importMbox(
        const QString& path, const TPresets& presets, TImportResult& result, Batch& batch);
    // Commits the batch's transaction when one is open (or gives it up when the archive ended it);
    // answers the cause when its entries were given up.
    std::optional<QString> commitBatch(Batch& batch, TImportResult& result);
    qint64 addDocument(TPresets values);
    void report(const QString& text);
    // The documents the archive points to, by file name, read once per import.
    std::optional<qint64> knownDocument(const QString& fileName);
    void rememberDocument(const QString& fileName, qint64 key);
    // The documents added since the known files were read join them.
    void takeNewDocuments();
    // The document that holds the file's content under another name or path (as the fingerprints
    // were when the import began, and the entries of this import).
    std::optional<FileHashes::Row> knownContent(const QString& fileName);
    std::optional<FileHashes::Row> knownContent(const QString& fileName, const FileFingerprint& fingerprint);
    // The fingerprint of a file to be moved; nothing, with the message, when the file cannot be
    // read whole or changed while it was read.
    static std::optional<FileFingerprint> takeFingerprint(const QString& path, QString& problem);
    // The archive as the open transaction sees it: a document that points to the file, or one that
    // holds its content under another name (the fingerprint's when given, else the file's, read
    // only when the archive has a file of its size).
    std::optional<TDuplicateFile> filedMeanwhile(
        const QString& path, const QString& target, const std::optional<FileFingerprint>& fingerprint);
    TDuplicateFile duplicateOf(const QString& path, const QString& file, const std::optional<FileHashes::Row>& holder);
    // The item is reported and counted as not imported.
    void fail(TImportResult& result, const QString& path, const QString& text);
    // The entry of a plain file moved into the document folder: the file is copied under its
    // automatic name, the copy checked against the fingerprint; the source is noted for removal
    // once the entry is saved for good.
    qint64 addMovedDocument(const PreparedItem& item, TPresets values);
    // Stores the fingerprint of the new document's file (in the open transaction) and lets later
    // files of the import be compared with it.
    void keepFingerprint(qint64 key, const QString& file, const FileFingerprint& fingerprint);
    // Keeps the files of the saved entries in the archive; a file that cannot be kept is reported
    // and its entry goes on pointing to it.
    void keepFiles(const QList<qint64>& keys, TImportResult& result);

    ProgramCore& m_core;
    TDModul& m_dm;
    QHash<QString, qint64> m_knownFiles;
    bool m_knownFilesRead = false;
    qint64 m_knownUpTo = 0; // the greatest key when the known files were read
    std::optional<FileHashes::SameContent> m_knownContents; // read with the first file looked at
    QStringList m_madeFiles; // the document files written for the entries of the current item
    QStringList m_movedSources; // the files of the current item to remove once its entries are saved
    bool m_recheck = false; // the options of the running import
    bool m_moveIntoDocumentFolder = false;
    bool m_keepFiles = false;
    QStringList m_givenUp; // the lines naming the entries given up with a transaction
    // Set when an entry of the open transaction could not be taken back: the transaction is given up.
    std::optional<QString> m_spoilt;
};

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Dialogs;
class Shell;
class SqlRecordSet;
class TDModul;

// Deletes catalogue entries of the document record set, optionally with their files, which go to
// the desktop's trash. The files go first, then the records, each through the record rules.
// - A record and its file go together: a record whose file could not be moved to the trash stays
//   in the archive, and so does a record whose file the user keeps when each file is confirmed.
// - A file that a record not being deleted still names stays where it is.
// - Cancelled while the files are moved, no record is deleted.
// What stayed against the request is named in the report, which the window shows at the end.
class TDocumentDeletion
{
public:
    struct Options
    {
        bool withFiles = false;
        bool confirmEach = false; // each file is confirmed through the dialogs first
    };
    // What a window shows meanwhile; every part may be left empty.
    struct Progress
    {
        std::function<void(const QString& file)> file; // before a file is moved
        std::function<bool()> step; // after each file and each record; false: the user cancelled
        std::function<void()> recordsStarting; // the files are done; the records cannot be cancelled
    };
    struct SharedFile
    {
        QString file;
        qint64 otherKey = 0; // a record that still names the file
    };
    struct Result
    {
        bool cancelled = false;
        int deleted = 0;
        QList<qint64> kept; // records that stayed
        QStringList trashed; // files moved to the trash
        QStringList failed; // files that could not be moved to the trash; their records stayed
        QList<SharedFile> shared; // files left because other records name them
        QStringList errors; // records that could not be deleted, with the reason
        // Names what stayed against the request; "" when everything went as asked.
        QString Report() const;
    };

    TDocumentDeletion(TDModul& dataModule, Shell& shell, Dialogs& dialogs);

    // The records of the keys, in their order.
    Result Run(const QList<qint64>& keys, const Options& options, const Progress& progress = {});

    // The file that goes to the trash with the current record: FILENAME when it names an existing
    // file (notes and web addresses have none), else "".
    static QString DocumentFile(const SqlRecordSet& records);

private:
    // A record outside the keys that names the same file; 0 when there is none.
    qint64 otherRecordNaming(const QString& file, const QList<qint64>& keys) const;

    TDModul& m_dm;
    Shell& m_shell;
    Dialogs& m_dialogs;
};

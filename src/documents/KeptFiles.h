#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class ProgressSink;
class SqlConnection;

// The work with document files kept in the archive (see DocumentStore) that the window, the
// maintenance commands and doxarel-cli share: writing them out by project, checking one out into
// the user's cache folder and in again, and moving the files of an archive in or out.
namespace KeptFiles {

// What happened to one document of a run over many.
struct Outcome
{
    qint64 key = 0;
    QString from; // the file or the kept name
    QString to; // the file written, or the kept name
    QString failure; // empty when it went well
};

// Writes every kept file to folder, each below its project's sub-folders under its own name (a name
// taken in this run gets a number). Nothing is written over: a file already there with the same
// content counts as written, another one keeps its place and the kept file gets a number.
std::vector<Outcome> exportAll(SqlConnection& connection, const QString& folder, ProgressSink* progress = nullptr);

// Keeps the files of every document that points to an existing file in the archive (the files
// themselves stay where they are) and switches the archive to keep new files. Each document in its
// own transaction; one that fails is named and the others go on.
std::vector<Outcome> moveAllIn(SqlConnection& connection, const QString& user, ProgressSink* progress = nullptr);
// Writes every kept file out as exportAll does and points its document to it; the archive stops
// keeping new files.
std::vector<Outcome> moveAllOut(SqlConnection& connection, const QString& folder, ProgressSink* progress = nullptr);

// The folder the archive's files are checked out to: below the user's cache folder, one per archive.
QString checkOutFolder(const QString& archive);

// A kept file checked out.
struct CheckOut
{
    qint64 key = 0;
    QString path; // the file in the cache folder, under its own name
    QByteArray digest; // the content it was checked out with
};
// Writes the document's kept file into the folder (a sub-folder of its own, under the file's own
// name) unless the copy there still has the content it was checked out with, or was edited and not
// yet checked in (it is left for the check-in then). Raises IoError or DbError.
CheckOut checkOut(SqlConnection& connection, qint64 key, const QString& folder);
// The document's check-out in the folder, when there is one.
std::optional<CheckOut> checkedOut(const QString& folder, qint64 key);

// The file of a document as a program may read it (to send or copy it): a kept one checked out
// (empty when it cannot be), any other as named.
QString fileToRead(SqlConnection& connection, qint64 key, const QString& fileName);

// What a check-in did.
struct CheckInResult
{
    enum class Kind { Stored, Unchanged, Refused };
    Kind kind = Kind::Unchanged;
    QString lastUser; // for Refused: who stored the content since the check-out
    QString copy; // for Refused: where the edited file was saved
};
// Checks the edited file of the check-out in (see DocumentStore::checkIn). Refused: the edited file
// is saved beside it as "name (Kopie von user).ext" (with a number when taken), and the check-out
// then holds the archive's content again. Raises IoError or DbError.
CheckInResult checkIn(SqlConnection& connection, const CheckOut& checkOut, const QString& user);

// The message of a refused check-in, naming who stored first and where the copy is.
QString refusedText(const QString& name, const CheckInResult& result);
// The file name of the copy of a refused check-in.
QString copyName(const QString& path, const QString& user);
} // namespace KeptFiles

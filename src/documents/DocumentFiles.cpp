// The file helpers and file operations of the documents.
#include "documents/Document.h"
#include "documents/FileProperties.h"
#include "platform/FileOperations.h"
#include "platform/Paths.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Gives the helpers of this file a tr() under the "Document" translation context, so their texts
// are translated together with those of the document class.
struct DocumentFilesTr
{
    Q_DECLARE_TR_FUNCTIONS(Document)
};

// Reports the progress of one operation under its own title.
class TitledProgress : public ProgressSink
{
public:
    // Sets the target's title at once. Each call is passed on only when a target is given.
    TitledProgress(ProgressSink* target, QString title)
        : m_target(target)
        , m_title(std::move(title))
    {
        if (m_target)
            m_target->setTitle(m_title);
    }
    // Whatever title the wrapped operation sets, the target keeps the title of this operation.
    void setTitle(const QString&) override
    {
        if (m_target)
            m_target->setTitle(m_title);
    }
    void setMaximum(int maximum) override
    {
        if (m_target)
            m_target->setMaximum(maximum);
    }
    void setPosition(int position) override
    {
        if (m_target)
            m_target->setPosition(position);
    }
    void setText(const QString& text) override
    {
        if (m_target)
            m_target->setText(text);
    }
    // Without a target nothing can cancel, so the answer is false.
    bool cancelled() override { return m_target && m_target->cancelled(); }

private:
    ProgressSink* m_target;
    QString m_title;
};

// A dangling symbolic link counts as existing. exists() follows the link and would answer false
// for it.
bool pathExists(const QString& path)
{
    // The link itself is looked at first: one look at a name that is not taken tells both.
    const QFileInfo info(path);
    return info.isSymLink() || info.exists();
}

// The offset of the file name part (after the last "/" or "\").
qsizetype nameStart(const QString& path)
{
    // Both separators count; with neither, each lastIndexOf gives -1 and the start is 0. Example:
    // "a\b/c.txt" has "/" at 3 and "\" at 1, so the name starts at 4.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

// Shows nothing after success or a cancel. Otherwise it shows the error, with the detail on its
// own line when there is one.
void showFailure(Dialogs& dialogs, const FileOperations::Result& result)
{
    if (result.ok || result.cancelled)
        return;
    QString text = result.error;
    if (!result.detail.isEmpty())
        text += QLatin1Char('\n') + result.detail;
    dialogs.error(text);
}

QString replaceQuestion(const QString& target)
{
    return DocumentFilesTr::tr("Die Datei \"%1\" ist bereits vorhanden.\nMöchten Sie sie ersetzen?").arg(target);
}

// Asks about replacing an existing target of a single operation: true to go on (overwrite set
// when it is to be replaced), false to stop.
bool confirmReplace(const QString& source, const QString& target, bool confirm, Dialogs& dialogs, bool& overwrite)
{
    // Reset first, so that every early return leaves the operation without permission to
    // overwrite.
    overwrite = false;
    // There is no question when the target is free, when confirmation is off, or when source and
    // target are the same file.
    if (!pathExists(target) || !confirm || SameFileName(source, target))
        return true; // without confirmation FileOperations refuses to replace and says so
    // Any answer other than Yes stops the operation before a file is touched.
    if (dialogs.message(Dialogs::Kind::Confirmation, replaceQuestion(target), Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return false;
    overwrite = true;
    return true;
}

// The transfers of a list operation into a folder, after asking about each existing target.
// nullopt when the user cancelled.
std::optional<FileOperations::Transfers> transfersInto(
    const QStringList& sources, const QString& folder, Dialogs& dialogs, bool& overwrite)
{
    overwrite = false;
    bool replaceAll = false;
    FileOperations::Transfers transfers;
    for (const QString& source : sources) {
        // Each source lands in the folder under its own file name.
        const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
        // It asks only about a taken target that is not the source itself, and it stops asking
        // once "Yes to all" was given.
        if (pathExists(target) && !SameFileName(source, target) && !replaceAll) {
            const Dialogs::Button answer = dialogs.message(Dialogs::Kind::Confirmation, replaceQuestion(target),
                Dialogs::Yes | Dialogs::YesToAll | Dialogs::No | Dialogs::Cancel);
            if (answer == Dialogs::Cancel)
                return std::nullopt;
            // No skips just this file; the other files still go.
            if (answer == Dialogs::No)
                continue;
            replaceAll = answer == Dialogs::YesToAll;
            // One overwrite option covers the whole list. This works because files answered with
            // No are left out of the transfers, so every remaining taken target was agreed to.
            overwrite = true;
        }
        transfers.append({source, target});
    }
    return transfers;
}

bool makeFolder(const QString& folder, Dialogs& dialogs)
{
    // mkpath also succeeds when the folder is already there.
    if (QDir().mkpath(folder))
        return true;
    dialogs.error(DocumentFilesTr::tr("Der Ordner \"%1\" konnte nicht angelegt werden.").arg(folder));
    return false;
}
} // namespace

// --- names --------------------------------------------------------------------------------

QString ProjectFolders(const QString& project)
{
    // Turns a project name into a relative folder path with a trailing slash. Backslashes become
    // slashes and doubled slashes collapse through CleanFileName, then blank, "." and ".." levels
    // are dropped. Example: "A\..\B//C" becomes "A/../B/C" and then "A/B/C/". An empty name gives
    // "".
    const QString cleaned = CleanFileName(project, false);
    QString path;
    path.reserve(cleaned.size() + 1);
    for (const QStringView level : QStringView(cleaned).split(u'/', Qt::SkipEmptyParts)) {
        if (level.trimmed().isEmpty() || level == u"." || level == u"..")
            continue;
        path.append(level).append(QLatin1Char('/'));
    }
    return path;
}

QString CleanFileName(const QString& text, bool namePart)
{
    // These characters go in both modes, without being counted.
    const auto removedAlways = [](char16_t c) {
        switch (c) {
        case u'[':
        case u']':
        case u'?':
        case u';':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
        case u'*':
        case u'=': return true;
        default: return false;
        }
    };
    // One pass writing into a buffer of the text's length: a new document's name goes through here.
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    qsizetype kept = 0; // of a name part, the characters counted for its 255
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (removedAlways(u))
            continue;
        if (namePart) {
            // In a name part, slashes and control characters are dropped uncounted. The 256th
            // counted character ends the text, so at most 255 characters are counted. Backslash,
            // dot and colon are counted but not written, so "a.b" becomes "ab".
            if (u == u'/' || u < 0x20 || u == 0x7F)
                continue;
            if (kept++ == 255)
                break;
            if (u == u'\\' || u == u'.' || u == u':')
                continue;
        }
        *out++ = namePart || u != u'\\' ? u : u'/';
    }
    // Cuts the buffer down to the characters actually written.
    result.truncate(out - reinterpret_cast<const char16_t*>(result.constData()));
    if (namePart)
        return result;
    // A leading "//" marks a network path. Collapsing leaves a single slash, so one is put back.
    // Example: "\\srv\\x" becomes "//srv//x", then "/srv/x", then "//srv/x".
    const bool network = result.startsWith(QLatin1String("//"));
    while (result.contains(QLatin1String("//")))
        result.replace(QLatin1String("//"), QLatin1String("/"));
    if (network)
        result.prepend(QLatin1Char('/'));
    return result;
}

// Returns the extension with its dot, but only when the last dot lies in the file name part.
// "dir.d/file" gives "". A leading dot counts, so ".bashrc" gives ".bashrc".
QString ExtractFileExt(const QString& path)
{
    const qsizetype start = nameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot >= start ? path.mid(dot) : QString();
}

// Same rule as ExtractFileExt. With an empty extension it yields the stem that the numbering
// functions build on.
QString ChangeFileExt(const QString& path, const QString& extension)
{
    const qsizetype start = nameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot >= start ? path.left(dot) : path) + extension;
}

// Puts 1, 2, ... before the extension until a name is free: with "a.txt" taken and "a1.txt" free,
// the result is "a1.txt". It only looks and creates nothing, unlike CreateUniqueEmptyFile. The
// loop has no upper bound.
QString MakeUniqueFileName(const QString& path)
{
    if (!pathExists(path))
        return path;
    const QString extension = ExtractFileExt(path);
    const QString stem = ChangeFileExt(path, QString());
    for (int number = 1;; ++number) {
        const QString candidate = stem + QString::number(number) + extension;
        if (!pathExists(candidate))
            return candidate;
    }
}

// Refuses a blank path, any control character or any of "*<>?|, a last component that is empty,
// "." or "..", or holds a backslash or colon, and a doubled slash anywhere but at the start. So
// "//server/x" passes, and "a/" fails.
bool IsValidFileName(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || QStringLiteral("\"*<>?|").contains(c))
            return false;
    }
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return false;
    return path.indexOf(QLatin1String("//"), 1) < 0;
}

bool SameFileName(const QString& a, const QString& b)
{
    // Two empty strings are equal text and answer true; a single empty one answers false.
    if (a == b)
        return true;
    const auto clean = [](const QString& path) -> QString {
        return WithoutTrailingSlash(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    };
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Checks run from cheap to costly: equal text, then equal cleaned absolute paths, then the
    // same device and inode. stat follows links, so a link and its target match. A stat failure,
    // such as a missing file, answers false.
    if (clean(a) == clean(b))
        return true;
    struct stat sa
    {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The filter alternates description and mask separated by "|"; index picks a pair. mid(2) drops
// the first two characters of the mask, and only the first of several ";" masks is kept. Example:
// "Text|*.txt;*.log", index 0, gives ".txt". An index past the end gives "".
QString FilterExtension(const QString& filter, int index)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QString mask = parts.value(index * 2 + 1).mid(2);
    const qsizetype cut = mask.indexOf(QLatin1Char(';'));
    return cut >= 0 ? mask.left(cut) : mask;
}

QList<Dialogs::FileFilter> FileFilterList(const QString& filter)
{
    QList<Dialogs::FileFilter> filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Pairs are read in order; an odd last part is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append({parts[i], parts[i + 1]});
    return filters;
}

QString QuotedArgument(const QString& text)
{
    // Wraps the text in quotes and turns each inner quote into three. Example: a"b becomes
    // "a"""b".
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"\"")) + QLatin1Char('"');
}

// --- single files -------------------------------------------------------------------------

bool BackupFile(const QString& path, Dialogs& dialogs)
{
    // When no regular file is there, there is nothing to back up, and that counts as success. The
    // backup replaces the extension's dot with ".~": "notes.txt" gives "notes.~txt", and "notes"
    // gives "notes.~". An older backup is overwritten.
    if (!QFileInfo(path).isFile())
        return true;
    const QString backup = ChangeFileExt(path, QStringLiteral(".~") + ExtractFileExt(path).mid(1));
    FileOperations::Options options;
    options.overwrite = true;
    const FileOperations::Result result = FileOperations::copyFiles({{path, backup}}, nullptr, options);
    showFailure(dialogs, result);
    return result.ok;
}

QString CopyAsCopy(const QString& path, Dialogs* dialogs)
{
    // "notes.txt" becomes "notes_Copy.txt", or "notes_Copy1.txt" when that name is taken. On
    // failure the result is "", and a null dialogs keeps the failure silent.
    const QString target
        = MakeUniqueFileName(ChangeFileExt(path, QString()) + QStringLiteral("_Copy") + ExtractFileExt(path));
    const FileOperations::Result result = FileOperations::copyFiles({{path, target}});
    if (!result.ok) {
        if (dialogs)
            showFailure(*dialogs, result);
        return {};
    }
    return target;
}

bool CreateEmptyFile(const QString& path, Dialogs& dialogs)
{
    // Made only when the name is free (also of a dangling link); a name taken is no error.
    QFile file(path);
    // NewOnly fails on a taken name. pathExists tells that case apart from a real error; a taken
    // name returns false without a message, and only a real error is shown.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (pathExists(path))
            return false;
        dialogs.error(DocumentFilesTr::tr("Die Datei \"%1\" konnte nicht angelegt werden.").arg(path)
            + QLatin1Char('\n') + file.errorString());
        return false;
    }
    file.close();
    return true;
}

namespace {
// Makes an empty file under a name that must be free; answers 0 or the errno of the failure.
// mknod makes it without opening it (one call instead of open and close); where the file system or
// a security policy does not let files be made that way, an exclusive open does. Either refuses a
// name that is taken, a dangling link included.
int createNewEmptyFile(const QByteArray& path)
{
    if (::mknod(path.constData(), S_IFREG | 0666, 0) == 0)
        return 0;
    const int error = errno;
    // Only errors saying that files may not be made this way fall through to open. EEXIST, ENOENT
    // and all other errors are answered as they are.
    if (error != EPERM && error != EACCES && error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return error;
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return errno;
    ::close(descriptor);
    return 0;
}
} // namespace

// Tries the path itself, then stem1, stem2 and so on, each with the extension. The name is claimed
// by creating the file exclusively, so the answer is a file that this call made.
QString CreateUniqueEmptyFile(const QString& path, Dialogs& dialogs)
{
    const QString extension = ExtractFileExt(path);
    const QString stem = ChangeFileExt(path, QString());
    bool folderMade = false;
    for (int number = 0;;) {
        const QString candidate = number == 0 ? path : stem + QString::number(number) + extension;
        // Creating the file exclusively answers at once whether the name is free and whether the
        // folder is there: one call instead of a look at each.
        const int error = createNewEmptyFile(QFile::encodeName(candidate));
        if (error == 0)
            return candidate;
        if (error == EEXIST) {
            ++number;
            continue;
        }
        // A missing folder is made once. A second ENOENT is reported instead of retried, so a
        // folder that cannot be made ends the loop.
        if (error == ENOENT && !folderMade) {
            folderMade = true;
            if (QDir().mkpath(QFileInfo(candidate).absolutePath()))
                continue;
        }
        dialogs.error(DocumentFilesTr::tr("Die Datei \"%1\" konnte nicht angelegt werden.").arg(candidate)
            + QLatin1Char('\n') + qt_error_string(error));
        return {};
    }
}

bool CopyFileDirect(const QString& source, const QString& target, bool overwrite, bool report, Dialogs* dialogs)
{
    FileOperations::Options options;
    options.overwrite = overwrite;
    const FileOperations::Result result = FileOperations::copyFiles({{source, target}}, nullptr, options);
    // The failure is shown only when report is set and dialogs is given.
    if (!result.ok && report && dialogs)
        showFailure(*dialogs, result);
    return result.ok;
}

bool ShowFileProperties(const QString& path, Dialogs& dialogs)
{
    // An empty path or a name that is not there is reported here. A dangling link still goes to
    // the properties window.
    if (path.isEmpty() || !pathExists(path)) {
        dialogs.error(DocumentFilesTr::tr("Die Datei \"%1\" wurde nicht gefunden.").arg(path));
        return false;
    }
    return FileProperties::show(path);
}

// --- operations with progress -------------------------------------------------------------

bool CopyDocFile(const QString& source, const QString& target, bool confirm, Dialogs& dialogs, ProgressSink* progress)
{
    bool overwrite = false;
    // Declining the replacement returns false before anything is copied.
    if (!confirmReplace(source, target, confirm, dialogs, overwrite))
        return false;
    TitledProgress titled(progress, DocumentFilesTr::tr("Dokumentdatei kopieren"));
    FileOperations::Options options;
    options.overwrite = overwrite;
    const FileOperations::Result result
        = FileOperations::copyFiles({{source, target}}, progress ? &titled : nullptr, options);
    showFailure(dialogs, result);
    return result.ok;
}

bool MoveDocFile(const QString& source, const QString& target, bool confirm, Dialogs& dialogs, ProgressSink* progress)
{
    bool overwrite = false;
    if (!confirmReplace(source, target, confirm, dialogs, overwrite))
        return false;
    TitledProgress titled(progress, DocumentFilesTr::tr("Dokumentdatei verschieben"));
    // Within one folder and without replacing, a rename does the move. Otherwise moveFiles does
    // it, after the target folder is made when it differs.
    const bool sameFolder = QFileInfo(source).absolutePath() == QFileInfo(target).absolutePath();
    FileOperations::Result result;
    if (sameFolder && !overwrite) {
        result = FileOperations::renameFile(source, QFileInfo(target).fileName());
    } else {
        if (!sameFolder && !makeFolder(QFileInfo(target).absolutePath(), dialogs))
            return false;
        FileOperations::Options options;
        options.overwrite = overwrite;
        result = FileOperations::moveFiles({{source, target}}, progress ? &titled : nullptr, options);
    }
    showFailure(dialogs, result);
    // Success also needs the target to exist afterwards.
    return result.ok && pathExists(target);
}

namespace {
using Transferring
    = FileOperations::Result (*)(const FileOperations::Transfers&, ProgressSink*, const FileOperations::Options&);

// Copies or moves files into a folder, asking before an existing file there is replaced.
bool transferInto(const QStringList& sources, const QString& targetFolder, Dialogs& dialogs, ProgressSink* progress,
    Transferring operation, const QString& title)
{
    // The folder is made before the questions, so the look at each target happens inside an
    // existing folder.
    if (!makeFolder(targetFolder, dialogs))
        return false;
    bool overwrite = false;
    const auto transfers = transfersInto(sources, targetFolder, dialogs, overwrite);
    if (!transfers)
        return false;
    TitledProgress titled(progress, title);
    FileOperations::Options options;
    options.overwrite = overwrite;
    const FileOperations::Result result = operation(*transfers, progress ? &titled : nullptr, options);
    showFailure(dialogs, result);
    return result.ok;
}
} // namespace

bool CopyDocFiles(const QStringList& sources, const QString& targetFolder, Dialogs& dialogs, ProgressSink* progress)
{
    return transferInto(sources, targetFolder, dialogs, progress, &FileOperations::copyFiles,
        DocumentFilesTr::tr("Dokumentdateien kopieren"));
}

bool MoveDocFiles(const QStringList& sources, const QString& targetFolder, Dialogs& dialogs, ProgressSink* progress)
{
    return transferInto(sources, targetFolder, dialogs, progress, &FileOperations::moveFiles,
        DocumentFilesTr::tr("Dokumentdateien verschieben"));
}

RecycleResult RecycleFilesQuietly(
    const QStringList& files, bool confirm, Dialogs& dialogs, Shell& shell, ProgressSink* progress)
{
    RecycleResult result;
    // An empty list asks nothing and returns the default result.
    if (files.isEmpty())
        return result;
    if (confirm) {
        const QString question = files.size() == 1
            ? DocumentFilesTr::tr("Möchten Sie \"%1\" wirklich in den Papierkorb verschieben?").arg(files.first())
            : DocumentFilesTr::tr("Möchten Sie diese %1 Dateien wirklich in den Papierkorb verschieben?")
                  .arg(files.size());
        if (dialogs.message(Dialogs::Kind::Confirmation, question, Dialogs::Yes | Dialogs::No) != Dialogs::Yes) {
            // When the user declines, nothing is moved.
            result.declined = true;
            return result;
        }
    }
    TitledProgress titled(progress, DocumentFilesTr::tr("Dateien löschen"));
    if (progress) {
        titled.setMaximum(int(files.size()));
        titled.setPosition(0);
    }
    int done = 0;
    for (const QString& file : files) {
        // Cancel is checked before each file. Files already moved stay in the trash, and the rest
        // are left where they are.
        if (progress && titled.cancelled()) {
            result.cancelled = true;
            return result;
        }
        if (progress)
            titled.setText(QFileInfo(file).fileName());
        // One call per file, so each failure is known by name and the remaining files still go.
        if (!shell.moveToTrash({file}))
            result.failed.append(file);
        if (progress)
            titled.setPosition(++done);
    }
    return result;
}

bool RecycleFiles(const QStringList& files, bool confirm, Dialogs& dialogs, Shell& shell, ProgressSink* progress)
{
    const RecycleResult result = RecycleFilesQuietly(files, confirm, dialogs, shell, progress);
    // All failed files go into one message, their names joined by quote, comma, quote.
    if (!result.failed.isEmpty())
        dialogs.error(DocumentFilesTr::tr("Die Datei \"%1\" konnte nicht in den Papierkorb verschoben werden.")
                          .arg(result.failed.join(QStringLiteral("\", \""))));
    return result.ok();
}

// --- the file-properties window -----------------------------------------------------------

namespace FileProperties {
namespace {
Handler& handler()
{
    // A function-local static, so the handler exists from its first use on.
    static Handler h;
    return h;
}
} // namespace

void setHandler(Handler h)
{
    handler() = std::move(h);
}

bool hasHandler()
{
    return bool(handler());
}

bool show(const QString& path)
{
    // Answers false when there is no handler or the path is empty; otherwise it answers what the
    // handler returns.
    return handler() && !path.isEmpty() && handler()(path);
}
} // namespace FileProperties

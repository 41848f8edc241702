#pragma once

#include "platform/FileStamps.h"
#include "platform/Shell.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMimeType>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

// What the desktop knows about file types and programs, read from the freedesktop databases: the
// MIME database (through QMimeDatabase and its per-type XML files), the desktop entries of the
// installed programs with the default applications of mimeapps.list, the icon themes and the
// user's Templates folder. Everything here is read-only. What is read is kept by the cache of
// DesktopCache.h, which the functions here use; the classes are snapshots that callers take from it.
namespace DesktopDatabase {

// The language of the program's own texts, German.
inline const QString kSourceLanguage = QStringLiteral("de");
// The language of the program's texts now, that of its locale (QLocale()): descriptions and names
// are taken in it when the desktop has them. German where no locale is set.
QString programLanguage();

// The description of a MIME type in the language ("de", "de_AT"), else its default description.
// It is kept per type and language until the type's XML file changes.
QString mimeComment(const QMimeType& type, const QString& language = programLanguage());

// The MIME type that a file name with this extension (".pdf") has by its name alone; an invalid
// type when the database has no glob for it.
QMimeType mimeTypeForExtension(const QString& extension);
// Its name; empty when there is none. Kept per extension until the MIME database's files change.
QString mimeTypeNameForExtension(const QString& extension);

// The extensions ("*.pdf" globs, as ".pdf") that the database knows, each once, sorted.
QStringList knownExtensions();

// The words of a desktop entry's Exec value, with its quoting and escapes removed.
QStringList splitExec(const QString& exec);
// Words joined into a command line that ProcessRunner::splitCommand reads back into the same words.
QString joinCommand(const QStringList& words);

struct DesktopAction
{
    QString id; // "new-window"
    QString name;
    QString exec;
};

struct DesktopEntry
{
    QString id; // "org.gnome.TextEditor.desktop"
    QString path;
    QString type; // "Application", "Link", ...
    QString name; // in the program's language when the entry has it
    QString comment;
    QString exec;
    QString tryExec;
    QString icon;
    QString url; // of a Link entry
    QStringList mimeTypes;
    bool hidden = false;
    bool noDisplay = false;
    bool terminal = false; // the program runs in a terminal
    QList<DesktopAction> actions;

    bool isValid() const { return !type.isEmpty(); }
    // The program of the Exec line: its full path when it is found on the PATH, else as written.
    QString program() const;
    // The rest of the Exec line (field codes such as %f kept).
    QString parameters() const;
};

// Reads a desktop entry file; an entry without a [Desktop Entry] group or Type is invalid.
DesktopEntry readDesktopEntry(const QString& path, const QString& language = programLanguage());

// The installed programs as the desktop sees them at construction: the desktop entries of the
// applications folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS) and the associations of the
// mimeapps.list files. currentApplications() (DesktopCache.h) gives the one kept for the run.
class Applications
{
public:
    Applications();

    // Whether a folder or file read at construction (or a folder of PATH, where TryExec programs
    // are looked for) has changed since.
    bool changed() const { return m_stamps.changed(); }

    // The program that opens files of the type: the default of mimeapps.list, else the first
    // associated program, else the same for the type's parents (text/x-csrc: text/plain).
    const DesktopEntry* defaultFor(const QString& mimeType) const;
    // Every program associated with the type or one of its parents, the default first; programs that
    // run in a terminal come after all others, so that one is the default only when there is no other.
    QList<const DesktopEntry*> allFor(const QString& mimeType) const;
    const DesktopEntry* byId(const QString& id) const;
    // The entry whose Exec program is this program (full path or name).
    const DesktopEntry* byProgram(const QString& program) const;

private:
    bool usable(const DesktopEntry& entry) const;
    QStringList associated(const QString& mimeType) const; // desktop IDs, default first
    void readMimeApps(const QString& path);

    std::map<QString, DesktopEntry> m_entries; // by desktop ID
    QStringList m_order; // the IDs in the order the folders were read
    QSet<QString> m_usable; // the IDs of the entries that can be run
    QHash<QString, QStringList> m_byType; // lower-case MIME type -> IDs listing it, in m_order's order
    FileStamps m_stamps;
    QHash<QString, QStringList> m_defaults; // mime type -> IDs
    QHash<QString, QStringList> m_added;
    QHash<QString, QStringList> m_removed;
};

// Icons of the icon themes (freedesktop icon theme rules) and icon files. The themes' folders
// are read when an icon is first looked for; what was found and loaded is kept. Safe to use from
// several threads; currentIcons() (DesktopCache.h) gives the one kept for the run.
class Icons
{
public:
    // Themes are searched in this order, each with the themes it inherits from; "hicolor" and
    // the usual fallback themes come last. Empty: the theme of the running desktop, if known.
    explicit Icons(QStringList themes = {});

    // Whether a folder or file read so far has changed since.
    bool changed() const;

    // The file of a theme icon of about that size ("application-pdf"), or of an image in the
    // pixmaps folder; empty when no theme has it.
    QString findIcon(const QString& name, int size) const;
    // An image of exactly size × size from an icon file (the index chooses the image of a file
    // holding several) or a theme icon name; a null image when there is none.
    QImage load(const QString& fileOrName, int index, int size) const;

    // The image of a file, scaled into size × size (centred, aspect kept); null when unreadable.
    static QImage loadFile(const QString& file, int index, int size);

private:
    struct Directory
    {
        QString path; // relative to the theme folder
        int size = 0;
        int minSize = 0;
        int maxSize = 0;
        int threshold = 2;
        enum Type { Fixed, Scalable, Threshold } type = Threshold;
    };
    struct Theme
    {
        QStringList folders; // the theme's folders in every icons base folder
        std::vector<Directory> directories;
        QStringList inherits;
    };
    // The private functions are called with m_mutex held.
    const Theme* theme(const QString& name) const;
    QString findInTheme(const QString& themeName, const QString& icon, int size, QStringList& visited) const;
    QString findIconLocked(const QString& name, int size) const;

    bool folderHas(const QString& folder, const QString& file) const; // listed once per folder

    QStringList m_themes;
    QStringList m_baseFolders;
    mutable QMutex m_mutex;
    mutable FileStamps m_stamps;
    mutable QHash<QString, QSet<QString>> m_listings;
    mutable std::map<QString, std::unique_ptr<Theme>> m_cache;
    mutable QHash<QString, QString> m_found; // "name/size" -> file
    mutable QHash<QString, QImage> m_images; // "index/size/file or name" -> image
};

// The program that opens the file, by its type as its name and contents tell (defaultFor); nullopt
// when there is none. The type's description is given back for messages.
std::optional<ShellProgram> programForFile(const QString& file, QString& typeDescription);

// The user's new-file templates: the files of the XDG Templates folder with the extension, the
// first by name; empty when there is none. (The folder's listing is kept until it changes.)
QString templateFor(const QString& extension);

} // namespace DesktopDatabase

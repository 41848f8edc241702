/*
 * Reads the desktop's shared data that the program uses: the program entries with their
 * mimeapps.list associations, the icon theme folders, the MIME type comments and extensions, and
 * the Templates folder. Small helpers parse the key file format and Exec command lines.
 * Applications is built in one pass over all application folders and answers lookups by id, MIME
 * type or program. Icons resolves names to files through themes and the themes they inherit from,
 * caching listings, found paths and images under its own mutex. Every file or folder that is read
 * is added to FileStamps, so DesktopCache can drop the object or text built from it when something
 * changes.
 */
#include "documents/DesktopDatabase.h"

#include "documents/DesktopCache.h"
#include "platform/IniFile.h"
#include "platform/SpecialFolders.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>

namespace DesktopDatabase {
namespace {
// An unreadable file gives empty text, which readGroups turns into no groups at all.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return TextCodec::decodeUtf8OrWindows1252(file.readAll());
}

// The languages to try for "de_AT": "de_AT", "de".
QStringList languageChain(const QString& language)
{
    // "de_AT" gives "de_AT", "de". "de" gives only itself. A leading underscore adds nothing,
    // because the cut must come after at least one character.
    QStringList chain{language};
    const qsizetype cut = language.indexOf(QLatin1Char('_'));
    if (cut > 0)
        chain.append(language.left(cut));
    return chain;
}

// Handles the escapes of the key file format: "a\sb" becomes "a b". An unknown escape such as "\x"
// is kept as written, and a backslash at the very end is copied unchanged.
QString unescapeValue(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            result += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': result += QLatin1Char(' '); break;
        case 'n': result += QLatin1Char('\n'); break;
        case 't': result += QLatin1Char('\t'); break;
        case 'r': result += QLatin1Char('\r'); break;
        case '\\': result += QLatin1Char('\\'); break;
        default: result += QLatin1Char('\\'); result += next;
        }
    }
    return result;
}

// "a;;b ;" gives "a", "b". Empty items and surrounding blanks are dropped.
QStringList splitList(const QString& value)
{
    QStringList items;
    for (const QString& item : value.split(QLatin1Char(';'))) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            items.append(trimmed);
    }
    return items;
}

QString findProgram(const QString& program)
{
    // A name containing a slash is taken as a path as it is. A bare name is searched on the PATH,
    // and if not found it is returned unchanged.
    if (program.isEmpty() || program.contains(QLatin1Char('/')))
        return program;
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? program : found;
}

// The desktop names of XDG_CURRENT_DESKTOP, lower-cased ("gnome", "kde").
QStringList currentDesktops()
{
    QStringList names;
    // "ubuntu:GNOME" gives "ubuntu", "gnome"; empty parts are skipped.
    for (const QString& name : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        names.append(name.toLower());
    return names;
}
} // namespace

namespace {
// The comment of the type's XML file in the language, else its comment without a language; empty
// when the file has neither.
QString readMimeComment(const QString& file, const QString& language)
{
    // An empty path, a file that cannot be opened, or a file with no non-empty comment all give an
    // empty result.
    if (!file.isEmpty()) {
        QFile xml(file);
        if (xml.open(QIODevice::ReadOnly)) {
            QXmlStreamReader reader(&xml);
            QHash<QString, QString> comments;
            while (!reader.atEnd()) {
                if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("comment"))
                    continue;
                QString lang;
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    if (attribute.qualifiedName() == QLatin1String("xml:lang"))
                        lang = attribute.value().toString();
                }
                const QString text = reader.readElementText().trimmed();
                // Only the first comment per language counts, so a later duplicate cannot override
                // it.
                if (!comments.contains(lang))
                    comments.insert(lang, text);
            }
            // Tries the full language, then its base language, then the comment without a
            // language, skipping empty texts.
            for (const QString& lang : languageChain(language)) {
                if (!comments.value(lang).isEmpty())
                    return comments.value(lang);
            }
            if (!comments.value(QString()).isEmpty())
                return comments.value(QString());
        }
    }
    return {};
}
} // namespace

QString programLanguage()
{
    const QLocale locale;
    // The German and C locales both map to kSourceLanguage; every other locale is named by its
    // locale name, such as "fr_FR".
    if (locale.language() == QLocale::German || locale.language() == QLocale::C)
        return kSourceLanguage;
    return locale.name();
}

QString mimeComment(const QMimeType& type, const QString& language)
{
    if (!type.isValid())
        return {};
    const QString name = type.name();
    // The key joins the type name and the language with newlines, so each language keeps its own
    // entry.
    const QStringList kept
        = cachedTexts(QStringLiteral("comment\n%1\n%2").arg(name, language), [&](FileStamps& stamps) -> QStringList {
              const QString relative = QStringLiteral("/mime/%1.xml").arg(name);
              for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
                  stamps.add(folder + relative); // a file that appears in a folder read earlier is seen too
              // locate gives the first data folder that has the file. If none has it, the path is
              // empty and so is the comment.
              return {readMimeComment(
                  QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative.mid(1)), language)};
          });
    const QString comment = kept.value(0);
    // An empty comment from the files falls back to the one Qt's database gives.
    return comment.isEmpty() ? type.comment() : comment;
}

namespace {
// Qt's MIME database looks at its files at most every five seconds: a type read within this
// time after a change of the files may still be the old one and is read again.
constexpr int kMimeDatabaseRecheck = 6000;

QMimeType readMimeTypeForExtension(const QString& extension)
{
    const QMimeDatabase db;
    // A dummy file name such as "x.pdf" lets the database match the extension against its globs.
    const QString name = QStringLiteral("x") + extension;
    const QList<QMimeType> candidates = db.mimeTypesForFileName(name);
    if (candidates.isEmpty())
        return {};
    // The extension match is preferred unless it is invalid or the database's default type;
    // otherwise the first candidate is used.
    const QMimeType best = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    return best.isValid() && !best.isDefault() ? best : candidates.first();
}

bool isExtension(const QString& extension)
{
    // ".pdf" passes; ".", "pdf" and "./a" do not.
    return extension.size() >= 2 && extension.startsWith(QLatin1Char('.')) && !extension.contains(QLatin1Char('/'));
}
} // namespace

QString mimeTypeNameForExtension(const QString& extension)
{
    if (!isExtension(extension))
        return {};
    return cachedTexts(QStringLiteral("type\n") + extension, [&](FileStamps& stamps) -> QStringList {
        stamps.setRacyWindow(kMimeDatabaseRecheck);
        // The mime folder, its cache and its packages folder are stamped in every data folder, so
        // installing a type anywhere is seen.
        for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            for (const char* part : {"/mime", "/mime/mime.cache", "/mime/packages"})
                stamps.add(folder + QLatin1String(part));
        }
        // An unknown extension gives an invalid type, whose empty name is cached like any other
        // answer.
        return {readMimeTypeForExtension(extension).name()};
    }).value(0);
}

QMimeType mimeTypeForExtension(const QString& extension)
{
    const QString name = mimeTypeNameForExtension(extension);
    // The cached name is turned back into a type through a fresh database lookup.
    return name.isEmpty() ? QMimeType() : QMimeDatabase().mimeTypeForName(name);
}

QStringList knownExtensions()
{
    QSet<QString> seen;
    QStringList extensions;
    const QMimeDatabase db;
    for (const QMimeType& type : db.allMimeTypes()) {
        for (const QString& glob : type.globPatterns()) {
            // Only simple "*.ext" globs count. Globs containing "*", "?" or "[" after the dot,
            // such as "*.[Cc]", are skipped, while "*.tar.gz" gives ".tar.gz".
            if (!glob.startsWith(QLatin1String("*.")))
                continue;
            const QString rest = glob.mid(2);
            if (rest.isEmpty() || rest.contains(QLatin1Char('*')) || rest.contains(QLatin1Char('?'))
                || rest.contains(QLatin1Char('[')))
                continue;
            // Lower-cased and deduplicated, then sorted, so ".PDF" and ".pdf" appear once as
            // ".pdf".
            const QString extension = QLatin1Char('.') + rest.toLower();
            if (!seen.contains(extension)) {
                seen.insert(extension);
                extensions.append(extension);
            }
        }
    }
    extensions.sort();
    return extensions;
}

// Splits at blanks and tabs outside double quotes; inside quotes, a backslash takes the next
// character literally. "\"/opt/my app/run\" %f" gives "/opt/my app/run", "%f". An empty pair of
// quotes gives an empty word, and an unclosed quote runs to the end of the text.
QStringList splitExec(const QString& exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

// Words that are empty or contain a blank, tab or quote are quoted, with each inner quote written
// as three quotes. "my file" becomes "\"my file\"", and an empty word becomes "\"\"".
QString joinCommand(const QStringList& words)
{
    QStringList parts;
    for (QString word : words) {
        if (word.isEmpty() || word.contains(QLatin1Char(' ')) || word.contains(QLatin1Char('\t'))
            || word.contains(QLatin1Char('"'))) {
            word.replace(QLatin1String("\""), QLatin1String("\"\"\""));
            word = QLatin1Char('"') + word + QLatin1Char('"');
        }
        parts.append(word);
    }
    return parts.join(QLatin1Char(' '));
}

QString DesktopEntry::program() const
{
    const QStringList words = splitExec(exec);
    // The first Exec word, resolved on the PATH when it has no slash.
    return words.isEmpty() ? QString() : findProgram(words.first());
}

QString DesktopEntry::parameters() const
{
    // Everything after the first Exec word, rejoined with joinCommand's quoting.
    QStringList words = splitExec(exec);
    if (!words.isEmpty())
        words.removeFirst();
    return joinCommand(words);
}

namespace {
// The groups of a file in the desktop entry format (desktop entries, icon theme indexes): group ->
// key -> value, the first of a repeated key counting; localised keys keep their [lang] suffix.
QHash<QString, QHash<QString, QString>> readGroups(const QString& text)
{
    // Lines before the first group header are ignored, as are lines with no "=" or starting with
    // "=". A localised key like "Name[de]" is stored under that whole text.
    QHash<QString, QHash<QString, QString>> groups;
    QString group;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || group.isEmpty())
            continue;
        const QString key = line.left(equals).trimmed();
        // The first value of a repeated key wins within its group.
        if (!groups[group].contains(key))
            groups[group].insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}
} // namespace

DesktopEntry readDesktopEntry(const QString& path, const QString& language)
{
    DesktopEntry entry;
    entry.path = path;
    const QHash<QString, QHash<QString, QString>> groups = readGroups(readText(path));
    const auto main = groups.constFind(QStringLiteral("Desktop Entry"));
    // A file with no "Desktop Entry" group gives an entry that has only its path.
    if (main == groups.constEnd())
        return entry;
    // For "de_AT", this tries "Name[de_AT]", then "Name[de]", then plain "Name"; an empty
    // localised value falls through to the next.
    const auto localised = [&](const QHash<QString, QString>& values, const QString& key) -> QString {
        for (const QString& lang : languageChain(language)) {
            const QString value = values.value(key + QLatin1Char('[') + lang + QLatin1Char(']'));
            if (!value.isEmpty())
                return unescapeValue(value);
        }
        return unescapeValue(values.value(key));
    };
    const QHash<QString, QString>& values = *main;
    entry.type = unescapeValue(values.value(QStringLiteral("Type")));
    entry.name = localised(values, QStringLiteral("Name"));
    entry.comment = localised(values, QStringLiteral("Comment"));
    entry.exec = unescapeValue(values.value(QStringLiteral("Exec")));
    entry.tryExec = unescapeValue(values.value(QStringLiteral("TryExec")));
    entry.icon = localised(values, QStringLiteral("Icon"));
    entry.url = unescapeValue(values.value(QStringLiteral("URL")));
    entry.mimeTypes = splitList(values.value(QStringLiteral("MimeType")));
    // Only "true" in any letter case sets these flags; any other value, or no value, means false.
    entry.hidden = values.value(QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    entry.noDisplay
        = values.value(QStringLiteral("NoDisplay")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    entry.terminal = values.value(QStringLiteral("Terminal")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    // Each listed action needs its "Desktop Action <id>" group; ids without one are skipped.
    for (const QString& id : splitList(values.value(QStringLiteral("Actions")))) {
        const auto action = groups.constFind(QStringLiteral("Desktop Action ") + id);
        if (action == groups.constEnd())
            continue;
        entry.actions.append(
            {id, localised(*action, QStringLiteral("Name")), unescapeValue(action->value(QStringLiteral("Exec")))});
    }
    return entry;
}

// --- installed programs -------------------------------------------------------------------

Applications::Applications()
{
    // The folders come in the platform's priority order, which the "first wins" rule below relies
    // on.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString base = QDir(folder).absolutePath() + QLatin1Char('/');
        // Every folder is stamped before it is listed, every file before it is read.
        m_stamps.add(base);
        QDirIterator folders(base, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (folders.hasNext())
            m_stamps.add(folders.next());
        QDirIterator it(base, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files.append(it.next());
        // Sorted so that the order of entries within a folder does not depend on the directory
        // listing.
        files.sort();
        for (const QString& file : files) {
            // The id is the path relative to the folder, with slashes replaced by dashes:
            // "kde/foo.desktop" becomes "kde-foo.desktop".
            QString id = file.mid(base.size());
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (m_entries.count(id))
                continue; // the folder read first wins
            m_stamps.add(file);
            DesktopEntry entry = readDesktopEntry(file);
            entry.id = id;
            m_entries.emplace(id, std::move(entry));
            m_order.append(id);
        }
    }
    // TryExec programs are looked for on the PATH: a program installed there is seen too.
    for (const QString& folder : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        m_stamps.add(folder);
    // Runs in priority order, so the per-type lists keep that order. Usability is decided once
    // here, including the TryExec lookup on the PATH.
    for (const QString& id : std::as_const(m_order)) {
        const DesktopEntry& entry = m_entries.at(id);
        if (usable(entry))
            m_usable.insert(id);
        for (const QString& type : entry.mimeTypes) {
            // Type keys are lower-cased here and in associated(), so the letter case of MimeType
            // lines does not matter.
            QStringList& ids = m_byType[type.toLower()];
            if (!ids.contains(id))
                ids.append(id);
        }
    }

    // For each folder, the desktop-specific lists such as "gnome-mimeapps.list" come before the
    // plain mimeapps.list. Config folders come before application folders, and defaults.list files
    // come last. Since ids are only appended, earlier files rank first.
    QStringList listFiles;
    const QStringList desktops = currentDesktops();
    const auto addFolder = [&](const QString& folder) {
        for (const QString& desktop : desktops)
            listFiles.append(folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list"));
        listFiles.append(folder + QStringLiteral("/mimeapps.list"));
    };
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        addFolder(folder);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        addFolder(folder);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        listFiles.append(folder + QStringLiteral("/defaults.list"));
    // Every candidate is stamped, even one that does not exist, so a list file created later is
    // noticed.
    for (const QString& file : listFiles) {
        m_stamps.add(file);
        readMimeApps(file);
    }
}

void Applications::readMimeApps(const QString& path)
{
    // A missing file, or one that fails to load, adds nothing.
    if (!QFileInfo(path).isFile())
        return;
    IniFile ini(path);
    if (!ini.load())
        return;
    // Merges each type's ids into the target under the lower-cased type, appending only ids not
    // already listed from an earlier file.
    const auto read = [&](const QString& section, QHash<QString, QStringList>& target) {
        for (const QString& type : ini.keys(section)) {
            QStringList& ids = target[type.toLower()];
            for (const QString& id : splitList(ini.value(section, type))) {
                if (!ids.contains(id))
                    ids.append(id);
            }
        }
    };
    read(QStringLiteral("Default Applications"), m_defaults);
    read(QStringLiteral("Added Associations"), m_added);
    read(QStringLiteral("Removed Associations"), m_removed);
}

bool Applications::usable(const DesktopEntry& entry) const
{
    // The entry must be of type Application, not hidden, and have an Exec line. NoDisplay does not
    // exclude it.
    if (entry.type != QLatin1String("Application") || entry.hidden || entry.exec.isEmpty())
        return false;
    // A TryExec path must be an executable file; a bare TryExec name must be found on the PATH.
    if (!entry.tryExec.isEmpty()) {
        if (entry.tryExec.contains(QLatin1Char('/')))
            return QFileInfo(entry.tryExec).isExecutable();
        return !QStandardPaths::findExecutable(entry.tryExec).isEmpty();
    }
    return true;
}

const DesktopEntry* Applications::byId(const QString& id) const
{
    // An entry that was read but is not usable is never returned by id.
    if (!m_usable.contains(id))
        return nullptr;
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second;
}

// Defaults come first, then added associations, then entries declaring the type; duplicates and
// unusable ids are skipped. For example, with defaults [a], added [b], removed [a, c] and
// declaring [c, d], the result is [a, b, d].
QStringList Applications::associated(const QString& mimeType) const
{
    const QString type = mimeType.toLower();
    const QStringList removed = m_removed.value(type);
    QStringList ids;
    const auto take = [&](const QString& id) {
        if (!ids.contains(id) && !removed.contains(id) && byId(id))
            ids.append(id);
    };
    for (const QString& id : m_defaults.value(type)) {
        if (!ids.contains(id) && byId(id))
            ids.append(id); // a default counts even when an association was removed
    }
    for (const QString& id : m_added.value(type))
        take(id);
    for (const QString& id : m_byType.value(type))
        take(id);
    return ids;
}

const DesktopEntry* Applications::defaultFor(const QString& mimeType) const
{
    const QList<const DesktopEntry*> all = allFor(mimeType);
    return all.isEmpty() ? nullptr : all.first();
}

QList<const DesktopEntry*> Applications::allFor(const QString& mimeType) const
{
    // Tries the name as given, then the canonical name if it differs, then every ancestor. So
    // programs for a parent type such as text/plain come after those for the type itself.
    QStringList types{mimeType};
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    if (type.isValid()) {
        if (type.name() != mimeType)
            types.append(type.name());
        types.append(type.allAncestors());
    }
    QList<const DesktopEntry*> result;
    for (const QString& name : types) {
        for (const QString& id : associated(name)) {
            const DesktopEntry* entry = byId(id);
            if (entry && !result.contains(entry))
                result.append(entry);
        }
    }
    // Moves programs that run in a terminal behind the others, keeping the order within each
    // group.
    std::stable_partition(result.begin(), result.end(), [](const DesktopEntry* entry) { return !entry->terminal; });
    return result;
}

std::optional<ShellProgram> programForFile(const QString& file, QString& typeDescription)
{
    // The type comes from the file's name and content. The description falls back to the type name
    // when no comment is found.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    typeDescription = type.isValid() ? mimeComment(type) : QString();
    if (typeDescription.isEmpty())
        typeDescription = type.name();
    const std::shared_ptr<const Applications> applications = currentApplications();
    const DesktopEntry* entry = applications->defaultFor(type.name());
    if (!entry)
        return std::nullopt;
    // The name falls back to the id, and the command is normalised by splitting and re-joining
    // Exec.
    return ShellProgram{
        entry->name.isEmpty() ? entry->id : entry->name, joinCommand(splitExec(entry->exec)), entry->terminal};
}

const DesktopEntry* Applications::byProgram(const QString& program) const
{
    if (program.isEmpty())
        return nullptr;
    // An entry whose program resolves to the same path wins at once. Otherwise the first usable
    // entry, in priority order, with the same file name is used. So "gimp" found as
    // "/usr/bin/gimp" still matches an Exec of "/opt/gimp/bin/gimp" by name.
    const QString wanted = findProgram(program);
    const QString wantedName = QFileInfo(wanted).fileName();
    const DesktopEntry* sameName = nullptr;
    for (const QString& id : m_order) {
        const DesktopEntry& entry = m_entries.at(id);
        if (!m_usable.contains(id))
            continue;
        const QString own = entry.program();
        if (own == wanted)
            return &entry;
        if (!sameName && QFileInfo(own).fileName() == wantedName)
            sameName = &entry;
    }
    return sameName;
}

// --- icons --------------------------------------------------------------------------------

Icons::Icons(QStringList themes)
    : m_themes(std::move(themes))
{
    // With no themes given, the current desktop theme is used, but only in a GUI application.
    if (m_themes.isEmpty() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QString current = QIcon::themeName();
        if (!current.isEmpty())
            m_themes.append(current);
    }
    // The three fallback themes are appended in this order unless already listed.
    for (const QString& fallback : {QStringLiteral("hicolor"), QStringLiteral("Adwaita"), QStringLiteral("breeze")}) {
        if (!m_themes.contains(fallback))
            m_themes.append(fallback);
    }
    // The home folder's .icons comes first, then the icons folder of each data folder.
    m_baseFolders.append(QDir::homePath() + QStringLiteral("/.icons"));
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        m_baseFolders.append(folder + QStringLiteral("/icons"));
}

bool Icons::changed() const
{
    QMutexLocker lock(&m_mutex);
    return m_stamps.changed();
}

// The result, including a null one when no folder of the theme exists, is kept per name. So each
// theme is searched at most once per Icons object.
const Icons::Theme* Icons::theme(const QString& name) const
{
    const auto cached = m_cache.find(name);
    if (cached != m_cache.end())
        return cached->second.get();
    std::unique_ptr<Theme> theme;
    for (const QString& base : m_baseFolders) {
        const QString folder = base + QLatin1Char('/') + name;
        m_stamps.add(folder); // a theme installed later is seen too
        if (!QFileInfo(folder).isDir())
            continue;
        if (!theme)
            theme = std::make_unique<Theme>();
        // Folders of the theme found under every base folder are merged into one theme.
        theme->folders.append(folder);
        const QString indexFile = folder + QStringLiteral("/index.theme");
        // index.theme is read from each folder in turn until one yields at least one directory;
        // later indexes are then ignored.
        if (!theme->directories.empty())
            continue;
        m_stamps.add(indexFile);
        if (!QFileInfo::exists(indexFile))
            continue;
        const QHash<QString, QHash<QString, QString>> index = readGroups(readText(indexFile));
        const QHash<QString, QString> main = index.value(QStringLiteral("Icon Theme"));
        theme->inherits = main.value(QStringLiteral("Inherits")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& path : main.value(QStringLiteral("Directories")).split(QLatin1Char(','))) {
            if (path.trimmed().isEmpty())
                continue;
            Directory directory;
            directory.path = path.trimmed();
            const QHash<QString, QString> values = index.value(directory.path);
            // A missing or non-numeric size reads as 0.
            directory.size = values.value(QStringLiteral("Size")).toInt();
            directory.minSize = values.value(QStringLiteral("MinSize")).toInt();
            directory.maxSize = values.value(QStringLiteral("MaxSize")).toInt();
            bool ok = false;
            const int threshold = values.value(QStringLiteral("Threshold")).toInt(&ok);
            // A missing or unreadable Threshold defaults to 2.
            directory.threshold = ok ? threshold : 2;
            const QString type = values.value(QStringLiteral("Type"), QStringLiteral("Threshold"));
            directory.type = type == QLatin1String("Fixed") ? Directory::Fixed
                : type == QLatin1String("Scalable")         ? Directory::Scalable
                                                            : Directory::Threshold;
            // A missing MinSize or MaxSize takes the nominal Size.
            if (directory.minSize == 0)
                directory.minSize = directory.size;
            if (directory.maxSize == 0)
                directory.maxSize = directory.size;
            // Directories without a positive Size are dropped.
            if (directory.size > 0)
                theme->directories.push_back(directory);
        }
    }
    const Theme* result = theme.get();
    m_cache.emplace(name, std::move(theme));
    return result;
}

namespace {
QStringList iconSuffixes()
{
    QStringList suffixes{QStringLiteral("png"), QStringLiteral("xpm")};
    // SVG is tried only when an image plugin for it is available.
    if (QImageReader::supportedImageFormats().contains("svg"))
        suffixes.append(QStringLiteral("svg"));
    return suffixes;
}

} // namespace

QString Icons::findInTheme(const QString& themeName, const QString& icon, int size, QStringList& visited) const
{
    // The visited list is shared across the whole lookup, so inheritance cycles end here and a
    // theme reached twice is searched once.
    if (visited.contains(themeName))
        return {};
    visited.append(themeName);
    const Theme* found = theme(themeName);
    if (!found)
        return {};
    const QStringList suffixes = iconSuffixes();
    // A Threshold folder of size 48 with threshold 2 matches sizes 46 to 50. A Scalable folder
    // with MinSize 16 and MaxSize 256 matches 32.
    const auto matches = [&](const Directory& d) {
        switch (d.type) {
        case Directory::Fixed: return d.size == size;
        case Directory::Scalable: return d.minSize <= size && size <= d.maxSize;
        case Directory::Threshold: return d.size - d.threshold <= size && size <= d.size + d.threshold;
        }
        return false;
    };
    // Asked for 32, a Fixed folder of 48 is 16 away, and a Threshold folder of 48 with threshold 2
    // is 14 away.
    const auto distance = [&](const Directory& d) {
        switch (d.type) {
        case Directory::Fixed: return std::abs(d.size - size);
        case Directory::Scalable: return size < d.minSize ? d.minSize - size : size > d.maxSize ? size - d.maxSize : 0;
        case Directory::Threshold:
            return size < d.size - d.threshold ? d.size - d.threshold - size
                : size > d.size + d.threshold  ? size - d.size - d.threshold
                                               : 0;
        }
        return INT_MAX;
    };
    QString closest;
    int closestDistance = INT_MAX;
    // The first exact match is returned at once. Otherwise the closest file is kept, and on a tie
    // the earliest found stays.
    for (const Directory& directory : found->directories) {
        for (const QString& folder : found->folders) {
            const QString path = folder + QLatin1Char('/') + directory.path;
            for (const QString& suffix : suffixes) {
                const QString file = icon + QLatin1Char('.') + suffix;
                if (!folderHas(path, file))
                    continue;
                if (matches(directory))
                    return path + QLatin1Char('/') + file;
                const int d = distance(directory);
                if (d < closestDistance) {
                    closestDistance = d;
                    closest = path + QLatin1Char('/') + file;
                }
            }
        }
    }
    if (!closest.isEmpty())
        return closest;
    // Parent themes are searched only when this theme has no file at any size.
    for (const QString& parent : found->inherits) {
        const QString inherited = findInTheme(parent.trimmed(), icon, size, visited);
        if (!inherited.isEmpty())
            return inherited;
    }
    return {};
}

bool Icons::folderHas(const QString& folder, const QString& file) const
{
    // Each folder is listed once and stamped when first listed. A folder that does not exist gives
    // an empty listing.
    auto it = m_listings.find(folder);
    if (it == m_listings.end()) {
        m_stamps.add(folder);
        const QStringList names = QDir(folder).entryList(QDir::Files);
        it = m_listings.insert(folder, QSet<QString>(names.begin(), names.end()));
    }
    return it->contains(file);
}

QString Icons::findIcon(const QString& name, int size) const
{
    if (name.isEmpty())
        return {};
    // A name with a slash is returned only if it is an existing file; this answer is not cached.
    if (name.contains(QLatin1Char('/')))
        return QFileInfo(name).isFile() ? name : QString();
    QMutexLocker lock(&m_mutex);
    return findIconLocked(name, size);
}

QString Icons::findIconLocked(const QString& name, int size) const
{
    // The key joins size and name, e.g. "32/firefox"; an unsuccessful lookup is cached as empty
    // too.
    const QString key = QString::number(size) + QLatin1Char('/') + name;
    const auto known = m_found.constFind(key);
    if (known != m_found.constEnd())
        return *known;
    QString found;
    QStringList visited;
    for (const QString& themeName : m_themes) {
        found = findInTheme(themeName, name, size, visited);
        if (!found.isEmpty())
            break;
    }
    // Without a theme match, the pixmaps folders are tried in data-folder order, and by suffix
    // order within each folder.
    if (found.isEmpty()) {
        const QStringList suffixes = iconSuffixes();
        for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString pixmaps = folder + QStringLiteral("/pixmaps");
            for (const QString& suffix : suffixes) {
                const QString file = name + QLatin1Char('.') + suffix;
                if (found.isEmpty() && folderHas(pixmaps, file))
                    found = pixmaps + QLatin1Char('/') + file;
            }
        }
    }
    m_found.insert(key, found);
    return found;
}

QImage Icons::load(const QString& fileOrName, int index, int size) const
{
    if (fileOrName.isEmpty())
        return {};
    QMutexLocker lock(&m_mutex);
    // The key includes the image index and the size, so "0/32/" and "1/32/" of the same file are
    // kept apart. Null images are cached too.
    const QString key = QStringLiteral("%1/%2/").arg(index).arg(size) + fileOrName;
    const auto known = m_images.constFind(key);
    if (known != m_images.constEnd())
        return *known;
    QImage image;
    // A path is stamped even when it does not exist yet, so the image is read again once the file
    // appears.
    if (fileOrName.contains(QLatin1Char('/')))
        m_stamps.add(fileOrName); // an icon file that appears or changes later is read again
    // An existing file is loaded at the requested index. A name is resolved through the themes,
    // and the first image of the found file is loaded.
    if (QFileInfo(fileOrName).isFile()) {
        image = loadFile(fileOrName, index, size);
    } else {
        const QString file = findIconLocked(fileOrName, size);
        if (!file.isEmpty()) {
            m_stamps.add(file);
            image = loadFile(file, 0, size);
        }
    }
    m_images.insert(key, image);
    return image;
}

QImage Icons::loadFile(const QString& file, int index, int size)
{
    QImageReader reader(file);
    // A file that cannot be read, an index that cannot be reached, or a size of 0 or less all give
    // a null image.
    if (!reader.canRead())
        return {};
    if (index > 0 && !reader.jumpToImage(index))
        return {};
    QImage image = reader.read();
    if (image.isNull() || size <= 0)
        return {};
    // Scaling keeps the aspect ratio: a 64x32 image asked at 32 becomes 32x16.
    if (image.width() != size || image.height() != size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.width() == size && image.height() == size)
        return image;
    QImage square(size, size, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    // A non-square result is centred on a transparent square: the 32x16 image is placed at left 0,
    // top 8.
    const int left = (size - image.width()) / 2;
    const int top = (size - image.height()) / 2;
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(square.scanLine(y + top));
        for (int x = 0; x < image.width(); ++x)
            to[x + left] = from[x];
    }
    return square;
}

QString templateFor(const QString& extension)
{
    // A text shorter than two characters is not taken as an extension.
    if (extension.size() < 2)
        return {};
    const QString folder = SpecialFolders::templates();
    // The listing is cached per folder, sorted by name ignoring case, and read again when the
    // folder changes.
    const QStringList files
        = cachedTexts(QStringLiteral("templates\n") + folder, [&](FileStamps& stamps) -> QStringList {
              stamps.add(folder);
              QStringList paths;
              const QFileInfoList infos = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
              for (const QFileInfo& info : infos)
                  paths.append(info.absoluteFilePath());
              return paths;
          });
    for (const QString& file : files) {
        // This is the file name's length after the last slash. The name must be longer than the
        // extension, so ".odt" matches "Letter.odt" but not a file named just ".odt".
        const qsizetype nameSize = file.size() - file.lastIndexOf(QLatin1Char('/')) - 1;
        // Matching ignores case, and the first readable file in the listing's order wins.
        if (nameSize > extension.size() && file.endsWith(extension, Qt::CaseInsensitive)
            && QFileInfo(file).isReadable())
            return file;
    }
    return {};
}

} // namespace DesktopDatabase

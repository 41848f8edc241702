#include "platform/SpecialFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>

#include <cstdlib>
#include <functional>

#include "platform/FileStamps.h"
#include "platform/Paths.h"
#include "platform/TextCodec.h"

namespace SpecialFolders {
namespace {
QString home()
{
    return QDir::homePath();
}

// The value of a user-dirs.dirs line: "$HOME/Dokumente" or an absolute path, in double quotes
// with backslash escapes as a shell reads them.
QString expandUserDir(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"')) {
        const QString inner = value.mid(1, value.size() - 2);
        value.clear();
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == QLatin1Char('\\') && i + 1 < inner.size())
                ++i;
            value += inner[i];
        }
    }
    for (const QLatin1String variable : {QLatin1String("${HOME}"), QLatin1String("$HOME")}) {
        if (value == variable || value.startsWith(variable + QLatin1Char('/')))
            return home() + value.mid(variable.size());
    }
    return value.startsWith(QLatin1Char('/')) ? value : QString();
}

// The entries of user-dirs.dirs (name -> folder), read again only when the file changed, and the
// folders found from them: the folder of the documents is asked for every new document. The file
// is looked at no more than once a second, as the desktop's files are (a file changed within the
// second it was read counts as changed, so no change is missed). Where it is (HOME,
// XDG_CONFIG_HOME) and the folders' own variables are looked at on every call: setenv() stores a
// new text for a new value, so an unchanged text is an unchanged variable.
class UserDirs
{
public:
    QString entry(const QString& name)
    {
        QMutexLocker lock(&m_mutex);
        refresh();
        return m_entries.value(name);
    }

    // The entry, else the environment variable of that name, else the fallback, with a trailing
    // "/". The fallback is asked only when it is needed (Qt reads user-dirs.dirs again for it).
    QString folder(const QString& name, const std::function<QString()>& fallback)
    {
        QMutexLocker lock(&m_mutex);
        refresh();
        const char* variable = std::getenv(name.toLatin1().constData());
        Found& found = m_found[name];
        if (found.valid && found.generation == m_generation && found.variable == variable)
            return found.folder;
        QString folder = m_entries.value(name);
        if (folder.isEmpty() && variable && *variable == '/')
            folder = QString::fromLocal8Bit(variable);
        found = {
            WithTrailingSlash(QDir::cleanPath(folder.isEmpty() ? fallback() : folder)), variable, m_generation, true};
        return found.folder;
    }

private:
    void refresh()
    {
        const char* home = std::getenv("HOME");
        const char* config = std::getenv("XDG_CONFIG_HOME");
        if (m_stamps.isEmpty() || home != m_seenHome || config != m_seenConfig) {
            m_seenHome = home;
            m_seenConfig = config;
            const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QLatin1String("/user-dirs.dirs");
            const QString homePath = QDir::homePath();
            if (m_stamps.isEmpty() || path != m_path || homePath != m_home) {
                readAgain(path, homePath);
                return;
            }
        }
        if (m_sinceCheck.isValid() && !m_sinceCheck.hasExpired(kCheckInterval))
            return;
        if (m_stamps.changed())
            readAgain(m_path, m_home);
        else
            m_sinceCheck.start();
    }

    void readAgain(const QString& path, const QString& home)
    {
        m_path = path;
        m_home = home;
        m_stamps.clear();
        m_stamps.add(path);
        m_entries = read(path);
        ++m_generation;
        m_sinceCheck.start();
    }

    static QHash<QString, QString> read(const QString& path)
    {
        QHash<QString, QString> entries;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        const QString text = TextCodec::decodeUtf8OrWindows1252(file.readAll());
        for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
            const QString line = rawLine.trimmed();
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals <= 0)
                continue;
            const QString value = expandUserDir(line.mid(equals + 1));
            if (!value.isEmpty())
                entries.insert(line.left(equals).trimmed(), value); // as in a shell, the last assignment counts
        }
        return entries;
    }

    struct Found
    {
        QString folder;
        const char* variable = nullptr; // the text of the folder's variable when it was found
        quint64 generation = 0; // of the entries it was found from
        bool valid = false;
    };

    static constexpr qint64 kCheckInterval = 1000; // milliseconds
    QMutex m_mutex;
    QElapsedTimer m_sinceCheck;
    const char* m_seenHome = nullptr;
    const char* m_seenConfig = nullptr;
    QString m_path;
    QString m_home; // "$HOME" in the file stands for it
    FileStamps m_stamps;
    QHash<QString, QString> m_entries;
    quint64 m_generation = 0; // counts the readings of the file
    QHash<QString, Found> m_found;
};

UserDirs& userDirs()
{
    static UserDirs instance;
    return instance;
}

QString userFolder(const QString& name, const std::function<QString()>& fallback)
{
    return userDirs().folder(name, fallback);
}
} // namespace

QString userDirsEntry(const QString& name)
{
    return userDirs().entry(name);
}

QString personalDocuments()
{
    return userFolder(QStringLiteral("XDG_DOCUMENTS_DIR"),
        [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); });
}

QString desktop()
{
    return userFolder(QStringLiteral("XDG_DESKTOP_DIR"),
        [] { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); });
}

QString templates()
{
    // Qt has no location for templates.
    return userFolder(QStringLiteral("XDG_TEMPLATES_DIR"), [] { return home() + QLatin1String("/Templates"); });
}

QString programs()
{
    return WithTrailingSlash(QDir::cleanPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/applications")));
}

QString commonAppData()
{
    return WithTrailingSlash(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
}

QString temp()
{
    return WithTrailingSlash(QDir::cleanPath(QDir::tempPath()));
}

QString cache()
{
    return WithTrailingSlash(QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)))
        + QStringLiteral("doxarel/");
}

QString windowsFolder()
{
    return QStringLiteral("/usr/share/");
}

QString systemFolder()
{
    return QStringLiteral("/usr/lib/");
}
} // namespace SpecialFolders

/*
 * Holds the process-wide cache behind the DesktopDatabase functions. One Cache object, reached
 * through cache(), keeps the shared application list, the icon lookup for one icon theme, and
 * keyed text lists, each with the FileStamps its reader filled. Every public function locks the
 * cache mutex and calls update() first. update() drops everything when a watched environment
 * variable changed. Otherwise, at most once per interval, it drops each part whose stamps report a
 * change. Every drop raises the generation number, and dropped parts are built again only when
 * next requested.
 */
#include "documents/DesktopCache.h"

#include "documents/DesktopDatabase.h"
#include "platform/FileStamps.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QMutex>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace DesktopDatabase {
namespace {
// The check interval in milliseconds.
constexpr int kDefaultCheckInterval = 1000;

// The variables that decide which folders are read.
constexpr const char* kVariables[]
    = {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP", "PATH"};

// One cachedTexts entry: the lines the reader returned, and the files and folders it stamped while
// reading them.
struct Texts
{
    QStringList texts;
    FileStamps stamps;
};

class Cache
{
public:
    QMutex mutex;
    int interval = kDefaultCheckInterval;
    // Raised on every drop; callers compare it with the value they kept to tell whether their
    // derived values are stale.
    quint64 generation = 1;
    std::shared_ptr<const Applications> applications;
    std::shared_ptr<const Icons> icons;
    QString iconTheme;
    QHash<QString, Texts> texts;

    // Drops what changed; called with the mutex held before anything is answered.
    void update()
    {
        // An environment change clears everything and restarts the timer, skipping the per-file
        // check because nothing remains to check.
        if (environmentChanged()) {
            applications.reset();
            icons.reset();
            texts.clear();
            ++generation;
            m_sinceCheck.start();
            return;
        }
        // Within the interval nothing is checked: with 1000 ms, a call 400 ms after the last check
        // returns at once. An interval of 0 checks on every call.
        if (m_sinceCheck.isValid() && m_sinceCheck.elapsed() < interval)
            return;
        bool dropped = false;
        // Only parts that currently exist are checked; a part already dropped is built again on
        // its next request.
        if (applications && applications->changed()) {
            applications.reset();
            dropped = true;
        }
        if (icons && icons->changed()) {
            icons.reset();
            dropped = true;
        }
        for (auto it = texts.begin(); it != texts.end();) {
            if (it->stamps.changed()) {
                it = texts.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
        if (dropped)
            ++generation;
        m_sinceCheck.start(); // after the check, so a slow check does not make the next one due at once
    }

    void dropIcons()
    {
        icons.reset();
        ++generation;
    }

private:
    bool environmentChanged()
    {
        // The first call counts as a change because nothing is known yet, so it also starts the
        // timer.
        bool changed = m_environment.empty();
        m_environment.resize(std::size(kVariables));
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            const char* value = std::getenv(kVariables[i]);
            Variable& known = m_environment[i];
            // setenv() stores a new text for a new value and never changes a stored one in place
            if (value == known.seen)
                continue;
            known.seen = value;
            // A new pointer carrying the same text is not a change: a variable set again to its
            // old value drops nothing.
            if (value ? known.value && *known.value == value : !known.value)
                continue;
            known.value = value ? std::optional<std::string>(value) : std::nullopt;
            changed = true;
        }
        return changed;
    }

    struct Variable
    {
        const char* seen = nullptr; // the text getenv() gave last time
        std::optional<std::string> value;
    };
    std::vector<Variable> m_environment;
    QElapsedTimer m_sinceCheck;
};

Cache& cache()
{
    // A function-local static, constructed once on first use; the language makes this construction
    // thread-safe.
    static Cache instance;
    return instance;
}

QString currentIconTheme()
{
    // QIcon::themeName is asked only in a GUI application; in a core-only application the theme is
    // empty.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QIcon::themeName() : QString();
}
} // namespace

std::shared_ptr<const Applications> currentApplications()
{
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    c.update();
    // Built while the mutex is held, so concurrent callers wait and then share this one object.
    if (!c.applications)
        c.applications = std::make_shared<const Applications>();
    return c.applications;
}

std::shared_ptr<const Icons> currentIcons()
{
    const QString theme = currentIconTheme();
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    c.update();
    // A change of the desktop's icon theme drops the icons and raises the generation, even within
    // the check interval.
    if (c.icons && c.iconTheme != theme)
        c.dropIcons();
    if (!c.icons) {
        // An empty theme is passed as an empty list, and Icons then picks the themes itself.
        c.icons = std::make_shared<const Icons>(theme.isEmpty() ? QStringList() : QStringList{theme});
        c.iconTheme = theme;
    }
    return c.icons;
}

QStringList cachedTexts(const QString& key, const std::function<QStringList(FileStamps&)>& read)
{
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    c.update();
    const auto found = c.texts.constFind(key);
    if (found != c.texts.constEnd())
        return found->texts;
    Texts texts;
    // The reader runs under the cache mutex. The stamps it adds decide when the entry is dropped.
    // It must not call back into this cache, because QMutex is not recursive.
    texts.texts = read(texts.stamps);
    // An empty result is kept as well, so the reader runs again only after a stamped file changes.
    return c.texts.insert(key, std::move(texts))->texts;
}

quint64 cacheGeneration()
{
    const QString theme = currentIconTheme();
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    c.update();
    // As in currentIcons, a theme change counts even before the icons are next requested.
    if (c.icons && c.iconTheme != theme)
        c.dropIcons();
    return c.generation;
}

int checkInterval()
{
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    return c.interval;
}

void setCheckInterval(int milliseconds)
{
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    // A negative interval is stored as 0, which means the files are checked on every call.
    c.interval = std::max(0, milliseconds);
}
} // namespace DesktopDatabase

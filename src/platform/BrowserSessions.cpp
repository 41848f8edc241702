#include "platform/BrowserSessions.h"

#include "platform/Errors.h"
#include "platform/FileOperations.h"
#include "platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMap>
#include <QSet>

#include <cstring>

namespace BrowserSessions {
namespace {
struct BrowserSessionsTr
{
    Q_DECLARE_TR_FUNCTIONS(BrowserSessions)
};

const QByteArray kMozLz4Magic("mozLz40\0", 8);

quint32 readLe32(const char* at)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 | quint32(bytes[3]) << 24;
}

// The 32-bit fields of a Chromium command, read only inside its payload.
class Payload
{
public:
    explicit Payload(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    bool readInt(qint32& value)
    {
        if (m_at + 4 > m_bytes.size())
            return false;
        value = qint32(readLe32(m_bytes.data() + m_at));
        m_at += 4;
        return true;
    }
    // A length-prefixed run of units of the given width, padded to 4 bytes.
    bool readRun(int unitBytes, QByteArrayView& run)
    {
        qint32 length = 0;
        if (!readInt(length) || length < 0 || qint64(length) * unitBytes > m_bytes.size() - m_at)
            return false;
        const qsizetype bytes = qsizetype(length) * unitBytes;
        run = m_bytes.sliced(m_at, bytes);
        m_at += (bytes + 3) & ~qsizetype(3);
        return true;
    }
    void skip(qsizetype bytes) { m_at += bytes; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};
} // namespace

QByteArray DecodeLz4Block(const QByteArray& block, qint64 decodedSize)
{
    const auto damaged
        = [] { return ConversionError(BrowserSessionsTr::tr("Der komprimierte Inhalt ist beschädigt.")); };
    if (decodedSize < 0 || decodedSize > kMaxUnpackedBytes)
        throw ConversionError(BrowserSessionsTr::tr("Der entpackte Inhalt wäre mit %1 MB zu groß (höchstens %2 MB).")
                                  .arg(decodedSize / (1024 * 1024))
                                  .arg(kMaxUnpackedBytes / (1024 * 1024)));
    QByteArray out(qsizetype(decodedSize), Qt::Uninitialized);
    char* const target = out.data();
    qint64 written = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(block.constData());
    const qint64 end = block.size();
    qint64 at = 0;
    // A length of 15 goes on in the following bytes, each 255 adding and asking for one more.
    const auto length = [&](qint64 value) -> qint64 {
        if (value != 15)
            return value;
        unsigned char more = 255;
        while (more == 255) {
            if (at >= end)
                throw damaged();
            more = in[at++];
            value += more;
            if (value > decodedSize)
                throw damaged();
        }
        return value;
    };
    while (at < end) {
        const unsigned char token = in[at++];
        const qint64 literals = length(token >> 4);
        if (literals > end - at || literals > decodedSize - written)
            throw damaged();
        std::memcpy(target + written, in + at, size_t(literals));
        at += literals;
        written += literals;
        if (at == end)
            break; // the last sequence has only literals
        if (end - at < 2)
            throw damaged();
        const qint64 offset = qint64(in[at]) | qint64(in[at + 1]) << 8;
        at += 2;
        if (offset == 0 || offset > written)
            throw damaged();
        const qint64 match = length(token & 15) + 4;
        if (match > decodedSize - written)
            throw damaged();
        // The copy may overlap what it writes: byte by byte.
        for (qint64 i = 0; i < match; ++i, ++written)
            target[written] = target[written - offset];
    }
    if (written != decodedSize)
        throw damaged();
    return out;
}

QByteArray DecodeMozLz4(const QByteArray& file)
{
    if (file.size() < kMozLz4Magic.size() + 4 || !file.startsWith(kMozLz4Magic))
        throw ConversionError(
            BrowserSessionsTr::tr("Die Datei ist keine Sitzungsdatei von Firefox (die Kennung \"mozLz40\" fehlt)."));
    const qint64 size = readLe32(file.constData() + kMozLz4Magic.size());
    return DecodeLz4Block(file.mid(kMozLz4Magic.size() + 4), size);
}

QList<SessionWindow> FirefoxWindows(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw ConversionError(BrowserSessionsTr::tr("Der Inhalt ist kein lesbares JSON (%1 bei Zeichen %2).")
                                  .arg(error.errorString())
                                  .arg(error.offset));
    const QJsonObject session = document.object();
    const QJsonArray windows = session.value(QStringLiteral("windows")).toArray();
    // 1-based, as Firefox counts.
    const qsizetype selectedWindow = session.value(QStringLiteral("selectedWindow")).toInteger(1);
    QList<SessionWindow> result;
    for (qsizetype w = 0; w < windows.size(); ++w) {
        const QJsonObject window = windows.at(w).toObject();
        const QJsonArray tabs = window.value(QStringLiteral("tabs")).toArray();
        if (tabs.isEmpty())
            continue;
        const qsizetype selected
            = std::clamp<qsizetype>(window.value(QStringLiteral("selected")).toInteger(1) - 1, 0, tabs.size() - 1);
        const QJsonObject tab = tabs.at(selected).toObject();
        const QJsonArray entries = tab.value(QStringLiteral("entries")).toArray();
        if (entries.isEmpty())
            continue;
        const qsizetype index = std::clamp<qsizetype>(
            tab.value(QStringLiteral("index")).toInteger(entries.size()) - 1, 0, entries.size() - 1);
        const QJsonObject entry = entries.at(index).toObject();
        SessionWindow found;
        found.browser = QString::fromLatin1(kFirefox);
        found.address = entry.value(QStringLiteral("url")).toString();
        found.title = entry.value(QStringLiteral("title")).toString();
        found.active = w + 1 == selectedWindow;
        if (!found.address.isEmpty())
            result.append(found);
    }
    return result;
}

QList<SessionWindow> ChromiumWindows(const QByteArray& snss, const QString& browser)
{
    enum : quint8 {
        kSetTabWindow = 0,
        kSetTabIndexInWindow = 2,
        kUpdateTabNavigation = 6,
        kSetSelectedNavigationIndex = 7,
        kSetSelectedTabInIndex = 8,
        kTabClosed = 16,
        kWindowClosed = 17,
        kSetActiveWindow = 20,
    };
    if (snss.size() < 8 || !snss.startsWith("SNSS"))
        throw ConversionError(
            BrowserSessionsTr::tr("Die Datei ist keine Sitzungsdatei von Chromium (die Kennung \"SNSS\" fehlt)."));
    const quint32 version = readLe32(snss.constData() + 4);
    if (version < 1 || version > 3)
        throw ConversionError(BrowserSessionsTr::tr("Die Sitzungsdatei hat die unbekannte Fassung %1.").arg(version));
    struct Navigation
    {
        QString address;
        QString title;
    };
    struct Tab
    {
        qint32 window = 0;
        qint32 index = 0;
        qint32 selectedNavigation = -1;
        QMap<qint32, Navigation> navigations;
    };
    QHash<qint32, Tab> tabs;
    QHash<qint32, qint32> selectedTab; // window -> tab index
    QList<qint32> windowOrder;
    QSet<qint32> closedWindows;
    qint32 activeWindow = 0;
    const auto noteWindow = [&](qint32 window) {
        if (!windowOrder.contains(window))
            windowOrder.append(window);
    };

    qsizetype at = 8;
    while (at < snss.size()) {
        // Each command: its size (2 bytes), then its id and payload; a command cut off by the end
        // of the file (the browser was writing) ends the list.
        if (snss.size() - at < 2)
            break;
        const qsizetype size = quint8(snss[at]) | qsizetype(quint8(snss[at + 1])) << 8;
        at += 2;
        if (size == 0 || size > snss.size() - at)
            break;
        const quint8 id = quint8(snss[at]);
        Payload payload(QByteArrayView(snss).sliced(at + 1, size - 1));
        at += size;
        qint32 first = 0;
        qint32 second = 0;
        switch (id) {
        case kSetTabWindow:
            if (payload.readInt(first) && payload.readInt(second)) {
                tabs[second].window = first;
                noteWindow(first);
            }
            break;
        case kSetTabIndexInWindow:
            if (payload.readInt(first) && payload.readInt(second))
                tabs[first].index = second;
            break;
        case kSetSelectedNavigationIndex:
            if (payload.readInt(first) && payload.readInt(second))
                tabs[first].selectedNavigation = second;
            break;
        case kSetSelectedTabInIndex:
            if (payload.readInt(first) && payload.readInt(second)) {
                selectedTab[first] = second;
                noteWindow(first);
            }
            break;
        case kTabClosed:
            if (payload.readInt(first))
                tabs.remove(first);
            break;
        case kWindowClosed:
            if (payload.readInt(first))
                closedWindows.insert(first);
            break;
        case kSetActiveWindow:
            if (payload.readInt(first))
                activeWindow = first;
            break;
        case kUpdateTabNavigation: {
            // A pickle: its payload size, the tab, the navigation's index, the address (8-bit) and
            // the title (16-bit), then fields not needed here.
            qint32 pickled = 0;
            QByteArrayView address;
            QByteArrayView title;
            if (!payload.readInt(pickled) || !payload.readInt(first) || !payload.readInt(second)
                || !payload.readRun(1, address) || !payload.readRun(2, title))
                break;
            tabs[first].navigations[second] = {QString::fromUtf8(address),
                QString::fromUtf16(reinterpret_cast<const char16_t*>(title.data()), title.size() / 2)};
            break;
        }
        default: break;
        }
    }

    QList<SessionWindow> result;
    for (const qint32 window : std::as_const(windowOrder)) {
        if (closedWindows.contains(window))
            continue;
        const qint32 wanted = selectedTab.value(window, 0);
        const Tab* chosen = nullptr;
        for (const Tab& tab : std::as_const(tabs)) {
            if (tab.window != window || tab.navigations.isEmpty())
                continue;
            // The selected tab, or else the tab with the lowest index.
            if (tab.index == wanted || !chosen || (chosen->index != wanted && tab.index < chosen->index))
                chosen = &tab;
            if (tab.index == wanted)
                break;
        }
        if (!chosen)
            continue;
        const auto navigation = chosen->navigations.constFind(chosen->selectedNavigation);
        const Navigation& page = navigation != chosen->navigations.cend() ? *navigation : chosen->navigations.last();
        if (page.address.isEmpty())
            continue;
        result.append({browser, page.title, page.address, window == activeWindow});
    }
    return result;
}

QList<SessionFile> FindSessionFiles(const QString& home)
{
    QList<SessionFile> files;
    const QDir homeDir(home);
    // Firefox: the profiles of profiles.ini, in the packages' usual places.
    for (const QString& root :
        {QStringLiteral(".mozilla/firefox"), QStringLiteral("snap/firefox/common/.mozilla/firefox"),
            QStringLiteral(".var/app/org.mozilla.firefox/.mozilla/firefox")}) {
        const QString folder = homeDir.filePath(root);
        IniFile profiles(folder + QStringLiteral("/profiles.ini"));
        if (!QFileInfo::exists(profiles.path()) || !profiles.load())
            continue;
        QStringList seen;
        for (const QString& section : profiles.sections()) {
            QString path = profiles.value(section, QStringLiteral("Path"));
            if (path.isEmpty() || !section.startsWith(QLatin1String("Profile"), Qt::CaseInsensitive))
                continue;
            if (profiles.value(section, QStringLiteral("IsRelative"), QStringLiteral("1")) != QLatin1String("0"))
                path = folder + QLatin1Char('/') + path;
            const QString session = QDir::cleanPath(path + QStringLiteral("/sessionstore-backups/recovery.jsonlz4"));
            if (!seen.contains(session) && QFileInfo::exists(session)) {
                seen << session;
                files.append({QString::fromLatin1(kFirefox), session});
            }
        }
    }
    // Chromium and Chrome: each profile folder's newest session.
    const QList<QPair<QString, const char*>> chromiumRoots{{QStringLiteral(".config/chromium"), kChromium},
        {QStringLiteral("snap/chromium/common/chromium"), kChromium},
        {QStringLiteral(".config/google-chrome"), kChrome}};
    for (const auto& [root, browser] : chromiumRoots) {
        const QDir folder(homeDir.filePath(root));
        if (!folder.exists())
            continue;
        for (const QString& profile : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir sessions(folder.filePath(profile + QStringLiteral("/Sessions")));
            const QStringList newest = sessions.entryList({QStringLiteral("Session_*")}, QDir::Files, QDir::Time);
            QString path = newest.isEmpty() ? QString() : sessions.filePath(newest.first());
            if (path.isEmpty() && QFileInfo::exists(folder.filePath(profile + QStringLiteral("/Current Session"))))
                path = folder.filePath(profile + QStringLiteral("/Current Session"));
            if (!path.isEmpty())
                files.append({QString::fromLatin1(browser), path});
        }
    }
    return files;
}

Sessions ReadSessions(const QList<SessionFile>& files)
{
    Sessions sessions;
    QList<SessionWindow> others;
    for (const SessionFile& file : files) {
        try {
            QFile source;
            if (const std::optional<QString> problem = FileOperations::openRegularFile(source, file.path))
                throw IoError(*problem);
            if (source.size() > kMaxSessionFileBytes)
                throw ConversionError(BrowserSessionsTr::tr("Die Datei ist mit %1 MB zu groß (höchstens %2 MB).")
                                          .arg(source.size() / (1024 * 1024))
                                          .arg(kMaxSessionFileBytes / (1024 * 1024)));
            const QByteArray bytes = source.read(kMaxSessionFileBytes + 1);
            const QList<SessionWindow> windows = file.browser == QLatin1String(kFirefox)
                ? FirefoxWindows(DecodeMozLz4(bytes))
                : ChromiumWindows(bytes, file.browser);
            for (const SessionWindow& window : windows)
                (window.active ? sessions.windows : others).append(window);
        } catch (const DxError& error) {
            sessions.problems << BrowserSessionsTr::tr(
                "Die Sitzungsdatei \"%1\" des Browsers konnte nicht gelesen werden: %2")
                                     .arg(file.path, error.message());
        }
    }
    sessions.windows += others;
    return sessions;
}
} // namespace BrowserSessions

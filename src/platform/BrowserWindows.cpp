#include "platform/BrowserWindows.h"

#include <QDir>
#include <QHash>
#include <QScopeGuard>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {
// Reads a property of a window as bytes; empty when it is missing or of another type.
QByteArray propertyBytes(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The most windows and the longest title read from the window manager.
constexpr uint32_t kMaxWindows = 4096;
constexpr uint32_t kMaxTitleWords = 1024;
} // namespace

DesktopBrowserWindows::DesktopBrowserWindows(QString home)
    : ListTopLevels(&DesktopBrowserWindows::X11TopLevels)
    , m_home(home.isEmpty() ? QDir::homePath() : std::move(home))
{
}

DesktopBrowserWindows::WindowList DesktopBrowserWindows::X11TopLevels()
{
    // A Wayland session's X server knows only the programs that run through it.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return std::nullopt;
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t stacking = atom(connection, "_NET_CLIENT_LIST_STACKING");
    const xcb_atom_t clients = atom(connection, "_NET_CLIENT_LIST");
    const xcb_atom_t wmName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");

    // The stacking order lists the lowest window first.
    bool stacked = true;
    QByteArray list
        = propertyBytes(connection, xcb_get_property(connection, 0, root, stacking, XCB_ATOM_WINDOW, 0, kMaxWindows));
    if (list.isEmpty()) {
        stacked = false;
        list = propertyBytes(
            connection, xcb_get_property(connection, 0, root, clients, XCB_ATOM_WINDOW, 0, kMaxWindows));
    }
    if (list.isEmpty() && stacking == XCB_ATOM_NONE && clients == XCB_ATOM_NONE)
        return std::nullopt; // no window manager that lists its windows
    QList<xcb_window_t> ids;
    for (qsizetype at = 0; at + qsizetype(sizeof(xcb_window_t)) <= list.size(); at += sizeof(xcb_window_t)) {
        xcb_window_t id;
        memcpy(&id, list.constData() + at, sizeof id);
        ids.append(id);
    }
    if (stacked)
        std::reverse(ids.begin(), ids.end());

    // All questions first, then the answers: one round trip for the whole list.
    struct Pending
    {
        xcb_get_property_cookie_t windowClass;
        xcb_get_property_cookie_t name;
        xcb_get_property_cookie_t legacyName;
    };
    QList<Pending> pending;
    for (const xcb_window_t id : std::as_const(ids))
        pending.append({xcb_get_property(connection, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, kMaxTitleWords),
            xcb_get_property(connection, 0, id, wmName, utf8, 0, kMaxTitleWords),
            xcb_get_property(connection, 0, id, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, kMaxTitleWords)});
    QList<TopLevel> windows;
    for (const Pending& window : std::as_const(pending)) {
        // WM_CLASS: the instance and the class, each ended by a zero byte.
        const QList<QByteArray> parts = propertyBytes(connection, window.windowClass).split('\0');
        const QByteArray name = propertyBytes(connection, window.name);
        const QByteArray legacy = propertyBytes(connection, window.legacyName);
        TopLevel top;
        top.windowClass = QString::fromUtf8(parts.value(1, parts.value(0)));
        top.title = name.isEmpty() ? QString::fromLatin1(legacy) : QString::fromUtf8(name);
        windows.append(top);
    }
    return windows;
}

QString DesktopBrowserWindows::BrowserOfClass(const QString& windowClass)
{
    const QString lower = windowClass.toLower();
    if (lower.contains(QLatin1String("firefox")) || lower == QLatin1String("navigator"))
        return QString::fromLatin1(BrowserSessions::kFirefox);
    if (lower.contains(QLatin1String("chromium")))
        return QString::fromLatin1(BrowserSessions::kChromium);
    if (lower.contains(QLatin1String("google-chrome")))
        return QString::fromLatin1(BrowserSessions::kChrome);
    return {};
}

QString DesktopBrowserWindows::PageTitleOf(const QString& windowTitle)
{
    static const QStringList names{QStringLiteral("Firefox"), QStringLiteral("Mozilla"), QStringLiteral("Chromium"),
        QStringLiteral("Google Chrome")};
    const auto isBrowserName = [](const QString& text) {
        for (const QString& name : names)
            if (text.contains(name, Qt::CaseInsensitive))
                return true;
        return false;
    };
    const QString title = windowTitle.trimmed();
    if (isBrowserName(title) && !title.contains(QLatin1Char(' ') + QChar(0x2014))
        && !title.contains(QLatin1String(" - ")) && !title.contains(QLatin1Char(' ') + QChar(0x2013)))
        return {}; // the browser's name alone: an empty tab
    qsizetype cut = -1;
    for (const QString& separator : {QStringLiteral(" - "), QStringLiteral(" \u2014 "), QStringLiteral(" \u2013 ")})
        cut = std::max(cut, title.lastIndexOf(separator));
    if (cut >= 0 && isBrowserName(title.mid(cut)))
        return title.left(cut).trimmed();
    return title;
}

QList<BrowserWindows::Window> DesktopBrowserWindows::Join(
    const WindowList& topLevels, const QList<BrowserSessions::SessionWindow>& sessions)
{
    QList<Window> windows;
    if (!topLevels) {
        for (const BrowserSessions::SessionWindow& session : sessions)
            windows.append({session.title, {}, session.browser, session.title, session.address});
        return windows;
    }
    QList<bool> used(sessions.size(), false);
    for (const TopLevel& top : *topLevels) {
        Window window{top.title, {}};
        window.browser = BrowserOfClass(top.windowClass);
        if (!window.browser.isEmpty()) {
            window.pageTitle = PageTitleOf(top.title);
            for (qsizetype i = 0; i < sessions.size(); ++i) {
                if (!used[i] && sessions[i].browser == window.browser && sessions[i].title == window.pageTitle) {
                    used[i] = true;
                    window.address = sessions[i].address;
                    break;
                }
            }
        }
        windows.append(window);
    }
    // A browser with one window left without a page and one session window left: the two are one
    // (the page's title changed since the session was written).
    QHash<QString, QList<qsizetype>> openWindows;
    QHash<QString, QList<qsizetype>> openSessions;
    for (qsizetype i = 0; i < windows.size(); ++i)
        if (!windows[i].browser.isEmpty() && windows[i].address.isEmpty())
            openWindows[windows[i].browser].append(i);
    for (qsizetype i = 0; i < sessions.size(); ++i)
        if (!used[i])
            openSessions[sessions[i].browser].append(i);
    for (auto it = openWindows.cbegin(); it != openWindows.cend(); ++it) {
        const QList<qsizetype> left = openSessions.value(it.key());
        if (it->size() == 1 && left.size() == 1) {
            Window& window = windows[it->front()];
            window.address = sessions[left.front()].address;
            window.pageTitle = sessions[left.front()].title;
        }
    }
    return windows;
}

QList<BrowserWindows::Window> DesktopBrowserWindows::windows()
{
    const BrowserSessions::Sessions sessions = BrowserSessions::ReadSessions(BrowserSessions::FindSessionFiles(m_home));
    m_problems = sessions.problems;
    return Join(ListTopLevels ? ListTopLevels() : std::nullopt, sessions.windows);
}

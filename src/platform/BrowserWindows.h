#pragma once

#include "platform/BrowserSessions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The desktop's top-level windows as the browser capture reads them: the visible windows in
// Z order (uppermost first), with the class names and texts of their child windows.
class BrowserWindows
{
public:
    struct Child
    {
        QString className;
        QString text;
    };
    struct Window
    {
        QString title;
        QList<Child> children;
        // Set for a window the desktop knows as a browser's: the browser ("firefox"), and the
        // title and address of the page its current tab shows (the address empty when unknown).
        QString browser = {};
        QString pageTitle = {};
        QString address = {};
    };

    virtual ~BrowserWindows() = default;
    // Whether the desktop lets the program read windows at all.
    virtual bool available() const = 0;
    virtual QList<Window> windows() = 0;
    // What went wrong in the last windows() (a browser's session file that could not be read), one
    // message each; empty when nothing did.
    virtual QStringList problems() const { return {}; }
};

// The Linux desktop: the X11 window list (the window manager's client list in stacking order, each
// window's class and title) and the browsers' own session files, which tell the page each browser
// window shows. Where there is no window list (Wayland, no display), the windows of the session
// files stand for themselves.
class DesktopBrowserWindows : public BrowserWindows
{
public:
    // A top-level window as the window manager lists it.
    struct TopLevel
    {
        QString windowClass; // the class part of WM_CLASS ("firefox", "Chromium")
        QString title;
    };
    using WindowList = std::optional<QList<TopLevel>>;

    // The sessions of the browsers below the home folder.
    explicit DesktopBrowserWindows(QString home = {});

    bool available() const override { return true; }
    QList<Window> windows() override;
    QStringList problems() const override { return m_problems; }

    // The window manager's list, uppermost first; nothing where the desktop offers none. The X11
    // list unless replaced.
    std::function<WindowList()> ListTopLevels;
    // The X11 list (EWMH _NET_CLIENT_LIST_STACKING, else _NET_CLIENT_LIST); nothing without an X11
    // display or in a Wayland session.
    static WindowList X11TopLevels();

    // The browser a window class belongs to (BrowserSessions::kFirefox, …); empty for others.
    static QString BrowserOfClass(const QString& windowClass);
    // The page title of a browser window's title: the title without the browser's name at its end.
    static QString PageTitleOf(const QString& windowTitle);
    // The windows for the capture: each top-level window in order, a browser's with the page of
    // its session window (the one of the same browser with the same title; else, when one window
    // and one session window of the browser are left over, that one). Without a window list, the
    // session windows themselves.
    static QList<Window> Join(const WindowList& topLevels, const QList<BrowserSessions::SessionWindow>& sessions);

private:
    QString m_home;
    QStringList m_problems;
};

// A fixed list of windows, for tests.
class ListedBrowserWindows : public BrowserWindows
{
public:
    QList<Window> Windows;
    QStringList Problems;
    bool available() const override { return true; }
    QList<Window> windows() override { return Windows; }
    QStringList problems() const override { return Problems; }
};

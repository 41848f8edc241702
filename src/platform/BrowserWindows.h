#pragma once

#include <QList>
#include <QString>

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
    };

    virtual ~BrowserWindows() = default;
    // Whether the desktop lets the program read windows at all.
    virtual bool available() const = 0;
    virtual QList<Window> windows() = 0;
};

// The Linux desktop: no browser shows its address to other programs, so no window is listed.
class DesktopBrowserWindows : public BrowserWindows
{
public:
    bool available() const override { return false; }
    QList<Window> windows() override { return {}; }
};

// A fixed list of windows, for tests.
class ListedBrowserWindows : public BrowserWindows
{
public:
    QList<Window> Windows;
    bool available() const override { return true; }
    QList<Window> windows() override { return Windows; }
};

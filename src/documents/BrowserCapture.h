#pragma once

#include "platform/BrowserWindows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Taking over the address of a page shown in a web browser: which windows are browsers, what
// their page is called and which address fields hold an address.
namespace BrowserCapture {
struct Page
{
    QString title;
    QString address;
};

// The markers of browser window titles, in this order: "- Microsoft Internet Explorer",
// "Netscape", "Mozilla", "Opera - [", and the administration's own title when it is given.
QStringList TitleMarkers(const QString& adminTitle);
// The page title of a browser window's title: the title before the first marker found (with a
// trailing "-" cut), or for "Opera - [" the title after it without its last two characters;
// trimmed. nullopt when no marker is in the title.
std::optional<QString> PageTitle(const QString& windowTitle, const QStringList& markers);
// An address field's text is taken when, lower-cased, it begins with "http", "ftp://" or
// "file://", or when it names an existing file.
bool IsAddress(const QString& text);
// The pages of the browser windows: each window whose title holds a marker, with the text of every
// child window of the address field class that is an address; a window the desktop knows as a
// browser's with its page's title and address when that is an address. With firstOnly the search ends
// after the first browser window.
QList<Page> FindPages(
    const QList<BrowserWindows::Window>& windows, const QStringList& markers, const QString& editClass, bool firstOnly);

// The caption of a page's menu item: its title, or its address when it has none, with every "&"
// doubled; MenuCaptionText gives the title back.
QString MenuCaption(const Page& page);
QString MenuCaptionText(const QString& caption);
} // namespace BrowserCapture

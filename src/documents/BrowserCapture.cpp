/*
 * Finds the pages shown in browser windows. Each window's title is checked against a list of title
 * markers, or the desktop's own page title is used when the window is known as a browser. Child
 * address fields, and the window's own address, are kept when they look like an address. The title
 * and address pairs feed menu items, whose "&" characters are escaped and restored.
 */
#include "documents/BrowserCapture.h"

#include <QFileInfo>

namespace BrowserCapture {
namespace {
const QString kOpera = QStringLiteral("Opera - [");
}

QStringList TitleMarkers(const QString& adminTitle)
{
    QStringList markers = {
        QStringLiteral("- Microsoft Internet Explorer"), QStringLiteral("Netscape"), QStringLiteral("Mozilla"), kOpera};
    // The administration's own title is an extra marker only when one is given.
    if (!adminTitle.isEmpty())
        markers << adminTitle;
    return markers;
}

std::optional<QString> PageTitle(const QString& windowTitle, const QStringList& markers)
{
    for (const QString& marker : markers) {
        const qsizetype at = windowTitle.indexOf(marker);
        // An empty marker would be found at position 0 of every title, so it is skipped.
        if (marker.isEmpty() || at < 0)
            continue;
        QString title;
        if (marker == kOpera) {
            title = windowTitle;
            title.remove(at, marker.size());
            title.chop(2);
        } else {
            title = windowTitle.left(at);
            // The separator before the marker is cut. For example, "Seite - Mozilla Firefox" gives
            // "Seite - ", whose second-to-last character is "-", so the result is "Seite" after
            // chop and trim.
            if (title.size() >= 2 && title[title.size() - 2] == QLatin1Char('-'))
                title.chop(2);
        }
        return title.trimmed();
    }
    return std::nullopt;
}

bool IsAddress(const QString& text)
{
    const QString lower = text.toLower();
    return lower.startsWith(QLatin1String("http")) || lower.startsWith(QLatin1String("ftp://"))
        || lower.startsWith(QLatin1String("file://")) || (!text.isEmpty() && QFileInfo(text).isFile());
}

QList<Page> FindPages(
    const QList<BrowserWindows::Window>& windows, const QStringList& markers, const QString& editClass, bool firstOnly)
{
    QList<Page> pages;
    for (const BrowserWindows::Window& window : windows) {
        // A window the desktop knows as a browser's brings its page's title; others are recognised
        // by the markers in their title.
        const std::optional<QString> title
            = window.browser.isEmpty() ? PageTitle(window.title.left(250), markers) : window.pageTitle.trimmed();
        if (!title)
            continue;
        for (const BrowserWindows::Child& child : window.children) {
            const QString text = child.text.left(200);
            if (child.className.left(100) == editClass && IsAddress(text))
                pages.append({*title, text});
        }
        if (!window.address.isEmpty() && IsAddress(window.address))
            pages.append({*title, window.address});
        // firstOnly stops after the first window that has a title; windows without one do not
        // count.
        if (firstOnly)
            break;
    }
    return pages;
}

QString MenuCaption(const Page& page)
{
    QString caption = page.title.isEmpty() ? page.address : page.title;
    // In a menu caption "&" marks a shortcut letter, so a literal "&" is doubled. For example, "A
    // & B" becomes "A && B".
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString MenuCaptionText(const QString& caption)
{
    return QString(caption).replace(QLatin1String("&&"), QLatin1String("&"));
}
} // namespace BrowserCapture

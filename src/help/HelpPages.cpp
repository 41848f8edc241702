/*
 * Reads every HTML page of the help folder once, at construction, and keeps three lists: the page
 * file names with "index.html" first, each anchor name with its page URL, and the sections that
 * begin at headings opening with an anchor. The other methods only read these lists. A topic or
 * anchor lookup scans the anchors in page order, so if two pages share a name the earlier page
 * wins. The search filters the sections by a plain substring match. Pages that cannot be opened
 * are left out of every list.
 */
#include "help/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {
// Only a name attribute in double quotes straight after "<a" and white space counts; single quotes
// or id attributes are not found.
const QRegularExpression kAnchor(QStringLiteral("<a\\s+name=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
// Group 1 is the level, 1 to 3, and the back reference \1 requires the closing tag to have the
// same level. Group 2 is the anchor name; the anchor must come first in the heading and be empty.
// Group 3 is the title, matched lazily up to the first fitting closing tag. With dots matching
// line breaks, a heading may span several lines.
const QRegularExpression kHeading(
    QStringLiteral("<h([1-3])[^>]*>\\s*<a\\s+name=\"([^\"]+)\"[^>]*>\\s*</a>(.*?)</h\\1>"),
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression kTag(QStringLiteral("<[^>]*>"));

// Each tag becomes a space rather than nothing, so "a<br>b" gives "a b" and words on either side
// of a tag stay apart. Only the five entities below are decoded, and simplified() then squeezes
// runs of white space into one space.
QString plainText(const QString& html)
{
    QString text = html;
    text.replace(kTag, QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    return text.simplified();
}
} // namespace

HelpPages::HelpPages(const QString& folder)
    : m_folder(folder)
{
    const QDir dir(folder);
    QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    // QDir::Name has sorted the pages by name; moving index.html to the front makes it the page
    // startPage answers.
    if (pages.removeOne(QStringLiteral("index.html")))
        pages.prepend(QStringLiteral("index.html"));
    for (const QString& page : pages) {
        QFile file(dir.filePath(page));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        const QUrl pageUrl = QUrl::fromLocalFile(dir.absoluteFilePath(page));
        m_pages << page;
        for (const QString& name : anchorNames(html)) {
            QUrl url = pageUrl;
            url.setFragment(name);
            m_anchors.append({name, url});
        }
        // Each heading with an anchor starts a section that runs to the next such heading.
        QList<QRegularExpressionMatch> headings;
        for (auto it = kHeading.globalMatch(html); it.hasNext();)
            headings << it.next();
        // Worked example: headings matched at offsets 100 and 500 in a page of 900 characters give
        // a first section running from the first heading's end to 500 and a second running from
        // the second heading's end to 900.
        for (qsizetype i = 0; i < headings.size(); ++i) {
            const QRegularExpressionMatch& heading = headings[i];
            const qsizetype end = i + 1 < headings.size() ? headings[i + 1].capturedStart() : html.size();
            Section section;
            section.level = heading.captured(1).toInt();
            section.title = plainText(heading.captured(3));
            section.url = pageUrl;
            section.url.setFragment(heading.captured(2));
            section.text = plainText(html.mid(heading.capturedEnd(), end - heading.capturedEnd()));
            m_sections << section;
        }
    }
}

QUrl HelpPages::startPage() const
{
    return m_pages.isEmpty() ? QUrl() : QUrl::fromLocalFile(QDir(m_folder).absoluteFilePath(m_pages.first()));
}

QUrl HelpPages::topicUrl(int topic) const
{
    return anchorUrl(QString::number(topic));
}

QUrl HelpPages::anchorUrl(const QString& name) const
{
    for (const auto& [anchor, url] : m_anchors)
        if (anchor == name)
            return url;
    return {};
}

QList<int> HelpPages::topics() const
{
    QList<int> numbers;
    for (const auto& entry : m_anchors) {
        bool isNumber = false;
        // Only a name that is wholly a number counts, so "12a" and "search" are left out.
        const int topic = entry.first.toInt(&isNumber);
        if (isNumber)
            numbers << topic;
    }
    // Sorting and then unique drops a topic number that several pages share, leaving each number
    // once, in ascending order.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

QList<HelpPages::Section> HelpPages::search(const QString& query) const
{
    // Only plain spaces separate the words, so a tab stays inside a word.
    const QStringList words = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<Section> found;
    // Without this check an empty query would match every section, since all_of over no words is
    // true.
    if (words.isEmpty())
        return found;
    for (const Section& section : m_sections) {
        // Each word only has to turn up somewhere in the title or the text, and as a substring, so
        // "such" finds "Suchen".
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return section.title.contains(word, Qt::CaseInsensitive)
                || section.text.contains(word, Qt::CaseInsensitive);
        });
        if (all)
            found << section;
    }
    return found;
}

QStringList HelpPages::anchorNames(const QString& html)
{
    QStringList names;
    for (auto it = kAnchor.globalMatch(html); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The program's help: HTML pages in one folder ("help" in the program folder), "index.html" first.
// A help topic is an anchor named by its number (<a name="1507"></a>) on one of the pages; a heading
// that starts with an anchor (<h2><a name="search"></a>Suchen</h2>) is an entry of the contents and the
// start of a section that the search looks through.
class HelpPages
{
public:
    struct Section
    {
        int level = 1; // 1 to 3, as the heading
        QString title;
        QUrl url; // page and anchor
        QString text; // the section's text without tags, for the search
    };

    explicit HelpPages(const QString& folder);

    const QString& folder() const { return m_folder; }
    // The first page, or an empty URL when the folder has none.
    QUrl startPage() const;
    // The page and anchor of a topic number; empty when no page has that anchor.
    QUrl topicUrl(int topic) const;
    // The same for any anchor name (a number or a word).
    QUrl anchorUrl(const QString& name) const;
    // Every topic number that has an anchor, ascending.
    QList<int> topics() const;
    // The sections of all pages in the order of the pages and of their headings.
    const QList<Section>& sections() const { return m_sections; }
    // The sections whose title or text holds every word of the query (letter case ignored).
    QList<Section> search(const QString& query) const;

    // The anchor names of a page's HTML text, in their order.
    static QStringList anchorNames(const QString& html);

private:
    QString m_folder;
    QList<QString> m_pages; // file names, index.html first
    QList<QPair<QString, QUrl>> m_anchors;
    QList<Section> m_sections;
};

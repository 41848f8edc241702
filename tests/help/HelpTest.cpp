/*
 * Checks the help system from several sides. It scans the program's sources for every help topic
 * number and requires an anchor for each one in the German help pages, and it requires the English
 * pages to carry the same anchors. It tests HelpPages on a small folder written on the spot, and
 * LocalisedFolder under several default locales. It drives THelpWindow through topics, history and
 * search, and checks the HowTo PDFs built into the program folder by name and picture count. The
 * source tree comes from DOXAREL_SOURCE_DIR, and the built program folder comes from TestEnv.
 */
#include "TestEnvironment.h"
#include "common/LocaleFormats.h"
#include "help/HelpPages.h"
#include "help/HelpWindow.h"
#include "properties/LayoutModel.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {
// The source tree is compiled in, so the scan and the anchor checks read the sources and help
// pages in the tree rather than an installed copy.
const QString kSource = QStringLiteral(DOXAREL_SOURCE_DIR);

// The help topic numbers written in the program's sources: named topic constants (kHelpTopic = 1050,
// kIndexBusyHelpTopic = 4509, kHelpRebuild = 4524), the "helpTopic" property of controls and actions,
// message boxes with a Help button and their topic, the helpers that give an action or a window its
// topic, and the topics of the fields.
QMap<int, QString> topicsInSources()
{
    // Each pattern captures the topic in group 1. In the first one, the lookahead rejects a number
    // followed by "<<", so "kHelpTopic = 1050" counts but an assignment such as "helpFlags = 1 <<
    // 3" does not.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("[Hh]elp\\w*\\s*=\\s*(\\d+)\\b(?!\\s*<<)")),
        QRegularExpression(QStringLiteral("\"helpTopic\",\\s*(\\d+)\\)")),
        QRegularExpression(QStringLiteral("withHelpTopic\\([^;]*?,\\s*(\\d+)\\)\\s*;")),
        QRegularExpression(QStringLiteral("\\baction\\(\"\\w+\",[^;]*?,\\s*(\\d+)\\);")),
        QRegularExpression(QStringLiteral("openHelp\\(QStringLiteral\\(\"(\\d+)\"\\)\\)")),
        QRegularExpression(QStringLiteral("Dialogs::Help,\\s*(\\d+)")),
    };
    // Maps each topic to the file it was found in, for the failure message. insert overwrites, so
    // a topic found in several files keeps the last file scanned, and the keys come out in
    // ascending order.
    QMap<int, QString> topics;
    QDirIterator files(kSource + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // A file that cannot be opened is skipped without failing the test.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpression& pattern : patterns)
            for (auto it = pattern.globalMatch(text); it.hasNext();) {
                const int topic = it.next().captured(1).toInt();
                // Drops the topic 0 and digit strings too long for an int, since toInt returns 0
                // for those.
                if (topic > 0)
                    topics.insert(topic, QFileInfo(path).fileName());
            }
    }
    // These field names are passed to HelpTopicForField with all four panel and check-box
    // combinations, giving up to 72 topics; combinations that share a number collapse into one
    // key.
    const QStringList fields
        = {"DOCID", "APPLNAME", "DOCNO", "NAME", "PROJECT", "CATEGORY", "STATE", "USERNAME", "MAILFROM", "TEMPLATE",
            "FILENAME", "FAVORITE", "CREATEDATE", "EDITDATE", "FTIUPDATE", "LASTREMARK", "NOTES", "EIGENESFELD"};
    for (const QString& field : fields)
        for (const bool onPanel : {false, true})
            for (const bool checkBox : {false, true})
                topics.insert(HelpTopicForField(field, onPanel, checkBox), QStringLiteral("LayoutModel.cpp"));
    return topics;
}
} // namespace

TEST(HelpPagesTest, EveryTopicOfTheProgramHasItsAnchor)
{
    // These known topics guard against a scan that silently finds nothing, for instance after a
    // pattern stops matching the sources.
    const QMap<int, QString> topics = topicsInSources();
    // The scan finds the topics of the menus, the search panel and the dialogs.
    for (const int known : {11, 537, 1000, 1050, 1500, 1507, 1519, 4509, 5401, 20201})
        EXPECT_TRUE(topics.contains(known)) << known;
    const HelpPages pages(kSource + QStringLiteral("/data/help"));
    const QList<int> anchors = pages.topics();
    // Each entry reads "topic (file)", so a failure names where the unanchored topic is used.
    QStringList missing;
    for (auto it = topics.begin(); it != topics.end(); ++it)
        if (!anchors.contains(it.key()))
            missing << QStringLiteral("%1 (%2)").arg(it.key()).arg(it.value());
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    // The English pages have every anchor of the German ones: a topic opens in either language.
    const HelpPages english(kSource + QStringLiteral("/data/help/en"));
    // The lists must match element for element, so both languages need the same anchors in the
    // same order.
    EXPECT_EQ(english.topics(), anchors);
    // Only the counts are compared, because the section titles differ by language.
    EXPECT_EQ(english.sections().size(), pages.sections().size()) << "the same contents";
    // Every picture the pages show is shipped with them.
    for (const char* folder : {"/data/help", "/data/help/en"}) {
        const QDir help(kSource + QLatin1String(folder));
        // Only double-quoted src values directly after "<img " are found, and each one is resolved
        // relative to the folder of its page.
        static const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
        for (const QString& page : help.entryList({QStringLiteral("*.html")})) {
            QFile file(help.filePath(page));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            for (auto it = image.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
                const QString picture = it.next().captured(1);
                EXPECT_TRUE(QFileInfo::exists(help.filePath(picture)))
                    << folder << "/" << page.toStdString() << ": " << picture.toStdString();
            }
        }
    }
}

TEST(HelpPagesTest, ThePagesOfTheProgramsLanguage)
{
    const QString help = TestEnv::makeFolder(QStringLiteral("help"));
    TestEnv::makeFolder(QStringLiteral("help/en"));
    const QString guides = TestEnv::makeFolder(QStringLiteral("HowTo"));
    // Saves the default locale, which setDefault below changes for the whole process. The window
    // test expects German texts.
    const QLocale before;
    const struct
    {
        const char* locale;
        QString helpFolder;
        QString guidesFolder;
    } cases[] = {
        {"de_DE", help, guides}, {"de_AT", help, guides}, {"C", help, guides},
        {"en_US", QDir(help).filePath(QStringLiteral("en")), guides}, // no English guides there
        {"en_GB", QDir(help).filePath(QStringLiteral("en")), guides},
        {"fr_FR", help, guides}, // no French pages: the German ones
    };
    for (const auto& c : cases) {
        // LocalisedFolder is given the base folder and is expected to choose a language subfolder
        // from the default locale. de_*, C and fr_FR all keep the base folder.
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        EXPECT_EQ(LocalisedFolder(help), c.helpFolder) << c.locale;
        EXPECT_EQ(LocalisedFolder(guides), c.guidesFolder) << c.locale;
    }
    // Every check in the loop is a non-fatal EXPECT, so this restore always runs.
    QLocale::setDefault(before);
}

TEST(HelpPagesTest, TopicsSectionsAndSearchOfTheHelpFolder)
{
    const QString folder = TestEnv::home() + QStringLiteral("help");
    QDir().mkpath(folder);
    auto write = [&](const QString& name, const QString& html) {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
    };
    // b.html is written before index.html, yet index.html must be the start page and the first
    // section, so that order does not come from the order of writing.
    write(QStringLiteral("b.html"), QStringLiteral("<h2><a name=\"b\"></a>Zweite</h2><p><a name=\"77\"></a>Kiwi</p>"));
    write(QStringLiteral("index.html"),
        QStringLiteral("<h1><a name=\"start\"></a>Start</h1><p>Apfel &amp; Birne</p>"
                       "<h2><a name=\"sub\"></a>Unter</h2><p><a name=\"12\"></a>Birne allein</p>"));
    const HelpPages pages(folder);
    EXPECT_EQ(pages.startPage().fileName(), QStringLiteral("index.html"));
    // Only numeric anchors are topics: "b", "start" and "sub" are left out, which leaves 12 and
    // 77.
    EXPECT_EQ(pages.topics(), (QList<int>{12, 77}));
    EXPECT_EQ(pages.topicUrl(77).fileName(), QStringLiteral("b.html"));
    EXPECT_EQ(pages.topicUrl(77).fragment(), QStringLiteral("77"));
    // An unknown topic or anchor yields an empty URL rather than a fallback page.
    EXPECT_TRUE(pages.topicUrl(13).isEmpty());
    EXPECT_EQ(pages.anchorUrl(QStringLiteral("sub")).fragment(), QStringLiteral("sub"));
    EXPECT_TRUE(pages.anchorUrl(QStringLiteral("fehlt")).isEmpty());
    // Each heading starts a section, so the two pages give Start (h1), then Unter and Zweite (h2).
    ASSERT_EQ(pages.sections().size(), 3);
    EXPECT_EQ(pages.sections()[0].title, QStringLiteral("Start")); // index.html first
    // The section text is plain text with entities decoded, so "&amp;" becomes "&".
    EXPECT_EQ(pages.sections()[0].text, QStringLiteral("Apfel & Birne"));
    EXPECT_EQ(pages.sections()[1].level, 2);
    const struct
    {
        const char* query;
        QStringList titles;
    } searches[] = {
        {"birne", {"Start", "Unter"}},
        {"Apfel Birne", {"Start"}},
        {"unter", {"Unter"}},
        {"Pflaume", {}},
        {"  ", {}},
    };
    for (const auto& s : searches) {
        QStringList titles;
        for (const HelpPages::Section& section : pages.search(QString::fromUtf8(s.query)))
            titles << section.title;
        EXPECT_EQ(titles, s.titles) << s.query;
    }
}

TEST(HelpWindowTest, TopicsContentsSearchAndHistory)
{
    // Uses the real help built into the program folder, so the texts and topics asserted below
    // depend on the shipped pages.
    THelpWindow window(TestEnv::programFolder() + QStringLiteral("help"));
    ASSERT_GT(window.Contents->topLevelItemCount(), 0);
    EXPECT_TRUE(window.ShowTopic(1507));
    EXPECT_TRUE(window.isVisible());
    // ShowTopic opens the page of the anchor, so the browser source carries the topic as its
    // fragment.
    EXPECT_EQ(window.Browser->source().fragment(), QStringLiteral("1507"));
    EXPECT_TRUE(window.Browser->toPlainText().contains(QStringLiteral("Projektnavigator")));
    EXPECT_TRUE(window.ShowTopic(1500));
    // Showing a second topic puts the first one on the history, which enables Back.
    EXPECT_TRUE(window.ActBack->isEnabled());
    window.ActBack->trigger();
    EXPECT_EQ(window.Browser->source().fragment(), QStringLiteral("1507"));
    window.ActForward->trigger();
    EXPECT_EQ(window.Browser->source().fragment(), QStringLiteral("1500"));
    // An unknown topic shows the contents.
    EXPECT_FALSE(window.ShowTopic(424242));
    EXPECT_EQ(window.Browser->source().fileName(), QStringLiteral("index.html"));
    EXPECT_TRUE(window.Browser->source().fragment().isEmpty());

    // A picture of the window where DOXAREL_SCREENSHOT_DIR asks for one.
    if (const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR"); !folder.isEmpty()) {
        window.ShowTopic(1500);
        window.grab().save(folder + QStringLiteral("/help-window.png"));
    }

    // Search lists the matching sections and opens the first hit, so the browser moves to the
    // anchor 1050 of "Dokumente löschen".
    window.Search(QStringLiteral("Papierkorb"));
    ASSERT_GE(window.SearchResults->count(), 1);
    EXPECT_EQ(window.SearchResults->item(0)->text(), QStringLiteral("Dokumente löschen"));
    EXPECT_EQ(window.Browser->source().fragment(), QStringLiteral("1050"));
    // A search with no hits still fills the list with a single placeholder line.
    window.Search(QStringLiteral("Xylophon"));
    EXPECT_EQ(window.SearchResults->count(), 1);
    EXPECT_EQ(window.SearchResults->item(0)->text(), QStringLiteral("Keine Seite gefunden."));
}

TEST(HowToTest, TheShortGuidesAreMadeFromTheGuidePages)
{
    // One PDF per guide page, named by its title, made at build time into the program folder.
    const QDir howTo(TestEnv::programFolder() + QStringLiteral("HowTo"));
    // QDir::Name sorts by file name, so the expected lists are in that order.
    const QStringList guides = howTo.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    EXPECT_EQ(guides, (QStringList{"Dokumente suchen.pdf", "Erste Schritte.pdf", "Menüs anpassen.pdf"}));
    // The pictures of a page are in its guide.
    const struct
    {
        const char* guide;
        int pictures;
    } expected[] = {{"Dokumente suchen.pdf", 2}, {"Erste Schritte.pdf", 2}, {"Menüs anpassen.pdf", 1}};
    // The English guides from the English pages.
    const QStringList english
        = QDir(howTo.filePath(QStringLiteral("en"))).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // The English names sort differently from the German ones, so "Customising" comes first here.
    EXPECT_EQ(english, (QStringList{"Customising the menus.pdf", "Finding documents.pdf", "First steps.pdf"}));
    for (const auto& e : expected) {
        QFile file(howTo.filePath(QString::fromUtf8(e.guide)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << e.guide;
        const QByteArray pdf = file.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF-")) << e.guide;
        // Counts image objects by the literal "/Subtype /Image" entry in the raw bytes, so the
        // count relies on the image dictionaries being stored uncompressed with exactly that
        // spacing.
        EXPECT_EQ(pdf.count("/Subtype /Image"), e.pictures) << e.guide;
    }
}

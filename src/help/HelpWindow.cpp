/*
 * Builds the help window around a HelpPages object loaded from the folder: a tool bar for back,
 * forward and the contents, a tab widget holding the contents tree and the search tab, and a text
 * browser beside them. Every way of showing a page goes through showUrl. It ignores an empty URL,
 * loads the page and brings the window forward, so ShowTopic, ShowAnchor and Search also reveal a
 * hidden window. The contents tree is filled once, at construction, from the sections. Each tree
 * item keeps its URL under kUrlRole and its heading level under the next role, which fillContents
 * reads back while nesting.
 */
#include "help/HelpWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The role under which tree items and search result items keep their page URL; the contents tree
// keeps the heading level in the role after it.
constexpr int kUrlRole = Qt::UserRole;
} // namespace

THelpWindow::THelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_pages(folder)
{
    setObjectName(QStringLiteral("FormHelp"));
    setWindowTitle(tr("Hilfe"));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBarHelp"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ActBack = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), tr("&Zurück"));
    ActBack->setObjectName(QStringLiteral("ActBack"));
    ActBack->setShortcut(QKeySequence::Back);
    ActForward = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next")), tr("&Vorwärts"));
    ActForward->setObjectName(QStringLiteral("ActForward"));
    ActForward->setShortcut(QKeySequence::Forward);
    ActHome = bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), tr("&Inhalt"));
    ActHome->setObjectName(QStringLiteral("ActHome"));
    layout->addWidget(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    Tabs = new QTabWidget(splitter);
    Contents = new QTreeWidget(Tabs);
    Contents->setObjectName(QStringLiteral("TreeContents"));
    Contents->setHeaderHidden(true);
    Tabs->addTab(Contents, tr("Inhalt"));
    auto* searchPage = new QWidget(Tabs);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->addWidget(new QLabel(tr("Suchbegriffe:"), searchPage));
    EditSearch = new QLineEdit(searchPage);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(EditSearch, 1);
    auto* searchButton = new QPushButton(tr("&Suchen"), searchPage);
    searchRow->addWidget(searchButton);
    searchLayout->addLayout(searchRow);
    SearchResults = new QListWidget(searchPage);
    SearchResults->setObjectName(QStringLiteral("ListSearchResults"));
    searchLayout->addWidget(SearchResults, 1);
    Tabs->addTab(searchPage, tr("Suchen"));
    Browser = new QTextBrowser(splitter);
    Browser->setObjectName(QStringLiteral("Browser"));
    // Links that the browser treats as external are handed to the system rather than loaded here;
    // help pages in the folder are still followed inside the browser.
    Browser->setOpenExternalLinks(true);
    splitter->addWidget(Tabs);
    splitter->addWidget(Browser);
    // The browser takes any extra width when the window is resized. The starting sizes of 240 and
    // 660 add up to the window's width of 900.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 660});
    layout->addWidget(splitter, 1);

    connect(ActBack, &QAction::triggered, Browser, &QTextBrowser::backward);
    connect(ActForward, &QAction::triggered, Browser, &QTextBrowser::forward);
    connect(ActHome, &QAction::triggered, this, &THelpWindow::ShowContents);
    // The back and forward actions follow the browser's history. They start disabled because
    // nothing has been visited yet.
    connect(Browser, &QTextBrowser::backwardAvailable, ActBack, &QAction::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ActForward, &QAction::setEnabled);
    ActBack->setEnabled(false);
    ActForward->setEnabled(false);
    // A click and a keyboard activation (Enter or double click) both open the item's page.
    connect(Contents, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem* item) { showUrl(item->data(0, kUrlRole).toUrl()); });
    connect(Contents, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { showUrl(item->data(0, kUrlRole).toUrl()); });
    // The same search runs for Return in the field and for the button.
    auto search = [this] { Search(EditSearch->text()); };
    connect(EditSearch, &QLineEdit::returnPressed, this, search);
    connect(searchButton, &QPushButton::clicked, this, search);
    connect(SearchResults, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        showUrl(item->data(kUrlRole).toUrl());
        // The first word searched for is marked on the page.
        const QString word = EditSearch->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
        if (!word.isEmpty())
            Browser->find(word);
    });
    fillContents();
}

void THelpWindow::fillContents()
{
    // The headings as a tree: a heading belongs under the last one of a smaller level.
    QList<QTreeWidgetItem*> parents;
    for (const HelpPages::Section& section : m_pages.sections()) {
        // The parents list works as a stack of open headings. Worked example: levels 1, 2, 2, 1, 3
        // give a top item; the first 2 beneath it; the second 2 pops the first (2 >= 2) and sits
        // beside it; the next 1 pops everything and is a new top item; the 3 goes straight under
        // that 1, since no level-2 heading lies between them.
        while (!parents.isEmpty() && parents.last()->data(0, Qt::UserRole + 1).toInt() >= section.level)
            parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(Contents) : new QTreeWidgetItem(parents.last());
        item->setText(0, section.title);
        item->setData(0, kUrlRole, section.url);
        item->setData(0, Qt::UserRole + 1, section.level);
        parents << item;
    }
    // Depth 0 opens only the top level, so the second-level headings show and deeper ones stay
    // folded.
    Contents->expandToDepth(0);
}

void THelpWindow::showUrl(const QUrl& url)
{
    // An empty URL (a missing start page, or the "no page found" item, which holds no URL) leaves
    // the window as it is.
    if (url.isEmpty())
        return;
    Browser->setSource(url);
    // Showing, raising and activating bring a hidden window or one lying behind others to the
    // front.
    show();
    raise();
    activateWindow();
}

void THelpWindow::ShowContents()
{
    Tabs->setCurrentWidget(Contents);
    showUrl(m_pages.startPage());
}

bool THelpWindow::ShowTopic(int topic)
{
    return ShowAnchor(QString::number(topic));
}

bool THelpWindow::ShowAnchor(const QString& name)
{
    const QUrl url = m_pages.anchorUrl(name);
    // An unknown name falls back to the start page and reports false, so the caller still gets a
    // page.
    if (url.isEmpty()) {
        ShowContents();
        return false;
    }
    showUrl(url);
    return true;
}

void THelpWindow::Search(const QString& query)
{
    // Index 1 is the search tab, the second one added in the constructor.
    Tabs->setCurrentIndex(1);
    // The query is written into the field so that a search started from outside shows it, and so
    // that the result click handler marks its first word.
    EditSearch->setText(query);
    SearchResults->clear();
    for (const HelpPages::Section& section : m_pages.search(query)) {
        auto* item = new QListWidgetItem(section.title, SearchResults);
        item->setData(kUrlRole, section.url);
    }
    // The placeholder item holds no URL, so clicking it does nothing.
    if (SearchResults->count() == 0)
        SearchResults->addItem(tr("Keine Seite gefunden."));
    else
        showUrl(SearchResults->item(0)->data(kUrlRole).toUrl());
}

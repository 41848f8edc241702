#pragma once

#include "help/HelpPages.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

// The help window: the pages of the help folder in a browser, with the contents (the headings of all
// pages), a search through the sections, and back, forward and the start page. One window serves the
// whole run; a topic asked for while it is open is shown in it.
class THelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit THelpWindow(const QString& folder, QWidget* parent = nullptr);

    // Shows the start page (the contents).
    void ShowContents();
    // Shows the topic; an unknown topic shows the start page. Answers whether the topic was found.
    bool ShowTopic(int topic);
    // The same for an anchor by its name (a topic number or a word).
    bool ShowAnchor(const QString& name);
    // Lists the sections that hold every word of the query; the first one is shown.
    void Search(const QString& query);

    const HelpPages& pages() const { return m_pages; }

    QTextBrowser* Browser = nullptr;
    QTabWidget* Tabs = nullptr;
    QTreeWidget* Contents = nullptr;
    QLineEdit* EditSearch = nullptr;
    QListWidget* SearchResults = nullptr;
    QAction* ActBack = nullptr;
    QAction* ActForward = nullptr;
    QAction* ActHome = nullptr;

private:
    void showUrl(const QUrl& url);
    void fillContents();

    HelpPages m_pages;
};

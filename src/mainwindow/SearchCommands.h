#pragma once

#include "fulltext/FtiSearch.h"
#include "mainwindow/WindowCommands.h"

#include <functional>

class QMenu;
class QPoint;
class TFormInputFtiSearch;
class TFormSqlQuery;

// The search commands: the search panel's search and its permanent search, all documents, the last
// search, the search by one field ("Suche nach Feldern"), the full-text index search and clearing
// the panel. The searches run through BuildSearchCondition and DocumentQuery, so the statement is the
// one "doxarel-cli search --print-sql" prints.
class TSearchCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TSearchCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    // The WHERE clause of the panel; words left out of the full-text box are shown in a hint.
    TSearchCondition BuildSearchCondition();
    // Runs the panel's search. From the action (button, menu, Ctrl+S) it also ends the
    // permanent search; from the navigator it does not.
    void ActSearchExecuteExecute(bool fromAction);
    void RunPanelSearch();
    void ActSearchLockExecute();
    void ShowAllDocuments();
    void ShowAllDocumentsUnfiltered();
    // Empties the panel; a reset also shows all documents.
    void ActSearchResetExecute(bool reset);
    void ActSearchLastSearchExecute();
    void SearchOtherFields(const QString& fieldName);
    void ActSearchFulltextIndexExecute();
    // "Er&weitert...": the properties dialog takes the criteria of all fields on a scratch record
    // of TEMPDOC; on OK its condition runs.
    void ActSearchOthersExecute();
    // The project the searches are limited to: the navigator's, while it is shown or preselects.
    QString SelectedProject() const;

    // The "Suche nach Feldern" menu: a command per visible field of the archive that is to be in it.
    void rebuildOtherFieldsMenu();
    void clearOtherFieldsMenu();

    void ShowBalloonHint(const QPoint& position, const QString& text, int width);
    const QString& balloonText() const { return m_balloonText; }
    // Asks for the words of a full-text search and the operator; the index search dialog when
    // not set.
    std::function<bool(QString& words, QString& op)> AskFulltextWords;
    static QString ShortenedForTitle(const QString& value);

    QAction* ActSearchExecute = nullptr;
    QAction* ActSearchLock = nullptr;
    QAction* ActSearchLastSearch = nullptr;
    QAction* ActSearchFulltextIndex = nullptr;
    QAction* ActSearchOthers = nullptr;
    QAction* ActSearchCurrent = nullptr;
    QAction* ActSearchAll = nullptr;
    QAction* ActSearchClearEdits = nullptr;
    QAction* ActSearchReset = nullptr;
    QMenu* MSearchOtherFields = nullptr;

    // "S&QL-Abfrage...": the SQL window with the panel's statement; the grid shows what it runs.
    // Reached with Shift held on "Er&weitert..." and through the macro language.
    void ActSearchDefineSQLExecute();
    QAction* ActSearchDefineSQL = nullptr;
    // Shows the SQL window modally: exec() unless replaced (the tests work the window).
    std::function<void(TFormSqlQuery&)> ShowSqlWindow;

private:
    void runSelect(const QString& title, const QString& condition);
    // The hints of a full-text search (words left out, phrases not checked) in a balloon.
    void showFulltextHints(const QStringList& hints);

    TFormInputFtiSearch* m_ftiDialog = nullptr;
    QString m_balloonText;
};

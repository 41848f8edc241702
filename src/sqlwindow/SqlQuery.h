#pragma once

#include "archive/ReservedWords.h"
#include "sqlwindow/SqlQueryFiles.h"
#include "sqlwindow/SqlStatementRules.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class DocumentQuery;
class QAction;
class QMenuBar;
class QPlainTextEdit;
class Shell;
class TDModul;
class TSqlHighlighter;

// The SQL window "SQL-Abfrage": the user writes a statement, keeps it in ".sql" files of the folder
// "sql" of the common files folder, and runs it as the main window's document query, so that the
// grid shows its result. DELETE and DROP run only after the two-step confirmation.
class TFormSqlQuery : public QDialog
{
    Q_OBJECT
public:
    TFormSqlQuery(TDModul& dm, DocumentQuery& query, Shell& shell, QWidget* parent = nullptr);

    // Showing the window with the caller's statement: its empty lines removed, not modified, the
    // file "unbenannt".
    void SetStatement(const QStringList& lines);
    QStringList StatementLines() const;
    bool IsModified() const;
    const TSqlQueryFiles& Files() const { return m_files; }

    // "&Ausführen" and "Au&sführen und schließen": the blank lines at the start are removed, the
    // statement confirmed and run; with close the window closes with OK once it ran. Running does
    // not count as saving: the modified flag stays as it was.
    SqlStatementRules::RunResult RunStatement(bool close);

    void ActFileOpenExecute();
    void ActFileSaveExecute();
    void ActFileSaveAsExecute();
    // The current document query's statement becomes the text.
    void ActFileCurrentQueryExecute();

    // --- what the main window adds
    // Before the statement runs (after its confirmation): the main window repaints.
    std::function<void()> BeforeRun;
    // After it ran (ran: the grid shows the result under the title, the search states are cleared)
    // or failed (the grid shows the restored result under its own title).
    std::function<void(bool ran, const QString& title)> AfterRun;
    // The help of a topic ("525", "IDH_DefaultDBFields"; empty for the contents). Without one the
    // help pages of the program folder are opened at the topic's anchor.
    std::function<void(const QString& topic)> ShowHelp;
    // The program's information box; without one an information message names program and version.
    std::function<void()> ShowAbout;

    // The language reference of the engine, opened by "SQL-Synta&x".
    static QString SqlSyntaxAddress();

    QPlainTextEdit* SQLMemo = nullptr;
    QMenuBar* MainMenu = nullptr;
    QAction* ActFileOpen = nullptr;
    QAction* ActFileSave = nullptr;
    QAction* ActFileSaveAs = nullptr;
    QAction* ActFileCurrentQuery = nullptr;
    QAction* ActFileClose = nullptr;
    QAction* ActQueryRun = nullptr;
    QAction* ActQueryRunAndClose = nullptr;
    QAction* ActHelpContents = nullptr;
    QAction* ActHelpSqlOverview = nullptr;
    QAction* ActHelpDbFields = nullptr;
    QAction* ActHelpSqlSyntax = nullptr;
    QAction* ActHelpInfo = nullptr;

protected:
    // Every way of closing asks the save question first; Cancel, or a save that did not happen,
    // keeps the window open.
    void done(int result) override;

private:
    void createMenus();
    void setText(const QString& text);
    void updateCaption();
    void removeLeadingBlankLines();
    void openHelp(const QString& topic);

    TDModul& m_dm;
    DocumentQuery& m_query;
    Shell& m_shell;
    TSqlQueryFiles m_files;
    TVxReservedWords m_keywords;
    TSqlHighlighter* m_highlighter = nullptr;
};

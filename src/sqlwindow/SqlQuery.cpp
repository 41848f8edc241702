/*
 * Builds the SQL window in code: a monospaced, non-wrapping editor with a highlighter, and a menu
 * bar. Its actions open and save statement files through TSqlQueryFiles, run the text through
 * SqlStatementRules, and reach help and information. The caption always comes from the current
 * file name in TSqlQueryFiles, so every path that changes the text or the file calls
 * updateCaption. The editor document's modified flag is the only record of unsaved changes:
 * setText clears it, running restores it, and saving or closing clears it. The file actions and
 * every way of closing first pass it to AskToSave. The main window plugs in through the
 * std::function members, each checked before it is called.
 */
#include "sqlwindow/SqlQuery.h"

#include "archive/DataMod.h"
#include "common/widgets/FormLook.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "settings/RegistryKeys.h"
#include "sqlwindow/SqlHighlighter.h"

#include <QAction>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

TFormSqlQuery::TFormSqlQuery(TDModul& dm, DocumentQuery& query, Shell& shell, QWidget* parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_query(query)
    , m_shell(shell)
    , m_files(dm)
{
    setObjectName(QStringLiteral("FormSqlQuery"));
    setWindowTitle(tr("SQL-Abfrage"));
    setSizeGripEnabled(true);
    resize(640, 420);
    ApplyFormFont(*this, dm.Settings);

    SQLMemo = new QPlainTextEdit(this);
    SQLMemo->setObjectName(QStringLiteral("SQLMemo"));
    SQLMemo->setToolTip(tr("SQL-Abfragetext"));
    SQLMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    SQLMemo->document()->setDocumentMargin(6);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The editor uses the system's fixed-width font, never smaller than the window's own point
    // size.
    fixed.setPointSize(std::max(fixed.pointSize(), font().pointSize()));
    SQLMemo->setFont(fixed);
    m_keywords.Load(dm.ReservedWordsFile()); // without the file the text is shown without keywords
    // The lambda reads m_keywords for every highlighted word, so the list is loaded before any
    // text is set. The highlighter is parented to the editor's document, which owns it.
    m_highlighter = new TSqlHighlighter(
        SQLMemo->document(), [this](const QString& word) { return m_keywords.Contains(word, false); });

    createMenus();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(SQLMemo);
    // Sets the caption again each time the modified flag flips.
    connect(SQLMemo->document(), &QTextDocument::modificationChanged, this, [this] { updateCaption(); });
    // An empty statement resets the file to "unbenannt" and sets the first caption.
    SetStatement({});
}

void TFormSqlQuery::createMenus()
{
    // Helper that creates each action owned by the dialog, with an object name and an optional
    // shortcut.
    auto action = [this](const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
        auto* made = new QAction(caption, this);
        made->setObjectName(QLatin1String(name));
        made->setShortcut(shortcut);
        return made;
    };
    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(tr("&Datei"));
    ActFileOpen = action("ActFileOpen", tr("&Öffnen..."), QKeySequence::Open);
    ActFileSave = action("ActFileSave", tr("&Speichern"), QKeySequence::Save);
    ActFileSaveAs = action("ActFileSaveAs", tr("Speichern &unter..."));
    ActFileCurrentQuery = action("ActFileCurrentQuery", tr("&Aktuelle Abfrage"));
    ActFileClose = action("ActFileClose", tr("S&chließen"));
    file->addActions({ActFileOpen, ActFileSave, ActFileSaveAs});
    file->addSeparator();
    file->addAction(ActFileCurrentQuery);
    file->addSeparator();
    file->addAction(ActFileClose);
    connect(ActFileOpen, &QAction::triggered, this, &TFormSqlQuery::ActFileOpenExecute);
    connect(ActFileSave, &QAction::triggered, this, &TFormSqlQuery::ActFileSaveExecute);
    connect(ActFileSaveAs, &QAction::triggered, this, &TFormSqlQuery::ActFileSaveAsExecute);
    connect(ActFileCurrentQuery, &QAction::triggered, this, &TFormSqlQuery::ActFileCurrentQueryExecute);
    // Close goes through reject and therefore through done, which asks the save question.
    connect(ActFileClose, &QAction::triggered, this, &QDialog::reject);

    QMenu* query = MainMenu->addMenu(tr("&Abfrage"));
    // F5 runs and keeps the window open; Ctrl+Return runs and closes it only when the statement
    // ran.
    ActQueryRun = action("ActQueryRun", tr("&Ausführen"), QKeySequence(Qt::Key_F5));
    ActQueryRunAndClose
        = action("ActQueryRunAndClose", tr("Au&sführen und schließen"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    query->addActions({ActQueryRun, ActQueryRunAndClose});
    connect(ActQueryRun, &QAction::triggered, this, [this] { RunStatement(false); });
    connect(ActQueryRunAndClose, &QAction::triggered, this, [this] { RunStatement(true); });

    QMenu* help = MainMenu->addMenu(tr("&Hilfe"));
    ActHelpContents = action("ActHelpContents", tr("&Hilfethemen"));
    ActHelpSqlOverview = action("ActHelpSqlOverview", tr("&SQL-Überblick"));
    ActHelpDbFields = action("ActHelpDbFields", tr("Datenbank&felder"));
    ActHelpSqlSyntax = action("ActHelpSqlSyntax", tr("SQL-Synta&x"));
    // The status tip shows the address this action opens.
    ActHelpSqlSyntax->setStatusTip(SqlSyntaxAddress());
    ActHelpInfo = action("ActHelpInfo", tr("&Info"));
    help->addActions({ActHelpContents, ActHelpSqlOverview, ActHelpDbFields, ActHelpSqlSyntax});
    help->addSeparator();
    help->addAction(ActHelpInfo);
    connect(ActHelpContents, &QAction::triggered, this, [this] { openHelp(QString()); });
    connect(ActHelpSqlOverview, &QAction::triggered, this, [this] { openHelp(QStringLiteral("525")); });
    connect(ActHelpDbFields, &QAction::triggered, this, [this] { openHelp(QStringLiteral("IDH_DefaultDBFields")); });
    connect(ActHelpSqlSyntax, &QAction::triggered, this, [this] { m_shell.open(SqlSyntaxAddress()); });
    // Without a ShowAbout callback, a plain information message shows the product title and the
    // program version on two lines.
    connect(ActHelpInfo, &QAction::triggered, this, [this] {
        if (ShowAbout)
            ShowAbout();
        else
            m_dm.dialogs().information(
                RegistryKeys::kProductTitle + QLatin1Char('\n') + tr("Version %1").arg(m_dm.Settings.ProgramVersion));
    });
    // The help pages are offered where the program folder has them, or where a help window is there.
    connect(help, &QMenu::aboutToShow, this, [this] {
        // Checked each time the menu opens, so a help file that appears while the window is open
        // is picked up. The syntax reference and Info stay visible in any case.
        const bool helpThere = ShowHelp || QFileInfo::exists(m_dm.HelpFile());
        for (QAction* item : {ActHelpContents, ActHelpSqlOverview, ActHelpDbFields})
            item->setVisible(helpThere);
    });
}

QString TFormSqlQuery::SqlSyntaxAddress()
{
    return QStringLiteral("https://www.sqlite.org/lang.html");
}

void TFormSqlQuery::openHelp(const QString& topic)
{
    // A help window supplied by the main window takes precedence over the help file.
    if (ShowHelp) {
        ShowHelp(topic);
        return;
    }
    QUrl page = QUrl::fromLocalFile(m_dm.HelpFile());
    // The topic becomes the URL fragment, so "IDH_DefaultDBFields" opens the local help page at
    // that anchor; an empty topic opens the page at its start.
    if (!topic.isEmpty())
        page.setFragment(topic);
    m_shell.open(page.toString());
}

// Used for every replacement of the whole text; the file name is left to the caller.
void TFormSqlQuery::setText(const QString& text)
{
    SQLMemo->setPlainText(text); // not modified afterwards
    updateCaption();
}

void TFormSqlQuery::SetStatement(const QStringList& lines)
{
    // Reset comes first, so the caption set by setText already says "unbenannt".
    m_files.Reset();
    // Only truly empty lines go, and a line of spaces stays. Example: "SELECT *", "", "FROM t" is
    // shown as two lines.
    setText(SqlStatementRules::withoutEmptyLines(lines).join(QLatin1Char('\n')));
}

QStringList TFormSqlQuery::StatementLines() const
{
    // An empty editor gives one empty line, not an empty list.
    return SQLMemo->toPlainText().split(QLatin1Char('\n'));
}

bool TFormSqlQuery::IsModified() const
{
    return SQLMemo->document()->isModified();
}

void TFormSqlQuery::updateCaption()
{
    setWindowTitle(m_files.Caption());
}

void TFormSqlQuery::removeLeadingBlankLines()
{
    // Removed as an edit, so that it can be undone like typing.
    const QStringList lines = StatementLines();
    // Example: the lines "", "  ", "SELECT 1" leave one line, so blank is 2.
    const qsizetype blank = lines.size() - SqlStatementRules::withoutLeadingBlankLines(lines).size();
    if (blank == 0)
        return;
    // The selection runs from the start to the beginning of the first non-blank line, taking the
    // line breaks with it.
    QTextCursor cursor(SQLMemo->document());
    cursor.movePosition(QTextCursor::Start);
    // When every line is blank, the selection runs to the end, because there is no next block to
    // stop at.
    if (blank >= lines.size())
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    else
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, int(blank));
    cursor.removeSelectedText();
}

SqlStatementRules::RunResult TFormSqlQuery::RunStatement(bool close)
{
    // Read before the blank lines are removed, because that edit itself marks the document
    // modified.
    const bool modified = IsModified();
    removeLeadingBlankLines();
    // BeforeRun is wrapped so that it is called only after the confirmation, and only when it is
    // set.
    const auto result = SqlStatementRules::runStatement(m_dm.dialogs(), m_query, StatementLines(), [this] {
        if (BeforeRun)
            BeforeRun();
    });
    // A refused statement never reached the query, so the main window is not told. The grid title
    // names the current file.
    if (result != SqlStatementRules::RunResult::Refused && AfterRun)
        AfterRun(result == SqlStatementRules::RunResult::Ran, m_files.GridTitle());
    SQLMemo->document()->setModified(modified);
    // The window closes only after a successful run; Refused and Failed keep the text for another
    // try.
    if (close && result == SqlStatementRules::RunResult::Ran)
        accept();
    return result;
}

void TFormSqlQuery::ActFileOpenExecute()
{
    // On Cancel, or when a wanted save did not happen, the current text stays.
    if (!m_files.AskToSave(IsModified(), SQLMemo->toPlainText()))
        return;
    // Open changes the file name only after a successful read, so setText's caption shows the new
    // name; on nullopt nothing changes.
    if (const std::optional<QString> text = m_files.Open())
        setText(*text);
}

void TFormSqlQuery::ActFileSaveExecute()
{
    // The flag is cleared only after a write. The caption is set again either way, since SaveAs
    // may have chosen a new file.
    if (m_files.Save(SQLMemo->toPlainText()))
        SQLMemo->document()->setModified(false);
    updateCaption();
}

void TFormSqlQuery::ActFileSaveAsExecute()
{
    // Like Save, but always through the save dialog, even for a named file.
    if (m_files.SaveAs(SQLMemo->toPlainText()))
        SQLMemo->document()->setModified(false);
    updateCaption();
}

void TFormSqlQuery::ActFileCurrentQueryExecute()
{
    if (!m_files.AskToSave(IsModified(), SQLMemo->toPlainText()))
        return;
    // The file name stays as it was, so a later Save writes this text to the current file unless
    // it is "unbenannt".
    setText(m_dm.AdoQueryDoc.sql().join(QLatin1Char('\n')));
}

void TFormSqlQuery::done(int result)
{
    // Also reached through accept after "Au&sführen und schließen", so a modified statement gets
    // the save question there as well.
    if (!m_files.AskToSave(IsModified(), SQLMemo->toPlainText()))
        return;
    // Cleared once the question is settled, by saving or by No, so the flag no longer reports the
    // changes being left behind.
    SQLMemo->document()->setModified(false);
    QDialog::done(result);
}

/*
 * Builds and runs the main window's document searches: the panel's criteria, all documents, the
 * previous statement, a search by one field, the full-text index, the extended search on a scratch
 * record and a hand-written SQL statement. Every search ends in runSelect, which hands the
 * condition to the query object and shows the grid under a title. The checked states of
 * ActSearchAll and ActSearchCurrent record which kind of result the grid holds. Most entry points
 * first need an active document query and the posting of pending edits, and return quietly
 * otherwise. Database failures arrive as DxError and are shown and logged, not passed on.
 */
#include "SearchCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "archive/DocumentQuery.h"
#include "archive/SearchCriteria.h"
#include "documents/ApplicationList.h"
#include "fulltext/FtiThread.h"
#include "fulltext/InputFtiSearch.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/FulltextResultCommands.h"
#include "mainwindow/HelpCommands.h"
#include "mainwindow/SearchPanel.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/DBFields.h"
#include "properties/VxTreeView.h"
#include "sqlwindow/SqlQuery.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

TSearchCommands::TSearchCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    // One group name shared by every action made here, handed to makeAction as its last argument.
    const QString search = QStringLiteral("Suche");
    ActSearchExecute = makeAction(
        "ActSearchExecute", tr("&Suchen"), tr("Suchen|Sucht die Dokumente, die den Suchbegriffen entsprechen"), search);
    ActSearchExecute->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The triggered signal's checked flag is not passed on. The lambda always passes true, so a
    // search started from the action ends the permanent search.
    connect(ActSearchExecute, &QAction::triggered, this, [this] { ActSearchExecuteExecute(true); });
    ActSearchLock = makeAction(
        "ActSearchLock", tr("&Permanent"), tr("Permanent|Sucht bei jeder Änderung der Suchbegriffe"), search);
    ActSearchLock->setCheckable(true);
    connect(ActSearchLock, &QAction::triggered, this, &TSearchCommands::ActSearchLockExecute);
    ActSearchLastSearch = makeAction(
        "ActSearchLastSearch", tr("Le&tzte Suche"), tr("Letzte Suche|Wiederholt die vorige Suche"), search);
    connect(ActSearchLastSearch, &QAction::triggered, this, &TSearchCommands::ActSearchLastSearchExecute);
    ActSearchFulltextIndex = makeAction(
        "ActSearchFulltextIndex", tr("Volltext&index..."), tr("Volltextindex|Sucht Wörter im Volltextindex"), search);
    ActSearchFulltextIndex->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(ActSearchFulltextIndex, &QAction::triggered, this, &TSearchCommands::ActSearchFulltextIndexExecute);
    ActSearchOthers = makeAction("ActSearchOthers", tr("Er&weitert..."),
        tr("Erweiterte Suche|Sucht nach Werten in allen Feldern der Dokumente"), search);
    connect(ActSearchOthers, &QAction::triggered, this, &TSearchCommands::ActSearchOthersExecute);
    ActSearchCurrent = makeAction(
        "ActSearchCurrent", tr("Aktue&lle Suche"), tr("Aktuelle Suche|Zeigt das Ergebnis der Suchbegriffe"), search);
    ActSearchCurrent->setCheckable(true);
    // Unlike ActSearchExecute, this calls RunPanelSearch directly, so it leaves the permanent
    // search running.
    connect(ActSearchCurrent, &QAction::triggered, this, [this] { RunPanelSearch(); });
    ActSearchAll = makeAction("ActSearchAll", tr("&Alle suchen"), tr("Alle Dokumente|Zeigt alle Dokumente"), search);
    ActSearchAll->setCheckable(true);
    connect(ActSearchAll, &QAction::triggered, this, &TSearchCommands::ShowAllDocuments);
    ActSearchClearEdits = makeAction(
        "ActSearchClearEdits", tr("Suchbegriffe &löschen"), tr("Suchbegriffe löschen|Leert alle Suchfelder"), search);
    // Both clearing actions share one slot. False only empties the inputs; true (ActSearchReset)
    // also shows all documents.
    connect(ActSearchClearEdits, &QAction::triggered, this, [this] { ActSearchResetExecute(false); });
    ActSearchReset = makeAction("ActSearchReset", tr("&Zurücksetzen"),
        tr("Zurücksetzen|Leert alle Suchfelder und zeigt alle Dokumente"), search);
    connect(ActSearchReset, &QAction::triggered, this, [this] { ActSearchResetExecute(true); });

    // The menu starts empty and is parented to the window; rebuildOtherFieldsMenu fills it from
    // the archive's fields.
    MSearchOtherFields = new QMenu(QCoreApplication::translate("SearchCommands", "Suche nach Feldern"), &m_window);
    MSearchOtherFields->setObjectName(QStringLiteral("MSearchOtherFields"));

    ActSearchDefineSQL = makeAction("ActSearchDefineSQL", tr("S&QL-Abfrage..."),
        tr("SQL-Abfrage|Durchsucht das Archiv mit einer eigenen SQL-Anweisung"), search);
    connect(ActSearchDefineSQL, &QAction::triggered, this, &TSearchCommands::ActSearchDefineSQLExecute);
}

// The panel's actions only need an open archive. The last search and the extended search also need
// the catalogue to be active, and the field menu must have entries.
void TSearchCommands::updateActions()
{
    const bool open = isArchiveOpen();
    for (QAction* action : {ActSearchLock, ActSearchCurrent, ActSearchAll, ActSearchClearEdits, ActSearchReset,
             ActSearchFulltextIndex, ActSearchExecute})
        action->setEnabled(open);
    MSearchOtherFields->setEnabled(open && !MSearchOtherFields->isEmpty());
    ActSearchLastSearch->setEnabled(isCatalogueActive());
    ActSearchDefineSQL->setEnabled(open);
    ActSearchOthers->setEnabled(isCatalogueActive());
}

// Returns an empty string (no project limit) only when the navigator panel is hidden and
// preselection is off. With preselection on, the navigator's path applies even while it is hidden.
QString TSearchCommands::SelectedProject() const
{
    if (!m_window.projectNavigatorPanel().isVisibleTo(&m_window) && !m_dm.Settings.Cfg.PrjPreselect)
        return {};
    return m_window.projectNavigator().SelectedPath();
}

// The condition comes from the full-text word list, the document query and the panel's input
// limited to SelectedProject. As a side effect, every caller, the SQL window included, switches
// the checks to "current search".
TSearchCondition TSearchCommands::BuildSearchCondition()
{
    TSearchPanel* panel = m_window.searchPanel();
    const TSearchCondition condition
        = ::BuildSearchCondition(m_dm, m_core.fulltext().Words(), m_dm.AdoQueryDoc, panel->Input(SelectedProject()));
    if (!condition.hint().isEmpty()) {
        QApplication::beep();
        const QLineEdit* edit = panel->EditFTI;
        // The point (0, height) is the edit's lower left corner, so the hint opens just below the
        // full-text box and is as wide as it.
        ShowBalloonHint(edit->mapToGlobal(QPoint(0, edit->height())), condition.hint(), edit->width());
    }
    ActSearchAll->setChecked(false);
    ActSearchCurrent->setChecked(true);
    return condition;
}

// A pending edit that cannot be posted cancels the search, and so does a document query that is
// not open.
void TSearchCommands::RunPanelSearch()
{
    if (!m_dm.AdoQueryDoc.isActive() || !m_window.postPendingEdits())
        return;
    try {
        // BuildSearchCondition may throw DxError. The catch below shows and logs it, and the grid
        // keeps its previous result.
        const TSearchCondition condition = BuildSearchCondition();
        // The full-text box's words rank the result and show their passages.
        if (!condition.fullText.isEmpty())
            m_window.fulltextResults().searched(
                PrepareFulltextQuery(m_core.fulltext().Words(), condition.fullText, QStringLiteral("AND")));
        runSelect(QCoreApplication::translate("SearchCommands", "Tabelle: Suchergebnis"), condition.where);
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
    }
}

void TSearchCommands::ActSearchExecuteExecute(bool fromAction)
{
    TSearchPanel* panel = m_window.searchPanel();
    if (fromAction) {
        // Searching by hand ends the permanent search.
        panel->SetPermanent(false);
        ActSearchLock->setChecked(false);
    }
    // Stops a countdown started by typing, so the same search does not run a second time when the
    // timer fires.
    panel->SuchTimer->stop();
    RunPanelSearch();
}

// The new state is read from the panel, not from the action's own checked state, so the button and
// the action stay in step whichever one was used. Switching on searches at once. Switching off
// only stops the timer, inside SetPermanent.
void TSearchCommands::ActSearchLockExecute()
{
    TSearchPanel* panel = m_window.searchPanel();
    const bool on = !panel->IsPermanent();
    panel->SetPermanent(on);
    ActSearchLock->setChecked(on);
    if (on)
        RunPanelSearch();
}

// Runs the statement with the given condition text and then shows the grid under the title.
void TSearchCommands::runSelect(const QString& title, const QString& condition)
{
    m_core.query().RunSelect(condition);
    m_window.showQueryResult(title);
}

// With project preselection, "all documents" means all documents of the selected project. An empty
// project condition leaves the WHERE clause out altogether.
void TSearchCommands::ShowAllDocuments()
{
    if (!m_dm.AdoQueryDoc.isActive() || !m_window.postPendingEdits())
        return;
    if (m_dm.Settings.Cfg.PrjPreselect) {
        const QString condition = ProjectCondition(SelectedProject(), m_dm.Settings.QuoteChar);
        runSelect(QCoreApplication::translate("SearchCommands", "Tabelle: Suchergebnis"),
            condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition);
    } else {
        runSelect(QCoreApplication::translate("SearchCommands", "Tabelle: alle Dokumente"), QString());
    }
    ActSearchAll->setChecked(true);
    ActSearchCurrent->setChecked(false);
}

// Skips the active-query check, the posting of edits and the project limit, and always selects
// everything.
void TSearchCommands::ShowAllDocumentsUnfiltered()
{
    runSelect(QCoreApplication::translate("SearchCommands", "Tabelle: alle Dokumente"), QString());
    ActSearchAll->setChecked(true);
    ActSearchCurrent->setChecked(false);
}

// ClearInputs keeps the project field when preselection is on, and the navigator returns to its
// first entry.
void TSearchCommands::ActSearchResetExecute(bool reset)
{
    if (!m_window.postPendingEdits())
        return;
    TSearchPanel* panel = m_window.searchPanel();
    // Permanent mode is switched off before clearing so that the clearing's change signals start
    // no timer. For ActSearchClearEdits (reset false) it stays on, so in permanent mode the
    // cleared inputs are searched after the typing delay.
    if (reset)
        panel->SetPermanent(false);
    panel->ClearInputs(m_dm.Settings.Cfg.PrjPreselect);
    m_window.projectNavigator().SelectAbsoluteIndex(0);
    if (!reset)
        return;
    ShowAllDocuments();
    ActSearchAll->setChecked(true);
    // The lock action's check still holds the user's choice, so permanent mode is restored after
    // all documents are shown.
    if (ActSearchLock->isChecked())
        panel->SetPermanent(true);
    // The changes of the clearing are no reason for another search.
    panel->SuchTimer->stop();
}

void TSearchCommands::ActSearchLastSearchExecute()
{
    if (!m_dm.AdoQueryDoc.isActive())
        return;
    // The statement ran before and was expanded then; its values stay data.
    const QStringList previous = m_dm.PreviousQuery;
    // The stored statement lines are run again in open mode without being rebuilt from the panel.
    m_core.query().RunExpandedStatement(previous, DocumentQuery::Mode::Open);
    m_window.showQueryResult(QCoreApplication::translate("SearchCommands", "Tabelle: letze Suche"));
}

// Keeps grid titles short. For example, a 25-character value becomes its first 18 characters plus
// "...", 21 in all; a value of exactly 20 characters is kept whole.
QString TSearchCommands::ShortenedForTitle(const QString& value)
{
    return value.size() > 20 ? value.left(18) + QStringLiteral("...") : value;
}

void TSearchCommands::SearchOtherFields(const QString& fieldName)
{
    if (!m_dm.AdoQueryDoc.isActive() || !m_window.postPendingEdits())
        return;
    const QString caption = m_core.fields().ShownCaptionOf(fieldName);
    const auto value
        = m_dm.dialogs().inputText(QCoreApplication::translate("SearchCommands", "Suche nach %1").arg(caption),
            QCoreApplication::translate("SearchCommands", "Geben Sie den gesuchten Wert für \"%1\" ein").arg(caption),
            QString());
    // A cancelled dialog or a blank value ends here, before the checks change.
    if (!value || value->trimmed().isEmpty())
        return;
    ActSearchAll->setChecked(false);
    ActSearchCurrent->setChecked(false);
    try {
        QString condition;
        // The document-type column takes its condition from the application list instead of the
        // field's own criterion.
        if (fieldName.compare(DocColumn::ApplName, Qt::CaseInsensitive) == 0) {
            condition = m_core.applications().ApplNameCondition(*value);
        } else {
            const int index = m_dm.AdoQueryDoc.fieldIndex(fieldName);
            // A field the document query lacks ends the search silently, after both checks were
            // already cleared.
            if (index < 0)
                return;
            condition = CriterionToSql(m_dm, m_dm.AdoQueryDoc, m_dm.AdoQueryDoc.fields()[size_t(index)], *value);
        }
        // Drops a trailing joiner left by the criterion; for example "X = 1 AND " becomes "X = 1".
        if (condition.endsWith(QLatin1String(" AND ")))
            condition.chop(5);
        runSelect(QCoreApplication::translate("SearchCommands", "Tabelle: Suche nach %1 = \"%2\"")
                      .arg(caption, ShortenedForTitle(*value)),
            condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition);
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
    }
}

// Entries follow the order of the archive's field list. A field is listed only if it is visible,
// marked for the search menu and present in the document query.
void TSearchCommands::rebuildOtherFieldsMenu()
{
    MSearchOtherFields->clear();
    const TVxDBFields& fields = m_core.fields();
    for (int position = 0; position < fields.Count(); ++position) {
        const TVxDBField& field = fields.At(position);
        if (!field.Visible || !field.ShowInSearchMenu || !m_dm.AdoQueryDoc.hasField(field.FieldName))
            continue;
        // The name is copied into the lambda so that each entry searches its own field after the
        // loop ends.
        const QString name = field.FieldName;
        MSearchOtherFields->addAction(
            field.ShownCaption() + QStringLiteral("..."), this, [this, name] { SearchOtherFields(name); });
    }
    MSearchOtherFields->setEnabled(!MSearchOtherFields->isEmpty() && m_dm.isArchiveOpen());
}

void TSearchCommands::clearOtherFieldsMenu()
{
    MSearchOtherFields->clear();
}

void TSearchCommands::ActSearchFulltextIndexExecute()
{
    if (!m_dm.AdoQueryDoc.isActive() || !m_window.postPendingEdits())
        return;
    QString text;
    QString op;
    // The AskFulltextWords hook replaces the dialog when it is set.
    if (AskFulltextWords) {
        if (!AskFulltextWords(text, op))
            return;
    } else {
        // The dialog is made on first use, parented to the window and reused afterwards.
        if (!m_ftiDialog)
            m_ftiDialog = new TFormInputFtiSearch(m_dm.Settings, &m_window);
        if (!m_ftiDialog->AskSearchWords(text, op))
            return;
    }
    // Redraws the area the dialog covered before the search, which may take a while.
    m_window.repaint();
    if (text.trimmed().isEmpty())
        return;
    ActSearchAll->setChecked(false);
    ActSearchCurrent->setChecked(false);
    const TFtiQuery query = PrepareFulltextQuery(m_core.fulltext().Words(), text, op);
    QStringList hints;
    if (!query.ignored.isEmpty())
        hints << IgnoredWordsHint(query.ignored);
    // When every word was ignored, only the hints are shown and the grid is left unchanged.
    if (query.isEmpty()) {
        showFulltextHints(hints);
        return;
    }
    try {
        TFulltextResultCommands& results = m_window.fulltextResults();
        // Ranking by relevance follows the check of the result commands' action. The result's
        // unchecked count is added as a second hint.
        const TFtiSearch::Result found = TFtiSearch(m_dm.AdoConnectDoc, m_core.fulltext().Words())
                                             .Run(query, results.ActViewRankByRelevance->isChecked());
        if (found.unchecked > 0)
            hints << UncheckedPhrasesHint(found.unchecked);
        showFulltextHints(hints);
        // The result panel gets the query and the hits before the grid is reselected with the
        // hits' condition.
        results.searched(query, &found);
        runSelect(QCoreApplication::translate("SearchCommands", "Tabelle: Suche im Volltextindex nach \"%1\"")
                      .arg(ShortenedForTitle(text)),
            QStringLiteral("WHERE ") + found.condition());
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
    }
}

void TSearchCommands::showFulltextHints(const QStringList& hints)
{
    // Nothing is shown or beeped when there are no hints.
    if (hints.isEmpty())
        return;
    QApplication::beep();
    const QToolButton* button = m_window.searchPanel()->BtnSearch;
    // Each hint is on its own line in one balloon at the search button's upper left corner, 200
    // pixels wide.
    ShowBalloonHint(button->mapToGlobal(QPoint(0, 0)), hints.join(QLatin1Char('\n')), 200);
}

void TSearchCommands::ActSearchOthersExecute()
{
    // With Shift held the user writes the statement in the SQL window instead.
    if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) {
        ActSearchDefineSQLExecute();
        return;
    }
    if (!isCatalogueActive() || !m_window.postPendingEdits())
        return;
    // The shared scratch table is opened on demand and closed afterwards, even when it was already
    // open before.
    SqlRecordSet& scratch = m_dm.AdoTableTmp;
    std::optional<QString> condition;
    {
        // The scratch record is given up and TEMPDOC closed on every path.
        const auto release = qScopeGuard([&scratch] {
            if (scratch.isEditing())
                scratch.cancel();
            scratch.close();
        });
        try {
            if (!scratch.isActive())
                scratch.open();
            scratch.append();
            condition = m_window.documentEditCommands().FormDBEdit().ShowExtendedSearch(scratch);
        } catch (const DxError& error) {
            m_dm.ShowErrorAndLog(error.message());
            // After an error no condition remains, so nothing is run.
            condition.reset();
        }
    }
    // By this point the guard has already cancelled and closed the scratch record, before the grid
    // is reselected.
    m_window.repaint();
    if (condition)
        runSelect(tr("Tabelle: Suchergebnis"), *condition);
}

// The text is kept for balloonText(). It is HTML-escaped so it shows literally, and the div sets
// the wrapping width. The empty rectangle ties the tip to no area, and it hides after 4000 ms.
void TSearchCommands::ShowBalloonHint(const QPoint& position, const QString& text, int width)
{
    m_balloonText = text;
    QToolTip::showText(position,
        QStringLiteral("<div style=\"width:%1px\">%2</div>").arg(width).arg(text.toHtmlEscaped()), &m_window, QRect(),
        4000);
}

void TSearchCommands::ActSearchDefineSQLExecute()
{
    // Only needs an open archive, not an active document query.
    if (!m_dm.isArchiveOpen() || !m_window.postPendingEdits())
        return;
    QString condition;
    try {
        // The values of the panel are shown as typed: the window's text is the user's statement.
        condition = RevealProtectedBraces(BuildSearchCondition().where);
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
        return;
    }
    // The form lives on the stack, so the callbacks that capture this are only called while this
    // method runs.
    TFormSqlQuery form(m_dm, m_core.query(), m_core.shell(), &m_window);
    form.ShowHelp = [this](const QString& topic) { m_window.helpCommands().ShowHelpAnchor(topic); };
    form.SetStatement(DocumentQuery::selectLines(condition));
    form.BeforeRun = [this] { m_window.repaint(); };
    form.AfterRun = [this](bool ran, const QString& title) {
        // When nothing ran, the grid is shown again under the window's current title.
        if (!ran) {
            m_window.showQueryResult(m_window.tableTitle()); // the restored result under its title
            return;
        }
        ActSearchAll->setChecked(false);
        ActSearchCurrent->setChecked(false);
        m_window.showQueryResult(title);
        m_window.UpdateCaption();
    };
    // The ShowSqlWindow hook replaces the modal exec when it is set.
    if (ShowSqlWindow)
        ShowSqlWindow(form);
    else
        form.exec();
}

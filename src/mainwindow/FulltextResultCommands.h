#pragma once

#include "fulltext/FtiRanking.h"
#include "mainwindow/WindowCommands.h"

#include <QString>

#include <optional>
#include <vector>

class QFrame;
class QTextBrowser;
class QWidget;

// The results of a full-text search in the window: their order of relevance ("Nach Relevanz" in
// the grid's header popup) and the passages of the current document in a strip below the grid
// ("Fundstellen" in the View menu), which shows while a full-text result is shown. Both choices
// are kept with the user's settings. A search hands its words over before it shows its result;
// they apply while the catalogue shows that result, sorted or not, and are dropped with the next
// statement.
class TFulltextResultCommands : public TWindowCommands
{
    Q_OBJECT
public:
    TFulltextResultCommands(TFormMain& window, ProgramCore& core);

    void updateActions() override;

    // The strip of passages, made once by the frame for the place below the grid.
    QWidget* createStrip(QWidget* parent);
    QFrame& strip() const { return *m_strip; }
    QTextBrowser& passagesView() const { return *m_passages; }

    // A full-text search of the words ("AND" or "OR") is about to show its result; found: its
    // documents when the search ranked them already.
    void searched(const TFtiQuery& query, const TFtiSearch::Result* found = nullptr);
    // The frame is about to show the catalogue's result: the words of the last search apply to it
    // when it is that search's result, and its rows are ranked when asked for.
    void resultShowing();
    // The current document changed: its passages are shown.
    void currentRecordChanged();
    // Whether the catalogue shows the result of a full-text search.
    bool showsFulltextResult() const { return m_query.has_value() && !m_statement.isEmpty(); }

    // "Nach &Relevanz": full-text results in their order of relevance; choosing it ends the sorting
    // by columns.
    void ActViewRankByRelevanceExecute();
    // "&Fundstellen": shows or hides the strip.
    void ActViewPassagesExecute();

    QAction* ActViewRankByRelevance = nullptr;
    QAction* ActViewPassages = nullptr;

private:
    // The ranked keys of the current result, ranked now when they are not yet.
    const std::vector<qint64>& rankedKeys();
    void showStrip();

    std::optional<TFtiQuery> m_query;
    bool m_pending = false; // searched, the result not yet shown
    QString m_statement; // the statement of the search's result
    std::optional<std::vector<qint64>> m_ranked;
    QFrame* m_strip = nullptr;
    QTextBrowser* m_passages = nullptr;
};

/*
 * Holds the words of the last full-text search and ties them to the catalogue's result by its SQL
 * statement. searched stores the query and marks it pending; the next resultShowing takes the
 * statement then shown as that search's. Any later statement that differs, or no active result,
 * drops the query, the statement and the ranking. While that result shows, the model gets the
 * ranked document keys when "Nach Relevanz" is checked: either the keys the search handed over, or
 * keys rankedKeys computes once per search. The passages strip is made once by createStrip, shows
 * only while a full-text result shows and "Fundstellen" is checked, and is refilled from the
 * current record's document id.
 */
#include "FulltextResultCommands.h"

#include "archive/DataMod.h"
#include "archive/DocumentColumns.h"
#include "fulltext/FtiThread.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentGridModel.h"
#include "mainwindow/ViewCommands.h"
#include "platform/Errors.h"
#include "platform/db/SqlRecordSet.h"
#include "programcore/ProgramCore.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

TFulltextResultCommands::TFulltextResultCommands(TFormMain& window, ProgramCore& core)
    : TWindowCommands(window, core)
{
    // Both actions are made under the View menu's group.
    const QString view = QStringLiteral("Ansicht");
    ActViewRankByRelevance = makeAction("ActViewRankByRelevance", tr("Nach &Relevanz"),
        tr("Nach Relevanz|Zeigt die Ergebnisse einer Volltextsuche nach ihrer Relevanz geordnet"), view);
    ActViewRankByRelevance->setCheckable(true);
    connect(ActViewRankByRelevance, &QAction::triggered, this, &TFulltextResultCommands::ActViewRankByRelevanceExecute);
    ActViewPassages = makeAction("ActViewPassages", tr("&Fundstellen"),
        tr("Fundstellen|Zeigt oder verbirgt unter der Tabelle die Fundstellen der gesuchten Wörter im Dokument"), view);
    ActViewPassages->setCheckable(true);
    // The strip is wanted by default; it still stays hidden until a full-text result shows.
    ActViewPassages->setChecked(true);
    connect(ActViewPassages, &QAction::triggered, this, &TFulltextResultCommands::ActViewPassagesExecute);
}

void TFulltextResultCommands::updateActions()
{
    ActViewRankByRelevance->setEnabled(isCatalogueActive());
    ActViewPassages->setEnabled(isArchiveOpen());
}

QWidget* TFulltextResultCommands::createStrip(QWidget* parent)
{
    m_strip = new QFrame(parent);
    m_strip->setObjectName(QStringLiteral("PanelPassages"));
    m_strip->setFrameShape(QFrame::StyledPanel);
    m_strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // the grid takes the height
    auto* layout = new QVBoxLayout(m_strip);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("Fundstellen"), m_strip));
    header->addStretch(1);
    auto* close = new QToolButton(m_strip);
    close->setObjectName(QStringLiteral("BtnPassagesClose"));
    close->setAutoRaise(true);
    close->setIcon(m_strip->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(tr("Fundstellen ausblenden"));
    // The close button triggers the action, so hiding the strip this way also unchecks
    // "Fundstellen", just as the menu does.
    connect(close, &QToolButton::clicked, ActViewPassages, &QAction::trigger);
    header->addWidget(close);
    layout->addLayout(header);
    m_passages = new QTextBrowser(m_strip);
    m_passages->setObjectName(QStringLiteral("MemoPassages"));
    m_passages->setOpenLinks(false);
    // Six lines of text plus a small margin. The height is fixed so the strip never takes more
    // room from the grid.
    m_passages->setFixedHeight(m_passages->fontMetrics().lineSpacing() * 6 + 8);
    layout->addWidget(m_passages);
    m_strip->hide();
    return m_strip;
}

void TFulltextResultCommands::searched(const TFtiQuery& query, const TFtiSearch::Result* found)
{
    m_query = query;
    // The next resultShowing takes the statement it finds as this search's, instead of comparing
    // it with the one kept.
    m_pending = true;
    m_statement.clear();
    // An older ranking never carries over. It is set here only when the search already ranked its
    // documents; otherwise rankedKeys ranks them on first use.
    m_ranked.reset();
    if (found && found->ranked)
        m_ranked = found->keys;
}

const std::vector<qint64>& TFulltextResultCommands::rankedKeys()
{
    if (!m_ranked) {
        // The list exists before the ranking runs. A failed ranking therefore leaves an empty list
        // that is not retried for this result, and the error is shown once.
        m_ranked.emplace();
        try {
            *m_ranked = TFtiSearch(m_dm.AdoConnectDoc, m_core.fulltext().Words()).Run(*m_query, true).keys;
        } catch (const DxError& error) {
            m_dm.ShowErrorAndLog(error.message());
        }
    }
    return *m_ranked;
}

void TFulltextResultCommands::resultShowing()
{
    const SqlRecordSet& records = m_dm.AdoQueryDoc;
    // With no active result the statement is empty, which drops the search in the branch below.
    const QString statement = records.isActive() ? records.sqlText() : QString();
    if (m_pending) {
        // The search's statement, unless it failed and the one before came back.
        m_pending = false;
        m_statement = statement;
    } else if (statement.isEmpty() || statement != m_statement) {
        m_query.reset();
        m_statement.clear();
        m_ranked.reset();
    }
    std::vector<qint64> relevance;
    // An empty list tells the model to use no order of relevance.
    if (showsFulltextResult() && ActViewRankByRelevance->isChecked())
        relevance = rankedKeys();
    m_window.model().setRelevance(std::move(relevance));
    showStrip();
}

void TFulltextResultCommands::ActViewRankByRelevanceExecute()
{
    if (!showsFulltextResult() || !m_window.postPendingEdits())
        return;
    DocumentGridModel& model = m_window.model();
    const bool on = ActViewRankByRelevance->isChecked();
    model.setRelevance(on ? rankedKeys() : std::vector<qint64>());
    // Turning relevance on while columns sort clears the column sort through SortGrid, which shows
    // the grid anew, so nothing more is done here.
    if (on && !model.sortColumns().isEmpty()) {
        // The order of relevance takes the place of the sorting by columns.
        m_window.viewCommands().SortGrid({});
        return;
    }
    // Setting the sort columns to their own value inside changeView makes the model order its rows
    // anew, now with the relevance just set or cleared.
    m_window.changeView([&model] { model.setSortColumns(model.sortColumns()); });
}

void TFulltextResultCommands::ActViewPassagesExecute()
{
    showStrip();
}

void TFulltextResultCommands::showStrip()
{
    if (!m_strip)
        return;
    const bool shown = ActViewPassages->isChecked() && showsFulltextResult();
    m_strip->setVisible(shown);
    if (shown)
        currentRecordChanged();
}

void TFulltextResultCommands::currentRecordChanged()
{
    // Nothing is read while the strip or one of its parents is hidden.
    if (!m_strip || !m_strip->isVisibleTo(&m_window))
        return;
    const SqlRecordSet& records = m_dm.AdoQueryDoc;
    // No document to show passages for: no current record, no document id column, or a grid row
    // that is not a record (recordOf gives a negative number).
    if (!records.isActive() || records.recordNumber() < 0 || records.eof() || !records.hasField(DocColumn::DocId)
        || m_window.model().recordOf(m_window.grid().currentIndex()) < 0) {
        m_passages->clear();
        return;
    }
    QString html;
    try {
        // DocumentPassages sets this to false when none of the document's text is stored.
        bool textKept = false;
        const std::vector<TFtiPassage> passages = DocumentPassages(
            m_dm.AdoConnectDoc, m_core.fulltext().Words(), *m_query, records.integer(DocColumn::DocId), &textKept);
        for (const TFtiPassage& passage : passages)
            html += QStringLiteral("<p>") + passage.html() + QStringLiteral("</p>");
        // The note about unstored text is added after any passages. The "no passages" note
        // replaces the html only when the text is stored.
        if (!textKept)
            html += QStringLiteral("<p><i>")
                + tr("Vom Text dieses Dokuments ist nichts gespeichert: Seine Fundstellen können nicht gezeigt und "
                     "Wortgruppen darin nicht geprüft werden.")
                      .toHtmlEscaped()
                + QStringLiteral("</i></p>");
        else if (passages.empty())
            html = QStringLiteral("<p><i>") + tr("Keine Fundstellen in diesem Dokument.").toHtmlEscaped()
                + QStringLiteral("</i></p>");
    } catch (const DxError& error) {
        // A failure replaces everything gathered so far with its message.
        html = QStringLiteral("<p><i>") + error.message().toHtmlEscaped() + QStringLiteral("</i></p>");
    }
    m_passages->setHtml(html);
}

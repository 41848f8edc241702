/*
 * Runs statements on the document record set of the data module, keeping the statement before each
 * run as PreviousQuery so that a failing one can be replaced by it. ExecuteDocQuery expands each
 * line through ExpandLine and hands the result to RunExpandedStatement; RunSelect builds the
 * lines, and RunAgain reruns the record set's own statement. A RunScope around every run disables
 * the record set's controls and informs the observer, and its destructor undoes both on return or
 * exception.
 */
#include "DocumentQuery.h"

#include "archive/DataMod.h"
#include "platform/Errors.h"

#include <QCoreApplication>

namespace {
// Suspends the record set's change notifications and tells the observer, on every path.
class RunScope
{
public:
    RunScope(SqlRecordSet& records, DocumentQuery::Observer* observer)
        : m_records(records)
        , m_observer(observer)
    {
        m_records.disableControls();
        if (m_observer) {
            m_observer->runStarting();
            m_observer->statusText(
                QCoreApplication::translate("DocumentQuery", "Datenbank wird durchsucht") + QStringLiteral("..."));
        }
    }
    ~RunScope()
    {
        // The status text is cleared before runFinished, and controls are enabled last, after the
        // observer is done.
        if (m_observer) {
            m_observer->statusText(QString());
            m_observer->runFinished();
        }
        m_records.enableControls();
    }

private:
    SqlRecordSet& m_records;
    DocumentQuery::Observer* m_observer;
};
} // namespace

QStringList DocumentQuery::selectLines(const QString& condition, const QString& order)
{
    // The condition is added as given, so it carries its own WHERE: ("WHERE NAME='x'", "") gives
    // three lines.
    QStringList lines{QStringLiteral("SELECT *"), QStringLiteral("FROM DOCUMENT")};
    if (!condition.isEmpty())
        lines << condition;
    if (!order.isEmpty())
        lines << order;
    return lines;
}

bool DocumentQuery::returnsRows(const QStringList& lines)
{
    // The text is upper-cased first, so "select" anywhere in the lines also counts.
    return lines.join(QLatin1Char('\n')).toUpper().contains(QLatin1String("SELECT"));
}

bool DocumentQuery::RunSelect(const QString& condition, const QString& order)
{
    return ExecuteDocQuery(selectLines(condition, order), Mode::Open);
}

bool DocumentQuery::RunAgain()
{
    // RunExpandedStatement overwrites PreviousQuery with the current statement; restoring it keeps
    // the earlier search as the one to fall back to.
    const QStringList previous = m_dm.PreviousQuery;
    const bool ran = RunExpandedStatement(m_dm.AdoQueryDoc.sql(), Mode::Open);
    m_dm.PreviousQuery = previous;
    return ran;
}

void DocumentQuery::restorePrevious()
{
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    records.close();
    records.setSql(m_dm.PreviousQuery);
    // The record set is reopened only when the previous statement has non-blank text; otherwise it
    // stays closed.
    if (!m_dm.PreviousQuery.join(QString()).trimmed().isEmpty())
        records.open();
}

bool DocumentQuery::ExecuteDocQuery(const QStringList& input, Mode mode)
{
    QStringList lines;
    lines.reserve(input.size());
    for (const QString& line : input) {
        // A cancellation at any line returns before the record set is touched.
        const std::optional<QString> expanded = m_dm.ExpandLine(line);
        if (!expanded)
            return false; // a cancelled macro cancels its statement; the current one stays
        lines << *expanded;
    }
    return RunExpandedStatement(lines, mode);
}

bool DocumentQuery::RunExpandedStatement(const QStringList& lines, Mode mode)
{
    SqlRecordSet& records = m_dm.AdoQueryDoc;
    RunScope scope(records, m_observer);
    records.close();
    // This is read before setSql replaces the statement, so it holds the one that ran before.
    m_dm.PreviousQuery = records.sql();
    records.setSql(lines);

    if (mode == Mode::Decide)
        mode = returnsRows(lines) ? Mode::Open : Mode::Execute;

    if (mode == Mode::Open) {
        try {
            records.open();
            return true;
        } catch (const DxError& error) {
            // The last search comes back only when there was one.
            if (m_dm.PreviousQuery.join(QString()).trimmed().isEmpty())
                m_dm.ShowErrorAndLog(
                    QCoreApplication::translate("DocumentQuery", "Die Abfrage konnte nicht ausgeführt werden: %1")
                        .arg(error.message()));
            else
                m_dm.ShowErrorAndLog(error.message() + QLatin1Char('\r')
                    + QCoreApplication::translate("DocumentQuery", "Die letzte Suche wird wiederhergestellt."));
            // The restore runs while the scope is still alive, so controls stay disabled until it
            // is done.
            restorePrevious();
            return false;
        }
    }

    bool ok = true;
    try {
        // Here the statement runs on the connection itself; in both outcomes the previous query is
        // reopened so that the view shows rows again.
        m_dm.AdoConnectDoc.execute(lines);
    } catch (const DxError& error) {
        m_dm.ShowErrorAndLog(error.message());
        ok = false;
    }
    restorePrevious();
    return ok;
}
